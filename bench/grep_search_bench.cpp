// A grep search over a generated tree (20,000 files, 200 MB, six levels deep;
// the file count and size scale with the arguments) for a fixed string
// without case, beside `grep -r -F -i -c` on the same tree. Run by hand:
//   QT_QPA_PLATFORM=offscreen build/bench/grep_search_bench [files [megabytes]]
// The tree is made once under $TMPDIR (or /tmp) and kept for later runs.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "grep/grep_search.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kNeedle = "quantum_Flux";

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Files spread over three subdirectories per level, six levels deep; lines
// of words, now and then one with the needle in mixed case.
fs::path MakeTree(unsigned files, unsigned long long bytes) {
  const char* tmp = std::getenv("TMPDIR");
  const fs::path root = fs::path(tmp ? tmp : "/tmp") /
                        ("qx_grep_bench_" + std::to_string(files) + "_" + std::to_string(bytes >> 20));
  if (fs::exists(root / ".complete")) return root;
  fs::remove_all(root);
  const char* words[] = {"alpha", "beta",  "gamma", "delta", "epsilon", "zeta", "eta",
                         "theta", "iota",  "kappa", "lambda", "mu",     "Quantum", "flux"};
  const unsigned long long perFile = bytes / files;
  unsigned seed = 12345;
  for (unsigned i = 0; i < files; ++i) {
    fs::path directory = root;
    for (unsigned level = 0, n = i; level < 6; ++level, n /= 3) directory /= "d" + std::to_string(n % 3);
    fs::create_directories(directory);
    std::ofstream out(directory / ("f" + std::to_string(i) + ".txt"), std::ios::binary);
    std::string text;
    while (text.size() < perFile) {
      std::string line;
      while (line.size() < 70) {
        seed = seed * 1103515245 + 12345;
        line += words[(seed >> 16) % 14];
        line += ' ';
      }
      if ((seed >> 8) % 97 == 0) line += (seed & 1) ? "QUANTUM_FLUX" : "quantum_flux";
      text += line + "\n";
    }
    out << text;
  }
  std::ofstream(root / ".complete");
  return root;
}

struct CountingSink : qx::GrepSink {
  void fileStarted(std::uint32_t, const std::string&) override {}
  void cannotOpen(const std::string&) override {}
  void lineReached(std::uint32_t) override {}
  void fileFound(const std::string&) override { ++files; }
  void lineFound(const std::string&) override { ++lines; }
  bool stopRequested() override { return false; }
  unsigned long files = 0, lines = 0;
};

double TimeGrepTool(const fs::path& root) {
  const std::string command =
      "LC_ALL=C.UTF-8 grep -r -F -i -c '" + std::string(kNeedle) + "' '" + root.string() + "' >/dev/null";
  const auto start = std::chrono::steady_clock::now();
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "grep failed\n");
  return Seconds(start);
}

double TimeSearch(const fs::path& root, CountingSink& sink, qx::GrepRequest& request) {
  request = {};
  request.masks = (root / "*").string();
  request.pattern = kNeedle;
  request.absolute = true;
  request.subdirectories = true;
  const auto start = std::chrono::steady_clock::now();
  qx::RunGrep(request, sink);
  return Seconds(start);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const unsigned files = argc > 1 ? std::stoul(argv[1]) : 20000;
  const unsigned long long megabytes = argc > 2 ? std::stoull(argv[2]) : 200;
  const fs::path root = MakeTree(files, megabytes << 20);
  TimeGrepTool(root);  // both start from a warm cache
  double tool = 1e9, search = 1e9;
  CountingSink sink;
  qx::GrepRequest request;
  for (int round = 0; round < 3; ++round) {
    tool = std::min(tool, TimeGrepTool(root));
    sink = {};
    search = std::min(search, TimeSearch(root, sink, request));
  }
  std::printf("tree %s: %u files, %llu MB\n", root.c_str(), request.filesSearched, megabytes);
  std::printf("grep -r -F -i -c: %.3f s\n", tool);
  std::printf("search thread:    %.3f s (%.2fx), %lu files and %lu lines found, %u lines read\n",
              search, search / tool, sink.files, sink.lines - sink.files, request.linesRead);
  return 0;
}
