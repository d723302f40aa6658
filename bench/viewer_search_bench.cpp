// Find to the end of a 500 MB file: the viewer's matcher alone, and Find first
// in a viewer window (which searches in slices, letting the windows repaint),
// each case-sensitive and not, beside grep -F -b and grep -F -i -b and `wc -l`
// on the same file (5 rounds in turn, medians). Target: within 1.5x grep. Run
// by hand:
//   QT_QPA_PLATFORM=offscreen build/bench/viewer_search_bench [MB]
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "frame/string_entry_dialog.h"
#include "platform/qt_desktop.h"
#include "support/qt_dialog_driver.h"
#include "support/temp_dir.h"
#include "viewer/qt_text_page_view.h"
#include "viewer/text_search.h"
#include "viewer/viewer_window.h"
#include "viewer_bench_floor.h"

namespace {

// The file ends with one line holding this needle in exactly this case; the other-case spelling
// matches only when case is ignored, so both kinds of search must stop at that same line.
constexpr const char* kNeedle = "Zebrafish_42";
constexpr const char* kNeedleOtherCase = "zEBRAFISH_42";

double Seconds(const QElapsedTimer& timer) { return timer.nsecsElapsed() / 1e9; }

// Times one grep run with its output discarded; a non-zero exit status, which grep gives when no
// line matched or on an error, turns the result into -1.
double GrepSeconds(const std::string& options, const std::string& path) {
  const std::string command =
      "grep " + options + " " + kNeedleOtherCase + " '" + path + "' > /dev/null";
  const std::string sensitive = "grep " + options + " " + kNeedle + " '" + path + "' > /dev/null";
  QElapsedTimer timer;
  timer.start();
  // Options holding an 'i' pick the other-case needle: "-F -i -b" looks for zEBRAFISH_42 and "-F
  // -b" for Zebrafish_42. The shell that std::system starts is inside the timing.
  const int status = std::system((options.find('i') != std::string::npos ? command : sensitive).c_str());
  const double s = Seconds(timer);
  return status == 0 ? s : -1;
}

// Setting up the matcher is timed along with one find from offset 0 over the whole text. A match
// counts only when it starts within the last 100 bytes, that is, on the appended line.
double MatcherSeconds(const std::string& text, bool insensitive) {
  QElapsedTimer timer;
  timer.start();
  const qx::TextMatcher matcher(insensitive ? kNeedleOtherCase : kNeedle, insensitive,
                                qx::TextEncoding::Utf8, text);
  const auto match = matcher.find(text, 0);
  const double s = Seconds(timer);
  return match && match->position + 100 > text.size() ? s : -1;
}

// Find first opens a string entry dialog, which the registered driver fills with the needle and
// confirms, so the measured time includes that dialog.
double WindowSeconds(qx::ViewerWindow& window, bool insensitive) {
  // Selecting all and then deselecting leaves nothing selected, so a selection left by an earlier
  // round cannot pass the check at the end.
  window.runCommand(qx::ViewerWindow::kSelectAll);
  window.runCommand(qx::ViewerWindow::kDeselectAll);
  QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::ControlModifier);
  QCoreApplication::sendEvent(window.pager(), &home);
  // kInsensitive toggles the setting, so it runs only when the record differs from the case
  // wanted.
  if (window.record().insensitive != insensitive) window.runCommand(qx::ViewerWindow::kInsensitive);
  qx::test::DriveDialogs<qx::StringEntryDialog>([&](qx::StringEntryDialog& d) {
    d.entry()->setText(insensitive ? kNeedleOtherCase : kNeedle);
    d.okayButton()->click();
  });
  QElapsedTimer timer;
  timer.start();
  window.runCommand(qx::ViewerWindow::kFindFirst);
  const double s = Seconds(timer);
  qx::test::DriveDialogs<qx::StringEntryDialog>(nullptr);
  // The selection holds the bytes as they are in the file, so it must equal kNeedle even after a
  // case-insensitive search.
  return window.pager()->selectedBytes() == kNeedle ? s : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const std::size_t mb = argc > 1 ? std::stoul(argv[1]) : 500;
  qx::test::TempDir dir;
  const std::string path = qx::bench::WriteTextFile(dir.path() / "big.txt", mb << 20);
  // The needle line goes after the generated text, so every search has to run to the end of the
  // file.
  std::ofstream(path, std::ios::app) << "the end: " << kNeedle << "\n";
  std::ifstream in(path, std::ios::binary);
  // The matcher searches this in-memory copy, so the process holds the file's whole size.
  const std::string text(std::istreambuf_iterator<char>(in), {});

  qx::QtDesktop desktop;
  qx::WindowFeatures features(desktop);
  QPointer<qx::ViewerWindow> window =
      qobject_cast<qx::ViewerWindow*>(qx::OpenViewerWindow(desktop, features, path, 0));
  bool ok = window;
  std::printf("Find to the end of a %zu MB file (%d rounds in turn, medians):\n", mb,
              qx::bench::kPairs);
  for (const bool insensitive : {false, true}) {
    std::vector<double> wc, grep, matcher, windowed;
    for (int run = 0; run < qx::bench::kPairs; ++run) {
      wc.push_back(qx::bench::WcLinesMs(path) / 1e3);
      grep.push_back(GrepSeconds(insensitive ? "-F -i -b" : "-F -b", path));
      matcher.push_back(MatcherSeconds(text, insensitive));
      if (window) windowed.push_back(WindowSeconds(*window, insensitive));
    }
    using qx::bench::Median;
    const double g = Median(grep), m = Median(matcher), v = Median(windowed), w = Median(wc);
    std::printf("  %-16s wc -l %.3f s   grep %.3f s   matcher %.3f s (%.2fx grep)   "
                "viewer Find %.3f s (%.2fx grep, %.2fx wc -l)\n",
                insensitive ? "case-insensitive" : "case-sensitive", w, g, m, m / g, v, v / g,
                v / w);
    const auto failed = [](const std::vector<double>& runs) {
      return std::any_of(runs.begin(), runs.end(), [](double s) { return s < 0; });
    };
    // Any -1 fails the run. The only timing target is the viewer's median within 1.5 times grep's
    // median: with grep at 0.4 s, Find may take 0.6 s at most.
    ok = ok && !failed(grep) && !failed(matcher) && !windowed.empty() && !failed(windowed) &&
         v <= 1.5 * g;
  }
  std::printf("%s\n", ok ? "within targets" : "MISSES a target");
  delete window;
  return ok ? 0 : 1;
}
