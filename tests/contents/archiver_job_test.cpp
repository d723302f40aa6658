// The archiver's progress read from its output, and a running archiver
// command ended by Cancel with what it was making.
#include "contents/archiver_job.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>
#include <thread>

#include "contents/archiver_progress.h"
#include "frame/private_directory.h"
#include "platform/exit_routines.h"
#include "support/archiver_chooser_double.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/wait_until.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

TEST(ArchiverProgressTest, PercentagesAtTheStartOfALineAndOneLinePerFile) {
  struct Case {
    std::vector<std::string> chunks;
    std::optional<int> percent;
    const char* lastLine;
    std::size_t lines;
  };
  for (const Case& c : {
           // 7-Zip overwrites its status with backspaces.
           Case{{"  0%\b\b\b\b    \b\b\b\b 4", "5% 3 + a.txt\b\b\b\b\b\b\b\b\b\b\b\b"},
                45,
                "45% 3 + a.txt",
                0},
           Case{{"12%\r", "100%\r"}, 100, "100%", 0},
           // zip's ratio in parentheses is no progress.
           Case{{"  adding: a.txt (deflated 45%)\n  adding: b", ".txt (stored 0%)\n"},
                std::nullopt,
                "adding: b.txt (stored 0%)",
                2},
           Case{{"a.txt\ndir/b.txt\n\n"}, std::nullopt, "dir/b.txt", 2},
       }) {
    ProgressReader reader;
    for (const std::string& chunk : c.chunks) reader.feed(chunk);
    EXPECT_EQ(reader.progress().percent, c.percent) << c.lastLine;
    EXPECT_EQ(reader.progress().lastLine, c.lastLine);
    EXPECT_EQ(reader.progress().lines, c.lines) << c.lastLine;
  }
}

class ArchiverJobTest : public ::testing::Test {
 protected:
  std::unique_ptr<ArchiverJob> start(const std::string& script, CancelPlan plan = {}) {
    int error = 0;
    auto job = ArchiverJob::Start({"/bin/sh", "-c", script}, box.dir.str(), std::move(plan), error);
    EXPECT_TRUE(job) << error;
    return job;
  }
  // Waits until `path` holds `text`.
  bool waitFor(const fs::path& path, const std::string& text) {
    return test::WaitUntil([&] { return test::ReadFile(path).find(text) != std::string::npos; });
  }

  test::Sandbox box;
};

TEST_F(ArchiverJobTest, ReportsTheOutputAndTheExitCodeAndKeepsNoOutputFile) {
  auto job = start("echo 'adding: a.txt'; echo oops >&2; exit 3");
  ASSERT_TRUE(test::WaitForJob(*job));
  EXPECT_EQ(job->exitCode(), 3);
  EXPECT_EQ(job->progress().output(), "adding: a.txt\n");
  EXPECT_TRUE(fs::is_empty(*JobDirectory()));
  EXPECT_EQ(fs::status(*JobDirectory()).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(ArchiverJobTest, CancelEndsTheProcessGroupAndRemovesTheHalfBuiltArchive) {
  const fs::path archive = box.dir.path() / "new.zip";
  const fs::path leftover = box.dir.path() / "CV1.$";
  ASSERT_EQ(MakePrivateDirectory(leftover.string()), MadeDirectory::Made);
  fs::create_directories(leftover / "sub");
  // The archiver's child sleeps on until the Cancel ends it.
  auto job = start(
      "echo half > new.zip; (sleep 30; echo late > late.txt) & echo $! > pid; "
      "echo 10%; wait",
      {{archive.string()}, {}, {leftover.string()}});
  ASSERT_TRUE(waitFor(box.dir.path() / "pid", "\n"));
  const pid_t sleeper = std::stoi(test::ReadFile(box.dir.path() / "pid"));
  EXPECT_FALSE(job->poll(0));
  job->cancel();
  EXPECT_TRUE(job->ended() && job->cancelled());
  EXPECT_FALSE(fs::exists(archive));
  EXPECT_FALSE(fs::exists(leftover));
  EXPECT_TRUE(test::WaitUntil([sleeper] { return test::ProcessEnded(sleeper); }))
      << "the archiver's own child outlived the Cancel";
}

TEST_F(ArchiverJobTest, CancelGivesTheArchiverTimeToRemoveItsTemporaryFile) {
  // As zip does below the shell that runs the archiver's command: it removes
  // its temporary file on SIGTERM, if it is not killed outright first. The
  // sleeps are its work and the time its cleaning up takes.
  auto job = start(
      "exec 2>&1\n"
      "sh -c 'trap \"sleep 0.3; rm -f zi.tmp; exit 1\" TERM; echo x > zi.tmp; echo adding; "
      "while :; do sleep 0.05; done'");
  for (int i = 0; i < 300 && job->progress().progress().lines == 0; ++i) job->poll(20);
  ASSERT_TRUE(fs::exists(box.dir.path() / "zi.tmp"));
  job->cancel();
  EXPECT_FALSE(fs::exists(box.dir.path() / "zi.tmp"));
}

TEST_F(ArchiverJobTest, AnArchiveThatAlreadyTookItsSourcesIsKept) {
  // A move that has begun removing its sources: the archive holds them now,
  // and the archiver still runs (sleeps) when it is cancelled.
  const fs::path archive = box.dir.path() / "new.zip";
  const fs::path source = box.dir.write("a.txt", "a");
  auto job = start("echo whole > new.zip && rm a.txt && echo moved && sleep 30",
                   {{archive.string()}, {source.string()}, {}});
  ASSERT_TRUE(job);
  for (int i = 0; i < 300 && job->progress().progress().lines == 0; ++i) job->poll(20);
  job->cancel();
  EXPECT_TRUE(fs::exists(archive));
}

// A job ends with QX: its whole process group when QX ends by exit, SIGTERM
// or SIGHUP (a job whose window went on without it too), and the command
// itself when QX is killed outright. Each command writes its group id.
TEST_F(ArchiverJobTest, AJobEndsWithQx) {
  const fs::path pid = box.dir.path() / "pid";
  enum class End { Exit, Term, Hup, Kill };
  for (const End end : {End::Exit, End::Term, End::Hup, End::Kill}) {
    fs::remove(pid);
    const auto setup = [&] {
      InstallExitHandlers();
      int error = 0;
      // The sleep below the shell is the archiver's child; the job's window is gone.
      ArchiverJob::Start({"/bin/sh", "-c", "sleep 1000 & echo $$ > pid; wait"}, box.dir.str(), {},
                         error);
      while (test::ReadFile(pid).empty()) std::this_thread::yield();
    };
    const pid_t qx = end == End::Exit ? test::StartChild(setup) : test::StartWaitingChild(setup);
    ASSERT_TRUE(waitFor(pid, "\n"));
    const pid_t group = std::stoi(test::ReadFile(pid));
    if (end != End::Exit) kill(qx, end == End::Term ? SIGTERM : end == End::Hup ? SIGHUP : SIGKILL);
    test::WaitChild(qx);
    if (end == End::Kill) {
      EXPECT_TRUE(test::WaitUntil([&] { return test::ProcessEnded(group); }));
      kill(-group, SIGKILL);  // the orphaned sleep, which only the clean-up of QX would end
    } else {
      EXPECT_TRUE(test::GroupGone(group)) << int(end);
    }
  }
}

}  // namespace
}  // namespace qx
