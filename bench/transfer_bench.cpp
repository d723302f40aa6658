// Copying one 1 GiB file with TransferFile beside cp, and moving it to another
// file system (/dev/shm) beside mv, in one run; each the best of three, the
// target being at most 1.2x the tool's time. Run by hand:
//   build/bench/transfer_bench [directory]   (default: a temporary directory)
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "filemgr/transfer_file.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
constexpr std::size_t kFileSize = std::size_t(1) << 30;

void WriteSource(const fs::path& path) {
  std::vector<char> block(1 << 20);
  std::ofstream out(path, std::ios::binary);
  for (std::size_t written = 0, n = 0; written < kFileSize; written += block.size(), ++n) {
    for (std::size_t i = 0; i < block.size(); i += 64) block[i] = char(n * 131 + i);
    out.write(block.data(), block.size());
  }
}

int RunTool(const std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Best of three runs of `run`, with `prepare` (untimed) before each.
double Best(const std::function<void()>& prepare, const std::function<void()>& run) {
  double best = 1e9;
  for (int i = 0; i < 3; ++i) {
    prepare();
    best = std::min(best, Seconds(run));
  }
  return best;
}

void Report(const char* what, const char* tool, double ours, double theirs) {
  std::printf("%-34s TransferFile %6.3f s   %-3s %6.3f s   ratio %.2f (target <= 1.20)\n", what,
              ours, tool, theirs, ours / theirs);
}

}  // namespace

int main(int argc, char** argv) {
  qx::test::TempDir temp;
  const fs::path dir = argc > 1 ? fs::path(argv[1]) : temp.path();
  const fs::path source = dir / "source.bin", copy = dir / "copy.bin";
  WriteSource(source);
  sync();
  const auto clear = [&] {
    fs::remove(copy);
    sync();
  };
  const std::string src = source.string(), dst = copy.string();
  // Alternate the two so neither gains from the other's warm cache alone.
  const double cp = Best(clear, [&] { RunTool({"cp", src, dst}); });
  const double ours = Best(clear, [&] { qx::TransferFile(qx::TransferMode::Copy, src, dst); });
  const double cp2 = Best(clear, [&] { RunTool({"cp", src, dst}); });
  Report("copy 1 GiB, same file system", "cp", ours, std::min(cp, cp2));

  std::string shm = "/dev/shm/qxbench.XXXXXX";
  if (!mkdtemp(shm.data())) return 0;
  const std::string moved = shm + "/moved.bin";
  const auto stage = [&] {
    fs::remove(moved);
    fs::copy_file(source, copy, fs::copy_options::overwrite_existing);
    sync();
  };
  const double mv = Best(stage, [&] { RunTool({"mv", dst, moved}); });
  const double ourMove =
      Best(stage, [&] { qx::TransferFile(qx::TransferMode::Move, dst, moved); });
  Report("move 1 GiB to /dev/shm (tmpfs)", "mv", ourMove, mv);
  std::printf("(the move copies, flushes and compares before deleting the source; mv does not)\n");
  fs::remove_all(shm);
  return 0;
}
