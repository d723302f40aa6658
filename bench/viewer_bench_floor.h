#pragma once
// What the viewer's benches measure against: a command run on the same file in
// the same run (`wc -l`, which reads the file and finds its lines), timed in
// turn with the viewer's step, five pairs, and the medians of each side.
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace qx::bench {

inline constexpr int kPairs = 5;

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Milliseconds the shell command takes; negative when it fails.
inline double CommandMs(const std::string& command) {
  QElapsedTimer timer;
  timer.start();
  const int status = std::system(command.c_str());
  const double ms = timer.nsecsElapsed() / 1e6;
  return status == 0 ? ms : -1;
}

inline std::string Quoted(const std::string& path) { return "'" + path + "'"; }

inline double WcLinesMs(const std::string& path) {
  return CommandMs("wc -l " + Quoted(path) + " > /dev/null");
}

// A step's median beside its floor's.
struct Ratio {
  double ms = 0;
  double floorMs = 0;
  double ratio() const { return floorMs > 0 ? ms / floorMs : 0; }
};

// Runs `floor` and `step` in turn kPairs times; each gives milliseconds.
inline Ratio Alternate(const std::function<double()>& floor,
                       const std::function<double()>& step) {
  std::vector<double> floors, steps;
  for (int i = 0; i < kPairs; ++i) {
    floors.push_back(floor());
    steps.push_back(step());
  }
  return {Median(steps), Median(floors)};
}

}  // namespace qx::bench
