// The file manager's copies beside the system's tools, each floor measured in
// the same run: a tree of 50,000 small files copied with the Dirs menu's Copy
// (its progress window and all) beside `cp -a`, one large file copied with
// TransferFile beside `cp`, and that file moved to another file system
// (/dev/shm) beside `mv`. Five alternating pairs each, medians. Targets: the
// tree copy within 1.2x `cp -a`, the move within 1.5x `mv` (it still compares
// the copy with the source and flushes it before the source goes). Run by hand:
//   build/bench/transfer_bench [directory]   (default: a temporary directory)
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "filemgr/directory_commands.h"
#include "filemgr/qt_file_op_dialogs.h"
#include "filemgr/transfer_file.h"
#include "frame/settings.h"
#include "frame/window_features.h"
#include "platform/qt_desktop.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
constexpr std::size_t kFileSize = std::size_t(512) << 20;
constexpr int kDirectories = 100, kFilesEach = 500;  // 50,000 files of 0-8 KiB
constexpr int kPairs = 5;

void WriteSource(const fs::path& path) {
  std::vector<char> block(1 << 20);
  std::ofstream out(path, std::ios::binary);
  for (std::size_t written = 0, n = 0; written < kFileSize; written += block.size(), ++n) {
    for (std::size_t i = 0; i < block.size(); i += 64) block[i] = char(n * 131 + i);
    out.write(block.data(), block.size());
  }
}

void WriteTree(const fs::path& top) {
  std::mt19937 random(7);
  const std::string bytes(8192, 'q');
  for (int d = 0; d < kDirectories; ++d) {
    const fs::path dir = top / ("d" + std::to_string(d));
    fs::create_directories(dir);
    for (int f = 0; f < kFilesEach; ++f)
      std::ofstream(dir / ("f" + std::to_string(f)), std::ios::binary)
          << bytes.substr(0, random() % bytes.size());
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

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Five pairs of the tool and ours, the one starting a pair taking turns,
// `prepare` (untimed) before each run; the medians.
std::pair<double, double> Pairs(const std::function<void()>& prepare,
                                const std::function<void()>& tool,
                                const std::function<void()>& ours) {
  std::vector<double> theirs, mine;
  for (int i = 0; i < kPairs; ++i) {
    for (int turn = 0; turn < 2; ++turn) {
      prepare();
      if ((turn == 0) == (i % 2 == 0))
        theirs.push_back(Seconds(tool));
      else
        mine.push_back(Seconds(ours));
    }
  }
  return {Median(theirs), Median(mine)};
}

void Report(const char* what, const char* tool, std::pair<double, double> times, double target) {
  const auto [theirs, ours] = times;
  std::printf("%-36s %-6s %7.3f s   QX %7.3f s   ratio %.2f (target <= %.2f)\n", what, tool,
              theirs, ours, ours / theirs, target);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : "");
  QApplication app(argc, argv);
  qx::test::TempDir temp;
  const fs::path dir = argc > 1 ? fs::path(argv[1]) : temp.path();
  qx::QtDesktop desktop;
  qx::Settings settings;
  qx::QtFileOpDialogs dialogs(desktop, settings);
  qx::WindowFeatures features(desktop);
  qx::FileOpDoors doors{desktop, dialogs, features, settings, nullptr};

  const fs::path tree = dir / "tree", copies = dir / "copies";
  WriteTree(tree);
  fs::create_directories(copies);
  sync();
  qx::OperationRequest request;
  request.currentDirectory = dir.string();
  request.highlighted = "tree";
  request.targetDirectory = copies.string();
  const auto clearTree = [&] {
    fs::remove_all(copies / "tree");
    sync();
  };
  Report("tree of 50,000 small files", "cp -a",
         Pairs(clearTree, [&] { RunTool({"cp", "-a", tree.string(), copies.string()}); },
               [&] { qx::CopyDirectory(doors, 0, request); }),
         1.2);
  clearTree();

  const fs::path source = dir / "source.bin", copy = dir / "copy.bin";
  WriteSource(source);
  const std::string src = source.string(), dst = copy.string();
  const auto clearCopy = [&] {
    fs::remove(copy);
    sync();
  };
  Report("copy 512 MiB, same file system", "cp",
         Pairs(clearCopy, [&] { RunTool({"cp", src, dst}); },
               [&] { qx::TransferFile(qx::TransferMode::Copy, src, dst); }),
         1.2);

  std::string shm = "/dev/shm/qxbench.XXXXXX";
  if (!mkdtemp(shm.data())) return 0;
  const std::string moved = shm + "/moved.bin";
  const auto stage = [&] {
    fs::remove(moved);
    fs::copy_file(source, copy, fs::copy_options::overwrite_existing);
    sync();
  };
  Report("move 512 MiB to /dev/shm (tmpfs)", "mv",
         Pairs(stage, [&] { RunTool({"mv", dst, moved}); },
               [&] { qx::TransferFile(qx::TransferMode::Move, dst, moved); }),
         1.5);
  std::printf("(the move compares each piece with the source as it writes it; mv does not)\n");
  fs::remove_all(shm);
  fs::remove_all(tree);
  return 0;
}
