#pragma once
// Window tests of contents windows: opening one on an archive, and closing
// every window after a test. Header only, as the window tests alone link Qt.
#include <QApplication>
#include <QtTest>
#include <cstddef>
#include <filesystem>
#include <string>

#include "contents/contents_window.h"
#include "frame/frame_state.h"
#include "frame/work_directory.h"

namespace qx::test {

inline constexpr int kContentsWaitMs = 20000;

// Default settings but for no session in front and no question before
// viewing, and `root` as the start directory holding the work directory "Z$".
inline void PrepareContentsWork(const std::filesystem::path& root) {
  TheFrame().settings = Settings();
  TheFrame().settings.Foreground = false;
  TheFrame().settings.ConfirmView = false;
  TheWorkDirectory().startDirectory = root.string();
  TheWorkDirectory().name = (root / "Z$").string();
  std::filesystem::create_directories(TheWorkDirectory().name);
}

// The contents window of `path` once it shows `shown` members; none when it
// does not come up with them.
inline ContentsWindow* OpenContentsWindow(Desktop& desktop, const std::string& path,
                                          std::size_t shown) {
  OpenRequest request;
  request.path = path;
  auto* window = qobject_cast<ContentsWindow*>(OpenArchive(desktop, request, true));
  if (!window) return nullptr;
  if (!QTest::qWaitFor([&] { return window->record().shownCount() == shown; }, kContentsWaitMs))
    return nullptr;
  return window;
}

// Closes every window, lets the closing run its course, and deletes them.
inline void CloseAllWindows() {
  for (QWidget* w : QApplication::topLevelWidgets()) w->close();
  QTest::qWait(50);
  for (QWidget* w : QApplication::topLevelWidgets()) delete w;
}

}  // namespace qx::test
