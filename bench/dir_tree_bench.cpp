// The directory tree of a generated hierarchy of 50,000 directories (eight
// below each, one file in every tenth; the count scales with the argument)
// beside `find -xdev -type d` on the same tree, which the tree should take at
// most 1.2 times as long as; and how long a walk on a thread of its own takes
// to end after its Cancel (target: under a second). Run by hand:
//   build/bench/dir_tree_bench [directories]
// The hierarchy is made once under $TMPDIR (or /tmp) and kept for later runs.
// Both run in turn five times on a warm cache (the machine may be shared);
// the figures are medians.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "filemgr/dir_tree.h"
#include "platform/shell_command.h"

namespace {

namespace fs = std::filesystem;

fs::path MakeHierarchy(unsigned directories) {
  const char* tmp = std::getenv("TMPDIR");
  const fs::path root =
      fs::path(tmp ? tmp : "/tmp") / ("qx_tree_bench_" + std::to_string(directories));
  if (fs::exists(root / ".complete")) return root;
  fs::remove_all(root);
  // Directory k holds directories 8k+1 to 8k+8, breadth first.
  std::vector<fs::path> paths = {root};
  fs::create_directories(root);
  for (unsigned k = 1; k <= directories; ++k) {
    paths.push_back(paths[(k - 1) / 8] / ("dir" + std::to_string(k)));
    fs::create_directory(paths.back());
    if (k % 10 == 0) std::ofstream(paths.back() / "file.txt") << "x";
  }
  std::ofstream(root / ".complete");
  return root;
}

// Seconds from the cancel of a walk under way (once it has found a tenth of
// the tree) to the end of its thread; the worst of five rounds.
double WorstCancel(const std::string& root, unsigned directories) {
  double worst = 0;
  for (int round = 0; round < 5; ++round) {
    qx::TreeWalk walk;
    std::thread walker([&] { qx::ScanTree(root, &walk); });
    while (walk.directories < directories / 10 && !walk.stopped) std::this_thread::yield();
    const auto start = std::chrono::steady_clock::now();
    walk.cancel = true;
    walker.join();
    worst = std::max(worst,
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return worst;
}

}  // namespace

int main(int argc, char** argv) {
  const unsigned directories = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 50000;
  const fs::path root = MakeHierarchy(directories);
  const std::string find =
      qx::ShellCommand().addWord("find").addWord(root.string()).addWord("-xdev").addWord("-type")
          .addWord("d").text() + " >/dev/null";
  std::size_t lines = 0;
  const auto buildTree = [&] { lines = qx::BuildTree(root.string(), false).size(); };
  const qx::bench::Paired tree =
      qx::bench::MeasurePaired([&] { return qx::bench::SecondsOfCommand(find); },
                               [&] { return qx::bench::SecondsOf(buildTree); });
  const double ratio = tree.ratio();
  const double cancelSeconds = WorstCancel(root.string(), directories);
  std::printf("%s\n", qx::bench::MachineLine().c_str());
  std::printf("directories %zu (hierarchy %s)\n", lines - 1, root.c_str());
  std::printf("tree %s (target at most 1.2x) %s\n",
              qx::bench::PairedText(tree, "find -xdev -type d").c_str(),
              ratio <= 1.2 ? "ok" : "TOO SLOW");
  std::printf("cancel of a walk under way: ended after %.4f s (target under 1 s) %s\n",
              cancelSeconds, cancelSeconds < 1 ? "ok" : "TOO SLOW");
  return ratio <= 1.2 && cancelSeconds < 1 ? 0 : 1;
}
