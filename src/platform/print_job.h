#pragma once
// Printing text files through the CUPS client: one thread per file, the jobs
// kept one after the other by the print mutex. The thread has no window: it
// rings a tone on failure and hands the print command's own error words (no
// printer, no scheduler) to the window side to show.
#include <exception>
#include <string>
#include <string_view>
#include <thread>

#include "platform/shell_command.h"

namespace qx {

// Where a print thread rings its tones and reports why the print command
// failed; it must accept calls from any thread.
class PrintTones {
 public:
  virtual ~PrintTones() = default;
  virtual void tone(int hz, int ms) = 0;
  // The print command failed on the file at `path` and wrote `errors`.
  virtual void commandFailed(const std::string& path, const std::string& errors) = 0;
};

struct PrintSetup {
  std::string command = "lp";   // the user's print command text
  bool runningAsShell = false;  // only then is the printer asked before printing
};

// Whether "lpstat -d -a" output names a default printer that accepts jobs.
bool DefaultPrinterAccepts(std::string_view lpstatOutput);

// Asks lpstat whether the default printer accepts jobs.
bool PrinterAcceptsJobs();

// Without the shell role the printer always counts as ready; with it, only a
// printer that takes jobs.
bool PrinterReady(bool runningAsShell);

// The command that sends the file at `path` as plain text.
ShellCommand PrintCommandFor(const std::string& command, const std::string& path);

// One print job, run while the caller holds the print mutex: the file goes out
// as it is, without page formatting; an empty file sends nothing. A print
// command that fails with error output has it passed to the tones' owner.
void PrintOneFile(const PrintSetup& setup, const std::string& path, PrintTones& tones);

// Starts a thread that waits for `printSem` (wait(-1), release()) and prints
// the file at `path`. The thread holds its own copy of everything but the
// mutex and the tones. False when no thread could be started.
template <class Mutex>
bool StartPrintThread(Mutex& printSem, const PrintSetup& setup, const std::string& path,
                      PrintTones& tones) {
  try {
    std::thread([&printSem, &tones, setup, path] {
      printSem.wait(-1);
      PrintOneFile(setup, path, tones);
      printSem.release();
    }).detach();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace qx
