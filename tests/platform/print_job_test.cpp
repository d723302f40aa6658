/*
 * Tests printing one file through a print command, using shell scripts named lp and lpstat placed
 * first on PATH. The fake lp appends each job's arguments, the file's bytes and an end line to a
 * log, and the fake lpstat replays a file the test rewrites, so readiness answers can be switched
 * between calls. RecordedTones collects tones and failure reports under a mutex, because print
 * threads call it while the test reads it. The tests cover how lpstat output is parsed, when
 * readiness is consulted, the exact lp invocation, failure tones and reported error words, and
 * checks that jobs started on threads sharing one TestSem do not interleave.
 */
#include "platform/print_job.h"

#include <sys/stat.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "support/wait_until.h"

namespace qx {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::Sandbox;

// Tones rung and errors reported from print threads.
class RecordedTones : public PrintTones {
 public:
  // Print threads may call this while the test reads, so every access to the recorded vectors goes
  // through mutex_.
  void tone(int hz, int ms) override {
    std::lock_guard lock(mutex_);
    tones_.push_back({hz, ms});
  }
  void commandFailed(const std::string& path, const std::string& errors) override {
    std::lock_guard lock(mutex_);
    failures_.push_back({path, errors});
  }
  // Returns a copy taken under the lock, so the caller can inspect it while threads may still
  // append.
  std::vector<std::pair<int, int>> all() {
    std::lock_guard lock(mutex_);
    return tones_;
  }
  std::vector<std::pair<std::string, std::string>> failures() {
    std::lock_guard lock(mutex_);
    return failures_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::pair<int, int>> tones_;
  std::vector<std::pair<std::string, std::string>> failures_;
};

// The print mutex as the threads use it.
struct TestSem {
  std::timed_mutex mutex;
  // The timeout argument is ignored: this blocks until the lock is free and always reports
  // success, so no thread here gives up its turn.
  bool wait(int) {
    mutex.lock();
    return true;
  }
  void release() { mutex.unlock(); }
};

// A sandbox with a recording print command and a fake lpstat on PATH whose
// answer the test sets.
struct PrintSandbox {
  // The fake lp sleeps 0.2 seconds between its start and end lines, so two overlapping jobs would
  // show up as interleaved lines in the log.
  PrintSandbox() {
    bin = box.dir.path() / "bin";
    fs::create_directories(bin);
    // Logs each job's words and bytes; a job takes a while, so jobs that
    // overlapped would interleave in the log.
    script("lp",
           "echo \"start $*\" >>\"$LOG\"; sleep 0.2\n"
           "for a; do f=$a; done; cat \"$f\" >>\"$LOG\"; echo \"end\" >>\"$LOG\"\n"
           "exit ${LP_EXIT:-0}\n");
    // Prints whatever file $LPSTAT names, so lpstat() changes the answer without rewriting the
    // script.
    script("lpstat", "cat \"$LPSTAT\"\n");
    log = box.dir.str() + "/log";
    box.env.set("LOG", log);
    box.env.set("LPSTAT", box.dir.str() + "/lpstat.out");
    // The sandbox bin comes first so the fake lp and lpstat win, while /usr/bin and /bin still
    // supply sh, cat and sleep for the scripts.
    box.env.set("PATH", bin.string() + ":/usr/bin:/bin");
    // The default answer is a default printer, desk, that accepts jobs, so a test asking as the
    // shell finds it ready unless it writes another answer.
    lpstat("system default destination: desk\ndesk accepting requests since today\n");
  }
  void script(const std::string& name, const std::string& body) {
    const fs::path path = box.dir.write("bin/" + name, "#!/bin/sh\n" + body);
    chmod(path.c_str(), 0755);
  }
  void lpstat(const std::string& output) { box.dir.write("lpstat.out", output); }
  std::string file(const std::string& name, const std::string& text) {
    return box.dir.write(name, text).string();
  }

