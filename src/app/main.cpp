// Entry of the qx program. Batch runs end here; everything with windows runs in
// the window module.
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/gui_module.h"
#include "app/unlock_password.h"
#include "archiver/archiver_batch.h"
#include "archiver/batch_session.h"
#include "contents/archive_batch.h"
#include "frame/file_search.h"
#include "platform/display_check.h"
#include "platform/exit_routines.h"

int main(int argc, char* argv[]) {
  using Action = qx::CommandLine::Action;
  const qx::CommandLine command = qx::ReadCommandLine({argv + 1, argv + argc});
  // A batch listing ends its archiver's process group when it is ended itself
  // (SIGTERM, SIGINT, SIGHUP), as the windows do.
  qx::InstallExitHandlers();
  const std::vector<std::string>& args = command.arguments;
  qx::ExportShareDirectory();
  switch (command.action) {
    case Action::Help: std::fputs(qx::UsageText(), stdout); return 0;
    case Action::Version: std::puts(QX_VERSION_TEXT); return 0;
    case Action::Wrong:
      std::fprintf(stderr, "qx: %s\nTry \"qx --help\" for the forms it takes.\n",
                   command.problem.c_str());
      return qx::kBatchUsage;
    // Batch entry points for scripts: no window, no display needed.
    case Action::List: return qx::RunListBatch(args[0], command.listFormat);
    case Action::Detect: return qx::RunDetectBatch(args[0]);
    case Action::Extract:
      return qx::RunExtractBatch(args[0], {args.begin() + 1, args.end()},
                                 command.directory.empty() ? "." : command.directory);
    case Action::Test: return qx::RunTestBatch(args[0]);
    case Action::Add: return qx::RunAddBatch(args[0], {args.begin() + 1, args.end()});
    case Action::Convert: return qx::RunConvertBatch(args[0], args[1], command.keepOld);
    case Action::Windows: break;
  }
  // The arguments are copied: take them off the visible command line, where
  // a password given as the first one could be read by every local user.
  qx::WipeArguments(argc, argv);
  qx::Unlock unlock{command.unlock, {}};
  if (unlock.asked) unlock.typed = qx::ReadUnlockPassword();
  if (auto problem = qx::DisplayProblem()) {
    std::fprintf(stderr, "qx: %s\n", problem->c_str());
    return 1;
  }
  return qx::RunGuiModule(argv[0], command.arguments, unlock);
}
