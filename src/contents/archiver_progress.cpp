/*
 * Splits the archiver's output into segments at newline, carriage return and backspace, and
 * updates the progress from each nonblank segment. A leading percentage sets the percent, and
 * every such segment becomes the last line. Only newline-ended segments add to the line count. The
 * raw output is kept alongside, cut from the front to its last kOutputKept bytes.
 */
#include "contents/archiver_progress.h"

#include <algorithm>
#include <cctype>

namespace qx {

namespace {

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// "45%" at the start of `text` (blanks trimmed).
std::optional<int> LeadingPercent(std::string_view text) {
  // Reads at most four digits, and the '%' must follow them directly: "45% a.txt" gives 45, "250%"
  // gives 100, while "12345%" and "45 %" give none.
  std::size_t digits = 0;
  while (digits < text.size() && digits < 4 &&
         std::isdigit(static_cast<unsigned char>(text[digits])))
    ++digits;
  if (digits == 0 || digits >= text.size() || text[digits] != '%') return std::nullopt;
  return std::min(std::stoi(std::string(text.substr(0, digits))), 100);
}

}  // namespace

void ProgressReader::feed(std::string_view bytes) {
  output_.append(bytes);
  // The kept text is cut before the segments are read, so segment_ is unaffected and still sees
  // every byte.
  if (output_.size() > kOutputKept) output_.erase(0, output_.size() - kOutputKept);
  for (char c : bytes) {
    if (c == '\n' || c == '\r' || c == '\b')
      finishSegment(c == '\n');
    else
      segment_ += c;
  }
}

void ProgressReader::finishSegment(bool wholeLine) {
  // A segment of blanks only changes nothing, so "\r\n" does not count a line or blank out the
  // last line.
  const std::string_view text = Trimmed(segment_);
  if (!text.empty()) {
    if (const auto percent = LeadingPercent(text)) progress_.percent = percent;
    progress_.lastLine = text;
    if (wholeLine) ++progress_.lines;
  }
  segment_.clear();
}

}  // namespace qx