  Sandbox box;
  fs::path bin;
  std::string log;
  RecordedTones tones;
};

// Covers both line orders, a default that is not accepting, acceptance by a printer other than the
// default, no default at all, and empty output.
TEST(PrintJob, LpstatAnswerCountsOnlyADefaultPrinterThatAcceptsJobs) {
  const struct {
    const char* output;
    bool ready;
  } cases[] = {
      {"system default destination: desk\ndesk accepting requests since Sun\n", true},
      {"desk accepting requests since Sun\nsystem default destination: desk\n", true},
      {"system default destination: desk\ndesk not accepting requests since Sun -\n", false},
      {"system default destination: desk\nother accepting requests since Sun\n", false},
      {"no system default destination\ndesk accepting requests since Sun\n", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(DefaultPrinterAccepts(c.output), c.ready) << c.output;
}

TEST(PrintJob, ReadinessIsAskedOnlyAsTheShell) {
  PrintSandbox s;
  s.lpstat("no system default destination\n");
  // With false, readiness holds even though lpstat reports no default; only true makes the lpstat
  // answer matter.
  EXPECT_TRUE(PrinterReady(false));
  EXPECT_FALSE(PrinterReady(true));
  s.lpstat("system default destination: desk\ndesk accepting requests since Sun\n");
  EXPECT_TRUE(PrinterReady(true));
}

TEST(PrintJob, FileGoesToThePrintCommandAsPlainTextUnderItsOwnName) {
  PrintSandbox s;
  const std::string path = s.file("a $(touch hacked) 'b'.txt", "line one\nline two\n");
  PrintOneFile({"lp", false}, path, s.tones);
  EXPECT_EQ(ReadFile(s.log), "start -o document-format=text/plain " + path +
                                 "\nline one\nline two\nend\n");
  EXPECT_FALSE(fs::exists(s.box.dir.path() / "hacked"));
  EXPECT_TRUE(s.tones.all().empty());
}

// Each failure rings the long low tone and prints nothing; an empty file is
// simply done.
TEST(PrintJob, FailuresRingALongLowToneAndEmptyFilesSendNothing) {
  PrintSandbox s;
  const std::string text = s.file("text", "x\n");
  const struct {
    std::string path;
    PrintSetup setup;
    const char* lpstat;
    bool tone;
    bool printed;
  } cases[] = {
      {s.file("empty", ""), {"lp", false}, nullptr, false, false},
      {s.box.dir.str() + "/missing", {"lp", false}, nullptr, true, false},
      {s.box.dir.str(), {"lp", false}, nullptr, true, false},
      {"", {"lp", false}, nullptr, true, false},
      {text, {"LP_EXIT=1 lp", false}, nullptr, true, true},
      {text, {"no-such-printer-command", false}, nullptr, true, false},
      {text, {"lp", true}, "no system default destination\n", true, false},
      {text, {"lp", false}, "no system default destination\n", false, true},
  };
  for (const auto& c : cases) {
    RecordedTones tones;
    // Removing the log first means its existence reflects only this case's lp run.
    fs::remove(s.log);
    // A null answer leaves the file from the last case that set one, so later cases inherit
    // earlier answers.
    if (c.lpstat) s.lpstat(c.lpstat);
    PrintOneFile(c.setup, c.path, tones);
    // A failure is one 25 Hz tone lasting 1000 ms. In the LP_EXIT=1 case lp did run and log the
    // job, yet its exit status still rings the tone.
    const auto expected = c.tone ? std::vector<std::pair<int, int>>{{25, 1000}}
                                 : std::vector<std::pair<int, int>>{};
    EXPECT_EQ(tones.all(), expected) << c.path << " " << c.setup.command;
    EXPECT_EQ(fs::exists(s.log), c.printed) << c.path << " " << c.setup.command;
  }
}

// A print command that fails passes its own error words on (no printer, no
// scheduler, no command at all); what it prints on success is not an error.
TEST(PrintJob, AFailedPrintCommandReportsItsErrorOutput) {
  PrintSandbox s;
  // Writes to both stdout and stderr and exits 1; only the stderr line is expected in the report.
  s.script("noprinter",
           "echo 'request id is none'; echo 'lp: Error - No default destination.' >&2; exit 1\n");
  // Writes to stderr but exits 0, so its words must not count as a failure.
  s.script("saying", "echo 'request id is desk-1 (1 file(s))'; echo 'note' >&2\n");
  const std::string text = s.file("a b.txt", "x\n");
  const struct {
    const char* command;
    const char* errors;  // nullptr: nothing is reported
  } cases[] = {
      {"noprinter", "lp: Error - No default destination."},
      {"no-such-printer-command", "no-such-printer-command: not found"},
      {"LP_EXIT=1 lp", nullptr},  // failed without a word: the tone alone
      {"saying", nullptr},
  };
  for (const auto& c : cases) {
    RecordedTones tones;
    PrintOneFile({c.command, false}, text, tones);
    const auto failures = tones.failures();
    if (!c.errors) {
      EXPECT_TRUE(failures.empty()) << c.command;
      continue;
    }
    ASSERT_EQ(failures.size(), 1u) << c.command;
    EXPECT_EQ(failures[0].first, text);
    EXPECT_NE(failures[0].second.find(c.errors), std::string::npos) << failures[0].second;
    // The reported text ends without its trailing newline.
    EXPECT_NE(failures[0].second.back(), '\n');
  }
}

TEST(PrintJob, ThreadsPrintOneJobAfterTheOtherAndAFailedOneDoesNotStopTheNext) {
  PrintSandbox s;
  TestSem sem;
  const std::string first = s.file("first", "1\n");
  const std::string second = s.file("second", "2\n");
  ASSERT_TRUE(StartPrintThread(sem, {"lp", false}, first, s.tones));
  // The missing file fails before lp runs: it adds the one tone and no log lines, and the third
  // job must still print.
  ASSERT_TRUE(StartPrintThread(sem, {"lp", false}, s.box.dir.str() + "/missing", s.tones));
  ASSERT_TRUE(StartPrintThread(sem, {"lp", false}, second, s.tones));
  const std::string opt = "start -o document-format=text/plain ";
  // Done once both real jobs have logged end and the missing file's tone has arrived.
  const auto finished = [&] {
    const std::string log = ReadFile(s.log);
    std::size_t ends = 0;
    for (std::size_t at = log.find("end\n"); at != std::string::npos; at = log.find("end\n", at + 1))
      ++ends;
    return ends == 2 && !s.tones.all().empty();
  };
  // Its result is ignored; a timeout shows up as the log or tone checks below failing.
  test::WaitUntil(finished);
  // Every thread has left the mutex once it can be taken here.
  std::lock_guard all(sem.mutex);
  const std::string log = ReadFile(s.log);
  // Threads may take the mutex in either order, so both orders pass, but each job's start-to-end
  // block must be contiguous.
  EXPECT_TRUE(log == opt + first + "\n1\nend\n" + opt + second + "\n2\nend\n" ||
              log == opt + second + "\n2\nend\n" + opt + first + "\n1\nend\n")
      << log;
  EXPECT_EQ(s.tones.all(), (std::vector<std::pair<int, int>>{{25, 1000}}));
}

}  // namespace
}  // namespace qx
