/*
 * Gives files to the ordinary user and runs a body with that user's effective rights, both only
 * when the effective user is root. RunAsOrdinaryUser drops the supplementary groups, then the
 * effective group, then the effective user. A RootRights object made before the drop restores them
 * when the call returns.
 */
#include "support/ordinary_user.h"

#include <grp.h>
#include <unistd.h>

#include <cstdio>

namespace qx::test {

namespace fs = std::filesystem;

void HandOver(const std::vector<fs::path>& trees) {
  if (geteuid() != 0) return;
  for (const fs::path& tree : trees) {
    // The tree's own root first, since the directory iterator yields only what lies below it.
    // lchown changes a link itself, not its target, and every failure is ignored.
    static_cast<void>(lchown(tree.c_str(), kOrdinaryId, kOrdinaryId));
    for (const auto& entry : fs::recursive_directory_iterator(tree))
      static_cast<void>(lchown(entry.path().c_str(), kOrdinaryId, kOrdinaryId));
  }
}

namespace {

// Root's own rights back: the user first, who alone may set the groups.
class RootRights {
 public:
  RootRights() : group_(getegid()) {
    const int count = getgroups(0, nullptr);
    groups_.resize(count > 0 ? count : 0);
    if (count > 0) getgroups(count, groups_.data());
  }
  ~RootRights() {
    const bool back = seteuid(0) == 0 && setegid(group_) == 0 &&
                      setgroups(groups_.size(), groups_.data()) == 0;
    if (!back) std::fprintf(stderr, "cannot take root's rights back\n");
  }
  RootRights(const RootRights&) = delete;
  RootRights& operator=(const RootRights&) = delete;

 private:
  gid_t group_;
  std::vector<gid_t> groups_;
};

}  // namespace

bool RunAsOrdinaryUser(const std::function<void()>& body) {
  if (geteuid() != 0) {
    body();
    return true;
  }
  // This is made before the drop so that its destructor restores root's rights on every return,
  // also when only part of the drop succeeded.
  const RootRights root;
  if (setgroups(0, nullptr) != 0 || setegid(kOrdinaryId) != 0 || seteuid(kOrdinaryId) != 0)
    return false;
  body();
  return true;
}

}  // namespace qx::test
