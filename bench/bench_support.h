#pragma once
// What the benches share: test files of a given size, the memory figures of
// this process, and the paired runs that measure QX against its floor (the
// tool that does the same job) in the same run.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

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

// The kB held by this process's memory files ("memfd:", such as a listing's
// kept output): written, not mapped, they are missing from the resident set.
inline long MemoryFilesKb() {
  long kb = 0;
  std::error_code ec;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    const std::filesystem::path target = std::filesystem::read_symlink(fd.path(), ec);
    struct stat st;
    if (!ec && target.string().rfind("/memfd:", 0) == 0 && stat(fd.path().c_str(), &st) == 0)
      kb += st.st_size / 1024;
  }
  return kb;
}

// Seconds that `run` takes.
inline double SecondsOf(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Seconds of a shell command; a failure is said on standard error.
inline double SecondsOfCommand(const std::string& command) {
  return SecondsOf([&] {
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", command.c_str());
  });
}

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The medians of a paired measurement: the floor's and QX's, and QX's time
// as a multiple of the floor's.
struct Paired {
  double floor = 0;
  double subject = 0;
  double ratio() const { return floor > 0 ? subject / floor : 0; }
};

inline constexpr int kPairs = 5;

// Measures the floor and then the subject, each a function that returns its
// seconds, in turn `pairs` times: a neighbour's load on a shared machine
// falls on both alike. The figures are medians.
inline Paired MeasurePaired(const std::function<double()>& floor,
                            const std::function<double()>& subject, int pairs = kPairs) {
  std::vector<double> floors, subjects;
  for (int i = 0; i < pairs; ++i) {
    floors.push_back(floor());
    subjects.push_back(subject());
  }
  return {Median(floors), Median(subjects)};
}

// "<subject> s against <floor name> <floor> s = <ratio>x", for a report line.
inline std::string PairedText(const Paired& p, const char* floorName) {
  char text[160];
  std::snprintf(text, sizeof text, "%.3f s against %s %.3f s = %.2fx", p.subject, floorName,
                p.floor, p.ratio());
  return text;
}

// The machine the figures come from: processor, cores, memory and load.
inline std::string MachineLine() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line, model = "unknown processor";
  while (std::getline(cpuinfo, line))
    if (line.rfind("model name", 0) == 0) {
      model = line.substr(line.find(':') + 2);
      break;
    }
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  long memKb = 0;
  meminfo >> key >> memKb;
  std::ifstream loadavg("/proc/loadavg");
  std::string load1, load5;
  loadavg >> load1 >> load5;
  char text[256];
  std::snprintf(text, sizeof text, "%s, %u cores, %.0f GB RAM, load %s %s; %d alternating pairs, "
                "medians", model.c_str(), std::thread::hardware_concurrency(),
                static_cast<double>(memKb) / 1048576, load1.c_str(), load5.c_str(), kPairs);
  return text;
}

}  // namespace qx::bench
