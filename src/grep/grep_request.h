#pragma once
// What one grep search is asked to do, filled by the grep window and copied by
// the search when it starts, and what it tells the window as it goes.
#include <cstdint>
#include <string>

namespace qx {

// The "Search:" field takes at most this many characters.
inline constexpr std::size_t kMaxGrepPattern = 254;
// The "File:" field takes at most this many characters.
inline constexpr std::size_t kMaxGrepMasks = 1023;

struct GrepRequest {
  std::string masks;        // the "File:" text: file masks separated by ";"
  std::string nameMask;     // the name part of the mask being searched
  std::string pattern;      // the "Search:" text
  std::uint32_t filesSearched = 0;  // files opened so far
  std::uint32_t linesRead = 0;      // lines read in all files
  std::string directory;    // where masks without a directory are searched
  bool caseSensitive = false;
  bool absolute = false;
  bool subdirectories = false;
};

// Where a running search reports to. Called on the search's own thread.
class GrepSink {
 public:
  virtual ~GrepSink() = default;
  // A file is about to be searched; `filesSearched` counts it already.
  virtual void fileStarted(std::uint32_t filesSearched, const std::string& path) = 0;
  // The file could not be opened; the search goes on with the next one.
  virtual void cannotOpen(const std::string& path) = 0;
  // Every 50th line of a file: the number of the line reached.
  virtual void lineReached(std::uint32_t line) = 0;
  // The first matching line of a file: the file for the files list.
  virtual void fileFound(const std::string& path) = 0;
  // A text for the lines list: a file's header or one of its matching lines.
  virtual void lineFound(const std::string& text) = 0;
  // Asked before every line: true ends the search there.
  virtual bool stopRequested() = 0;
};

}  // namespace qx
