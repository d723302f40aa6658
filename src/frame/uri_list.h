#pragma once
// The "text/uri-list" of dragged files (RFC 2483): each local path as a
// "file://" URI whose bytes outside the unreserved set are percent-encoded,
// so that names with blanks, "%" or bytes that are no UTF-8 travel exactly.
#include <string>
#include <string_view>
#include <vector>

namespace qx {

// The URI of the local file `path` (absolute): "file://" and the path's
// bytes, "/" kept, everything but letters, digits and "-._~" as "%XX".
std::string FileUri(const std::string& path);

// The list of `paths` as URIs, each line ended by CR LF.
std::string FileUriList(const std::vector<std::string>& paths);

struct DroppedUris {
  std::vector<std::string> paths;    // the local files, their bytes decoded, in order
  std::vector<std::string> foreign;  // URIs that name no file of this machine, as given
};

// The files of a dropped uri-list: comment lines ("#") and blank lines are
// passed over; "file:" URIs without a host, with "localhost" or with this
// machine's name are local, anything else (another host, another scheme, a
// bad "%" escape, a relative or empty path) is foreign.
DroppedUris ParseUriList(std::string_view list);

}  // namespace qx
