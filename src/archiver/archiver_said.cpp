#include "archiver/archiver_said.h"

#include <deque>
#include <fstream>

namespace qx {

namespace {

constexpr std::size_t kMostBytes = 600;

}  // namespace

std::string LastLinesOf(const std::string& path, std::size_t count) {
  std::ifstream in(path, std::ios::binary);
  std::deque<std::string> last;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    last.push_back(line.substr(0, kMostBytes));
    if (last.size() > count) last.pop_front();
  }
  std::string said;
  for (const std::string& kept : last) said += (said.empty() ? "" : "\n") + kept;
  return said.size() > kMostBytes ? said.substr(said.size() - kMostBytes) : said;
}

std::string AfterBlankLine(const std::string& said) {
  return said.empty() ? said : "\n\n" + said;
}

}  // namespace qx
