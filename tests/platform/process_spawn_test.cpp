#include "platform/process_spawn.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/wait_until.h"

namespace qx {
namespace {

// A command QX waits for ends when the thread that started it does, as when
// QX is killed outright; a program the user started from QX goes on.
TEST(ProcessSpawn, ACommandOfQxEndsWithItAProgramOfTheUserDoesNot) {
  for (const bool endWithQx : {true, false}) {
    SpawnResult started;
    std::thread([&] {
      SpawnRequest request;
      request.argv = {"sleep", "1000"};
      request.endWithQx = endWithQx;
      started = SpawnInNewSession(request);
    }).join();
    ASSERT_GT(started.pid, 0) << started.error;
    if (endWithQx) {
      EXPECT_TRUE(test::WaitUntil([&] { return test::ProcessEnded(started.pid); }));
    } else {
      EXPECT_FALSE(test::ProcessEnded(started.pid));
      kill(started.pid, SIGKILL);
    }
    waitpid(started.pid, nullptr, 0);
  }
}

// A kept descriptor reaches the program at its number; the others do not,
// and a start that fails says why.
TEST(ProcessSpawn, KeepsTheDescriptorsAskedForAndReportsAFailedStart) {
  test::Sandbox box;
  const int kept = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int closed = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const std::string script = "for fd in " + std::to_string(kept) + " " + std::to_string(closed) +
                             "; do [ -e /proc/$$/fd/$fd ] && echo $fd; done";
  SpawnRequest request;
  request.argv = {"/bin/sh", "-c", script};
  request.outputFile = box.dir.str() + "/out";
  request.keptFds = {kept};
  const SpawnResult started = SpawnInNewSession(request);
  ASSERT_GT(started.pid, 0);
  waitpid(started.pid, nullptr, 0);
  EXPECT_EQ(test::ReadFile(box.dir.path() / "out"), std::to_string(kept) + "\n");
  close(kept);
  close(closed);

  const struct {
    const char* program;
    const char* directory;
    int error;
  } failures[] = {{"no-such-program-of-qx", "", ENOENT},
                  {"true", "/missing", ENOENT},
                  {"true", "/out", ENOTDIR}};
  for (const auto& f : failures) {
    SpawnRequest failing;
    failing.argv = {f.program};
    if (*f.directory) failing.directory = box.dir.str() + f.directory;
    EXPECT_EQ(SpawnInNewSession(failing).error, f.error) << f.program << f.directory;
  }
}

}  // namespace
}  // namespace qx
