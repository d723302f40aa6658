#pragma once
// Window tests of contents windows: opening one on an archive, and closing
// every window after a test. Header only, as the window tests alone link Qt.
#include <QApplication>
#include <QPointer>
#include <QtTest>
#include <cstddef>
#include <filesystem>
#include <string>

#include "archiver/archiver_details.h"
#include "contents/contents_doors.h"
#include "contents/contents_window.h"
#include "filemgr/qt_file_op_dialogs.h"
#include "frame/frame_state.h"
#include "frame/window_features.h"
#include "frame/work_directory.h"
#include "support/launch_windows_double.h"
#include "support/settle_events.h"
#include "support/temp_dir.h"

namespace qx::test {

inline constexpr int kContentsWaitMs = 20000;

// The doors a contents window test hands its windows: its desktop, a double
// for the window side of starting programs, the window features without the window module,
// listings that offer no Archiver Details, and the real file operations'
// dialogs.
struct TestContentsDoors {
  explicit TestContentsDoors(Desktop& desktop)
      : features(desktop), fileOps(desktop, TheFrame().settings),
        doors{desktop, launch, features, details, fileOps} {}
  TestContentsDoors(const TestContentsDoors&) = delete;
  TestContentsDoors& operator=(const TestContentsDoors&) = delete;

  LaunchWindowsDouble launch;
  WindowFeatures features;
  ArchiverDetails details;
  QtFileOpDialogs fileOps;
  ContentsDoors doors;
};

// Default settings but for no session in front and no question before
// viewing, and `root` as the start directory holding the work directory "Z$".
inline void PrepareContentsWork(const std::filesystem::path& root) {
  TheFrame().settings = Settings();
  TheFrame().settings.useForeground = false;
  TheFrame().settings.confirmView = false;
  TheWorkDirectory().startDirectory = root.string();
  TheWorkDirectory().name = (root / "Z$").string();
  std::filesystem::create_directories(TheWorkDirectory().name);
}

// The contents window of `path` once it shows `shown` members; none when it
// does not come up with them.
inline ContentsWindow* OpenContentsWindow(const ContentsDoors& doors, const std::string& path,
                                          std::size_t shown) {
  OpenRequest request;
  request.path = path;
  auto* window = qobject_cast<ContentsWindow*>(OpenArchive(doors, request, true));
  if (!window) return nullptr;
  if (!QTest::qWaitFor([&] { return window->record().shownCount() == shown; }, kContentsWaitMs))
    return nullptr;
  return window;
}

// The contents window on the screen; none before one shows.
inline ContentsWindow* ShownContentsWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* c = qobject_cast<ContentsWindow*>(w); c && c->isVisible()) return c;
  return nullptr;
}

// Writes the shell script `script` as the archiver program bin/slowarc of
// `box` and an ARCHIVER.BB2 holding `entry(program)`, where DPATH finds it.
template <class Entry>
void UseScriptedArchiver(Sandbox& box, const char* script, Entry entry) {
  const std::filesystem::path program = box.dir.write("bin/slowarc", script);
  std::filesystem::permissions(program, std::filesystem::perms(0755));
  box.dir.write("ARCHIVER.BB2", entry(program.string()));
  box.env.set("DPATH", box.dir.str());
}

// Closes every window, lets the closing run its course, and deletes them (a
// window that goes with its owner is deleted once).
inline void CloseAllWindows() {
  for (QWidget* w : QApplication::topLevelWidgets()) w->close();
  SettleEvents();
  QList<QPointer<QWidget>> windows;
  for (QWidget* w : QApplication::topLevelWidgets()) windows << w;
  for (const QPointer<QWidget>& w : windows) delete w.data();
}

}  // namespace qx::test
