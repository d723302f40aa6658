#include "archiver/archiver_entry_check.h"

#include <optional>

#include "archiver/archiver_program_check.h"
#include "frame/messages.h"
#include "launch/program_check.h"

namespace qx {

namespace {

constexpr std::int32_t kMaxSensibleNamePos = 50;

// What to say about one command's program, by CheckProgram's status. A
// failed type query names the command and adds the system's error text.
struct ProgramWarnings {
  const char* notFound;
  const char* typeFailed;
  const char* notRunnable;
  const char* none;
};

constexpr ProgramWarnings kList{"List exe not found!\r", "list", "Bad list exe!\r",
                                "No list exe given!\r"};
constexpr ProgramWarnings kCreate{"Create exe not found\r", "create", "Bad create exe\r",
                                  "No create exe given\r"};
constexpr ProgramWarnings kExtract{"Extract exe not found!\r", "extract", "Bad extract exe!\r",
                                   "No extract exe given!\r"};

std::string ProgramWarning(const std::optional<std::string>& command,
                           const ProgramWarnings& says) {
  const ProgramCheck check = CheckProgram(ArchiverProgramText(command.value_or(std::string())));
  switch (check.status) {
    case kProgramNotFound: return says.notFound;
    case kProgramTypeFailed:
      return std::string("The program-type query bombed checking ") + says.typeFailed +
             " exe: " + TypeQueryError(check) + "\r";
    case kProgramNotRunnable: return says.notRunnable;
    case kNoCommand: return says.none;
    default: return "";
  }
}

bool NoneOrEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }

}  // namespace

std::string ArchiverEntryWarnings(const ArcType& type) {
  std::string warnings;
  if (NoneOrEmpty(type.startList)) warnings += "Start list empty!\r";
  if (NoneOrEmpty(type.endList)) warnings += "End list empty.\r";
  if (type.namePos < 0 || type.namePos > kMaxSensibleNamePos)
    warnings += "Name field probably bogus.\r";
  warnings += ProgramWarning(type.listCmd, kList);
  warnings += ProgramWarning(type.addCmd, kCreate);
  warnings += ProgramWarning(type.extractCmd, kExtract);
  return warnings;
}

bool CheckArchiverEntry(Desktop& desktop, WindowId owner, const ArcType& type) {
  const std::string warnings = ArchiverEntryWarnings(type);
  if (warnings.empty()) return false;
  ShowMessage(desktop, {Buttons::Enter, Icon::Information}, owner,
              "Warnings:\r\r%s\rNote that only List, Create and Extract commands were checked.",
              warnings.c_str());
  return true;
}

}  // namespace qx
