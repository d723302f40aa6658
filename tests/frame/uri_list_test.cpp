// The uri-list of dragged files: every byte of a name survives the trip, and
// a drop tells local files from anything else.
#include "frame/uri_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>

namespace qx {
namespace {

TEST(UriListTest, PathsTravelByteExact) {
  // Names with blanks, percent signs, invalid UTF-8, URI delimiters, line breaks, quotes and the
  // root itself must all come back unchanged from ParseUriList.
  const std::vector<std::string> paths = {
      "/tmp/plain.txt",       "/tmp/a b/c d",        "/tmp/100%/%41",
      "/tmp/\xff\xfe-latin1", "/tmp/caf\xc3\xa9",    "/tmp/#hash?q=1&x;y",
      "/tmp/line\r\nbreak",   "/tmp/back\\slash'\"", "/"};
  const std::string list = FileUriList(paths);
  // A blank becomes %20 and a literal % becomes %25, so a name that already holds %41 is not
  // decoded into another character on the way back. A non-ASCII byte becomes an uppercase hex
  // escape.
  EXPECT_EQ(FileUri("/tmp/a b/100%"), "file:///tmp/a%20b/100%25");
  EXPECT_EQ(FileUri("/tmp/\xff"), "file:///tmp/%FF");
  // One URI a line, nothing in it that a reader of lines could split on.
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), static_cast<long>(paths.size()));
  const DroppedUris dropped = ParseUriList(list);
  EXPECT_EQ(dropped.paths, paths);
  EXPECT_TRUE(dropped.foreign.empty());
}

TEST(UriListTest, OnlyFilesOfThisMachineAreLocal) {
  // The buffer is zeroed and gethostname is given one byte less than its size, so the name stays
  // NUL-terminated even if gethostname truncates it.
  char host[HOST_NAME_MAX + 1] = {};
  ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
  // Comment lines and blank lines are skipped, and both CRLF and LF end a line. FILE is accepted
  // like file. An empty host, localhost, a single slash and this machine's own name all count as
  // local.
  const std::string list = "# a comment line\r\n"
                           "\r\n"
                           "file:///tmp/x\r\n"
                           "FILE://localhost/tmp/y%20z\n"
                           "file:/tmp/single-slash\r\n"
                           "file://" + std::string(host) + "/tmp/named-host\r\n"
                           "file://elsewhere.example/tmp/remote\r\n"
                           "sftp://host/tmp/s\r\n"
                           "https://example.org/index.html\r\n"
                           "file:///tmp/bad%zzescape\r\n"
                           "file:///tmp/cut%4\r\n"
                           "file:///tmp/nul%00byte\r\n"
                           "file:relative\r\n";
  const DroppedUris dropped = ParseUriList(list);
  EXPECT_EQ(dropped.paths, (std::vector<std::string>{"/tmp/x", "/tmp/y z", "/tmp/single-slash",
                                                     "/tmp/named-host"}));
  // Everything else is kept verbatim and in input order: another host, other schemes, bad or
  // cut-off percent escapes, an escaped NUL and a path that is not absolute.
  EXPECT_EQ(dropped.foreign,
            (std::vector<std::string>{"file://elsewhere.example/tmp/remote", "sftp://host/tmp/s",
                                      "https://example.org/index.html",
                                      "file:///tmp/bad%zzescape", "file:///tmp/cut%4",
                                      "file:///tmp/nul%00byte", "file:relative"}));
}

}  // namespace
}  // namespace qx
