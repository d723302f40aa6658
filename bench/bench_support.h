#pragma once
// What the benches share: test files of a given size and the memory figures of
// this process.
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace qx::bench {

// Lines of varied length, as in program sources and logs.
inline std::string WriteTextFile(const std::filesystem::path& path, std::size_t size) {
  std::ofstream out(path, std::ios::binary);
  std::size_t written = 0;
  for (unsigned n = 0; written < size; ++n) {
    std::string line = "line " + std::to_string(n) + ": ";
    const unsigned words = 3 + n * 7919 % 12;
    for (unsigned w = 0; w < words; ++w) line += (w % 3 ? "lorem " : "ipsum_dolor ");
    line += "\n";
    out << line;
    written += line.size();
  }
  return path.string();
}

// A value in kB from /proc/self/status.
inline long StatusKb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::strlen(key)));
  return -1;
}

// Starts a new peak of the resident set; StatusKb("VmHWM:") reads it.
inline void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace qx::bench
