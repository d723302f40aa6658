// What jobs of a QX killed before its clean-up left in the job directory is
// removed at the next start; what running jobs hold stays.
#include "contents/ended_jobs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "contents/archiver_job.h"
#include "contents/conversion.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

TEST(EndedJobsTest, OnlyTheFilesOfEndedJobsGo) {
  test::Sandbox box;
  const std::string jobs = *JobDirectory();
  const pid_t ended = test::StartChild([] {});
  test::WaitChild(ended);
  const std::string mine = std::to_string(getpid());
  // Conversion 1 ended; 2 runs (its script locked); 3 is a directory whose
  // script is gone.
  for (const long n : {1L, 2L, 3L}) {
    const ConversionFiles files = FilesForConversion(jobs, n);
    box.dir.write(fs::path(files.directory).lexically_relative(box.dir.path()) / "member", "x");
    fs::permissions(files.directory, fs::perms::owner_all, fs::perm_options::replace);
    if (n != 3) box.dir.write(fs::path(files.script).lexically_relative(box.dir.path()), "#!");
  }
  const int running = open(FilesForConversion(jobs, 2).script.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(running, LOCK_EX), 0);
  const fs::path rel = fs::path(jobs).lexically_relative(box.dir.path());
  for (const std::string& name :
       {"output." + std::to_string(ended) + ".aB3xYz", "output." + mine + ".aB3xYz",
        std::string("notes.txt"), std::string("CVx.$")})
    box.dir.write(rel / name, "x");

  RemoveEndedJobFiles(jobs);
  EXPECT_EQ(test::SortedNames(jobs), (std::vector<std::string>{"AT$$2.sh", "CV2.$", "CVx.$", "notes.txt",
                                                   "output." + mine + ".aB3xYz"}));
  EXPECT_TRUE(fs::exists(FilesForConversion(jobs, 2).directory + "/member"));
  close(running);
}

}  // namespace
}  // namespace qx
