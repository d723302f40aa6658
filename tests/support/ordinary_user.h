#pragma once
// Root reads, writes and deletes every file whatever its mode, so a check of
// what an ordinary user meets (an unreadable file, a directory one may not
// change) passes as root for the wrong reason. The test runs that part as an
// ordinary user instead; the suite runs as root in CI, and so the check runs.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <vector>

namespace qx::test {

inline constexpr uid_t kOrdinaryId = 65534;  // "nobody", and its group

// Gives the trees, with everything in them, to the ordinary user when running
// as root, so that the body reaches them as their owner would.
void HandOver(const std::vector<std::filesystem::path>& trees);

// Runs `body` with an ordinary user's rights: as root, with the effective user
// and group kOrdinaryId and no supplementary groups for the body's length, in
// this process, so that the failures the body records (GoogleTest or QtTest)
// are the calling test's and windows stay reachable; the rights come back
// after it. Not as root, the body runs as it is. The body starts no program: a
// program started in it would run with the real user, root. False, and the
// body not run, when the rights cannot be given up.
[[nodiscard]] bool RunAsOrdinaryUser(const std::function<void()>& body);

}  // namespace qx::test
