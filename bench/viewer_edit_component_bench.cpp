// The two candidates for the editing component, measured alone on the same
// files: a QPlainTextEdit filled in chunks, and a QsciScintilla (which keeps
// the text as bytes) filled in chunks. For each: the time to take a file in,
// the longest pause between two chunks (the window repaints between them),
// the time to write it out, and the peak memory of each step over the file's
// size; the load beside `wc -l` of the same file (5 rounds in turn, medians).
// Run by hand:
//   QT_QPA_PLATFORM=offscreen build/bench/viewer_edit_component_bench [MB ...]
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "support/temp_dir.h"
#include "viewer_bench_floor.h"

namespace {

using qx::bench::ResetPeak;
using qx::bench::StatusKb;
using qx::bench::WriteTextFile;

constexpr std::size_t kChunk = 51200;

struct Figures {
  double loadMs = 0;
  double longestPauseMs = 0;
  long loadPeakKb = 0;
  double saveMs = 0;
  long savePeakKb = 0;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const char* data, std::size_t size) {
  std::ofstream(path, std::ios::binary).write(data, std::streamsize(size));
}

// Feeds `bytes` to `take` in chunks ending at a line end, letting events run
// (the window repaint) every 40 ms.
void InChunks(const std::string& bytes, Figures& f,
              const std::function<void(const char*, std::size_t)>& take) {
  QElapsedTimer pause;
  pause.start();
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t end = std::min(bytes.size(), at + kChunk);
    const std::size_t lf = bytes.rfind('\n', end - 1);
    if (end < bytes.size() && lf != std::string::npos && lf >= at) end = lf + 1;
    take(bytes.data() + at, end - at);
    at = end;
    if (pause.elapsed() < 40) continue;
    QCoreApplication::processEvents();
    f.longestPauseMs = std::max(f.longestPauseMs, pause.nsecsElapsed() / 1e6);
    pause.restart();
  }
}

// Makes a `Component`, takes the file into it with `load` and writes its
// text out with `save`, measuring both.
template <class Component, class Load, class Save>
Figures Measure(const std::string& path, const std::string& out, Load load, Save save) {
  Figures f;
  std::string bytes = ReadAll(path);
  const long base = StatusKb("VmRSS:");
  ResetPeak();
  QElapsedTimer timer;
  timer.start();
  {
    Component edit;
    edit.resize(700, 500);
    load(edit, bytes, f);
    QCoreApplication::processEvents();
    f.loadMs = timer.nsecsElapsed() / 1e6;
    f.loadPeakKb = StatusKb("VmHWM:") - base;
    bytes.clear();
    bytes.shrink_to_fit();
    ResetPeak();
    const long before = StatusKb("VmRSS:");
    timer.restart();
    save(edit, out);
    f.saveMs = timer.nsecsElapsed() / 1e6;
    f.savePeakKb = StatusKb("VmHWM:") - before + (before - base);
  }
  QCoreApplication::processEvents();
  return f;
}

Figures MeasurePlainTextEdit(const std::string& path, const std::string& out) {
  return Measure<QPlainTextEdit>(
      path, out,
      [](QPlainTextEdit& edit, const std::string& bytes, Figures& f) {
        edit.show();
        edit.setUndoRedoEnabled(false);
        QTextCursor cursor(edit.document());
        InChunks(bytes, f, [&](const char* data, std::size_t size) {
          cursor.insertText(QString::fromLatin1(data, qsizetype(size)));
        });
        edit.setUndoRedoEnabled(true);
      },
      [](QPlainTextEdit& edit, const std::string& out) {
        const QByteArray text = edit.document()->toRawText().toLatin1();
        WriteAll(out, text.data(), std::size_t(text.size()));
      });
}

// As the viewer's editor does it: a document without style bytes, its room
// taken at once, no undo and no change notices while it is filled.
Figures MeasureScintilla(const std::string& path, const std::string& out) {
  using Sci = QsciScintillaBase;
  return Measure<QsciScintilla>(
      path, out,
      [](QsciScintilla& edit, const std::string& bytes, Figures& f) {
        const long document = edit.SendScintilla(Sci::SCI_CREATEDOCUMENT,
                                                 static_cast<unsigned long>(bytes.size() + 1),
                                                 long(Sci::SC_DOCUMENTOPTION_STYLES_NONE));
        edit.SendScintilla(Sci::SCI_SETDOCPOINTER, 0ul, reinterpret_cast<void*>(document));
        edit.SendScintilla(Sci::SCI_RELEASEDOCUMENT, 0ul, reinterpret_cast<void*>(document));
        edit.SendScintilla(Sci::SCI_SETUNDOCOLLECTION, 0ul);
        edit.SendScintilla(Sci::SCI_SETMODEVENTMASK, 0ul);
        edit.show();
        InChunks(bytes, f, [&](const char* data, std::size_t size) {
          edit.SendScintilla(Sci::SCI_APPENDTEXT, static_cast<unsigned long>(size), data);
        });
        edit.SendScintilla(Sci::SCI_SETUNDOCOLLECTION, 1ul);
        edit.setWrapMode(QsciScintilla::WrapWord);
      },
      [](QsciScintilla& edit, const std::string& out) {
        const auto* text =
            reinterpret_cast<const char*>(edit.SendScintilla(Sci::SCI_GETCHARACTERPOINTER));
        WriteAll(out, text, std::size_t(edit.SendScintilla(Sci::SCI_GETLENGTH)));
      });
}

// The medians of the rounds' times and the highest of their peaks: memory a
// round freed is taken again by the next without raising the peak.
Figures Summary(const std::vector<Figures>& rounds) {
  auto median = [&](auto field) {
    std::vector<double> values;
    for (const Figures& f : rounds) values.push_back(f.*field);
    return qx::bench::Median(values);
  };
  auto highest = [&](auto field) {
    long most = 0;
    for (const Figures& f : rounds) most = std::max(most, f.*field);
    return most;
  };
  return {median(&Figures::loadMs), median(&Figures::longestPauseMs),
          highest(&Figures::loadPeakKb), median(&Figures::saveMs),
          highest(&Figures::savePeakKb)};
}

// Rounds of `measure` in turn with `wc -l` of the file.
void MeasureAndPrint(const char* name, std::size_t mb, const std::string& path,
                     const std::function<Figures()>& measure) {
  std::vector<Figures> rounds;
  const double floorMs = qx::bench::Alternate([&] { return qx::bench::WcLinesMs(path); },
                                              [&] {
                                                rounds.push_back(measure());
                                                return rounds.back().loadMs;
                                              })
                             .floorMs;
  const Figures f = Summary(rounds);
  const double size = mb * 1024.0;
  std::printf("%-15s %4zu MB  load %8.0f ms (%5.2fx wc -l %.0f ms; longest pause %6.0f ms, "
              "peak %.2fx)  save %6.0f ms (peak %.2fx)\n",
              name, mb, f.loadMs, f.loadMs / floorMs, floorMs, f.longestPauseMs,
              f.loadPeakKb / size, f.saveMs, f.savePeakKb / size);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::vector<std::size_t> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::stoul(argv[i]));
  if (sizes.empty()) sizes = {50, 200};
  qx::test::TempDir dir;
  for (std::size_t mb : sizes) {
    const std::string path = WriteTextFile(dir.path() / "in.txt", mb << 20);
    const std::string out = (dir.path() / "out.txt").string();
    MeasureAndPrint("QsciScintilla", mb, path, [&] { return MeasureScintilla(path, out); });
    MeasureAndPrint("QPlainTextEdit", mb, path, [&] { return MeasurePlainTextEdit(path, out); });
  }
  return 0;
}
