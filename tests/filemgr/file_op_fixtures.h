#pragma once
// Fixtures of the file and directory operation tests: a FileOpDialogs double,
// the doors around it, and running a piece of work in a child process.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "filemgr/copy_move_request.h"
#include "filemgr/file_info.h"
#include "filemgr/file_op_dialogs.h"
#include "frame/window_features.h"
#include "frame/settings.h"
#include "support/scripted_desktop.h"
#include "support/small_tmpfs.h"

namespace qx::test {

class FileOpDialogsDouble : public FileOpDialogs {
 public:
  // Copy/Move dialog: each request is kept; `onCopyMove` plays the user (none: Cancel).
  std::function<bool(CopyMoveRequest&)> onCopyMove;
  std::vector<CopyMoveRequest> copyMoveRequests;
  // Progress: the titles opened, the counts shown, and Cancel pressed while
  // the file named `cancelDuring` is shown.
  std::vector<std::string> progressTitles;
  std::vector<ProgressCounts> shown;
  std::string cancelDuring;
  // Cancel pressed once this many bytes are shown done (0: never), and when.
  std::uint64_t cancelAtBytes = 0;
  std::chrono::steady_clock::time_point cancelledAt;
  // String Entry: answers in turn; none left is Cancel.
  std::deque<std::string> strings;
  std::vector<std::string> prompts;
  // Directory Tree: the directory it opened on each time, and the one chosen.
  std::vector<std::string> treeOpenedOn;
  std::string treeChoice;

  bool copyMove(WindowId, CopyMoveRequest& request) override {
    const bool done = onCopyMove && onCopyMove(request);
    copyMoveRequests.push_back(request);
    return done;
  }

  std::unique_ptr<ProgressDisplay> openProgress(WindowId, const std::string& title) override {
    progressTitles.push_back(title);
    return std::make_unique<Display>(*this);
  }

  std::string chooseFromTree(WindowId, const std::string& directory) override {
    treeOpenedOn.push_back(directory);
    return treeChoice;
  }

  // File Info: `onFileInfo` plays the user (none: Cancel); what it was shown is kept.
  std::function<bool(FileStatus&)> onFileInfo;
  std::vector<FileStatus> fileInfoShown;
  std::vector<bool> fileInfoExtended;
  bool fileInfo(WindowId, FileStatus& status, bool extendedAttributes) override {
    fileInfoShown.push_back(status);
    fileInfoExtended.push_back(extendedAttributes);
    return onFileInfo && onFileInfo(status);
  }

  bool askString(WindowId, const std::string& prompt, std::string& answer) override {
    prompts.push_back(prompt);
    answer.clear();
    if (strings.empty()) return false;
    answer = strings.front();
    strings.pop_front();
    return true;
  }

 private:
  struct Display : ProgressDisplay {
    explicit Display(FileOpDialogsDouble& owner) : owner(owner) {}
    void show(const ProgressCounts& counts) override {
      owner.shown.push_back(counts);
      if (!owner.cancelDuring.empty() && counts.name == owner.cancelDuring) cancel = true;
      if (!cancel && owner.cancelAtBytes && counts.bytesDone >= owner.cancelAtBytes) {
        cancel = true;
        owner.cancelledAt = std::chrono::steady_clock::now();
      }
    }
    bool cancelled() override { return cancel; }
    FileOpDialogsDouble& owner;
    bool cancel = false;
  };
};

// The doors of one test: a scripted desktop, the dialogs double, the base
// WindowFeatures and fresh settings (ConfirmDelete off, and deletes for good
// rather than to the trash, unless a test turns them on).
struct TestDoors {
  ScriptedDesktop desktop;
  FileOpDialogsDouble dialogs;
  WindowFeatures features{desktop};
  Settings settings = [] {
    Settings s;
    s.confirmDelete = false;
    s.deleteForGood = true;
    return s;
  }();
  FileOpDoors doors{desktop, dialogs, features, settings, nullptr};

  std::vector<std::string> boxTexts() const {
    std::vector<std::string> texts;
    for (const RecordedBox& box : desktop.boxes) texts.push_back(box.text);
    return texts;
  }
};

// The names in `dir`, sorted.
inline std::vector<std::string> Names(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Runs `work` in a child process and returns the text it returns.
inline std::string RunInChild(const std::function<std::string()>& work) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return "pipe failed";
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    const std::string result = work();
    (void)!write(pipeFds[1], result.data(), result.size());
    _exit(0);
  }
  close(pipeFds[1]);
  std::string result;
  char buffer[4096];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) result.append(buffer, n);
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed";
  return result;
}

}  // namespace qx::test
