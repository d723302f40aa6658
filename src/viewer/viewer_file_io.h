#pragma once
// Reading a file into a viewer and writing a viewer's text out, with the
// messages and results the viewer's commands act on.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/desktop.h"
#include "viewer/in_place_save.h"
#include "viewer/text_buffer.h"

namespace qx {

// Results of reading and writing.
enum ViewerIoResult {
  kIoDone = 0,
  kIoNoMemory = -1,   // reading: memory is short
  kIoCancelled = -1,  // writing: cancelled or refused
  kIoCannotOpen = -2,
  kIoFailed = -3,     // read or write error
  kIoRefused = -5,    // the text would exceed what a viewer holds
};

inline constexpr std::size_t kReadChunk = 51200;
// Text positions are 32-bit: a viewer holds at most this many bytes.
inline constexpr std::size_t kMaxViewerText = 0x7FFFFFFF;

// True when `path` is a regular file that we may read.
bool CanReadFile(const std::string& path);

// Reads the file `path` in chunks, appending to `out`, letting pending window
// messages through between chunks and stopping when a quit is requested. Unless
// `quiet`, an unopenable file is reported. Beyond `limit` bytes the rest is left
// out with "Entire file not imported.". A quit request that stopped the reading
// is reported in `quitSeen`, for the caller to pass on.
int ReadViewerFile(Desktop& desktop, WindowId owner, const std::string& path, bool quiet,
                   std::string& out, bool& quitSeen, std::size_t limit = kMaxViewerText);

// Loads the file `path` into `buffer` for viewing: the first kFirstScreenBytes
// at once, so that they show without waiting, the rest on the buffer's thread,
// which calls `arrived` there as more is ready. Reports as ReadViewerFile does;
// a file beyond `limit` bytes is cut at the limit, which is told at once.
inline constexpr std::size_t kFirstScreenBytes = 1 << 20;
int LoadViewerFile(Desktop& desktop, WindowId owner, const std::string& path, bool quiet,
                   TextBuffer& buffer, std::function<void()> arrived,
                   std::size_t limit = kMaxViewerText);

// Writes `bytes` into the file `path`, or after its present contents when
// `append`, keeping the file itself (SaveInPlace); a failure says where the
// old contents are kept. A symbolic link is written through to its target.
// `step` is called between the pieces of the write (SaveInPlace); a write it
// stops leaves the file as it was and gives kIoCancelled.
int WriteViewerFile(Desktop& desktop, WindowId owner, const std::string& path,
                    std::string_view bytes, bool append, const SaveStep& step = {});

}  // namespace qx
