/*
 * Pulls an archiver's own words out of its message file. It scans line by line and keeps a sliding
 * window of the last lines that have text. It holds back the first line mentioning "error", in any
 * case, so the cause is not lost behind a closing summary.
 */
#include "archiver/archiver_said.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <fstream>

namespace qx {

namespace {

// Both the cap on each line and the cap on the whole result.
constexpr std::size_t kMostBytes = 600;

bool NamesError(const std::string& line) {
  std::string lowered = line;
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lowered.find("error") != std::string::npos;
}

}  // namespace

std::string LastLinesOf(const std::string& path, std::size_t count) {
  std::ifstream in(path, std::ios::binary);
  std::deque<std::string> last;
  std::string firstError;  // archivers sum up after the line that says what went wrong
  bool errorKept = false;  // that line is still among the last ones
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Lines of only blanks or tabs do not count toward `count`.
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    line = line.substr(0, kMostBytes);
    // The error line restarts the window, so the lines before it are dropped.
    if (firstError.empty() && NamesError(line)) {
      firstError = line;
      errorKept = true;
      last.clear();
    }
    last.push_back(line);
    // When the window overflows, its oldest line goes, and after an error that line is the error.
    // For count 3 and lines "Error x", b, c, d, the result is "Error x\n...\nb\nc\nd".
    if (last.size() > count) {
      last.pop_front();
      errorKept = false;
    }
  }
  std::string said = firstError.empty() || errorKept ? "" : firstError + "\n...";
  for (const std::string& kept : last) said += (said.empty() ? "" : "\n") + kept;
  // The end is kept, since the last lines say the most.
  return said.size() > kMostBytes ? said.substr(said.size() - kMostBytes) : said;
}

std::string AfterBlankLine(const std::string& said) {
  return said.empty() ? said : "\n\n" + said;
}

bool SaysSpecialFileFailed(const std::string& said) {
  return said.find("UNIX special file FAILED") != std::string::npos;
}

}  // namespace qx
