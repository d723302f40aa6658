#pragma once
// What the viewer's benches measure against: a command run on the same file in
// the same run (`wc -l`, which reads the file and finds its lines), timed in
// turn with the viewer's step, five pairs, and the medians of each side.
#include <cstdlib>
#include <functional>
#include <string>

#include "bench_support.h"
#include "platform/shell_command.h"

namespace qx::bench {

inline double WcLinesMs(const std::string& path) {
  return SecondsOfCommand(ShellCommand().addWord("wc").addWord("-l").addWord(path).text() +
                          " >/dev/null") *
         1e3;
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
  const Paired paired = MeasurePaired(floor, step);
  return {paired.subject, paired.floor};
}

}  // namespace qx::bench
