#pragma once
// What an archiver prints while it works, read as it comes: a percentage
// where it prints one at the start of a line ("45%", as 7-Zip's progress
// does), otherwise one line per file ("adding: a.txt", "a.txt"). A
// percentage later in a line ("(deflated 45%)") is a ratio, not progress.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qx {

struct ArchiverProgress {
  std::optional<int> percent;  // the last percentage seen, 0 to 100
  std::string lastLine;        // the last line printed, blanks trimmed
  std::size_t lines = 0;       // whole lines printed
};

class ProgressReader {
 public:
  // Takes the next bytes of the output. A line ends at "\n"; "\r" and "\b"
  // end a status text that the next one overwrites.
  void feed(std::string_view bytes);

  const ArchiverProgress& progress() const { return progress_; }
  // The end of the output (at most kOutputKept bytes), to show when the
  // archiver fails.
  const std::string& output() const { return output_; }

  static constexpr std::size_t kOutputKept = 16384;

 private:
  void finishSegment(bool wholeLine);

  ArchiverProgress progress_;
  std::string segment_;
  std::string output_;
};

}  // namespace qx
