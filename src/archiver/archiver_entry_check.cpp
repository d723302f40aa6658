/*
 * Builds and shows the warning text for one archiver entry. It warns about missing start or end
 * list lines, a name position outside 0 to 50, and problems CheckProgram reports with the programs
 * of the list, create and extract commands. ArchiverEntryWarnings joins the pieces in that order,
 * each ending in a newline. CheckArchiverEntry shows them only when there are any.
 */
#include "archiver/archiver_entry_check.h"

#include <optional>

#include "archiver/archiver_program_check.h"
#include "frame/message_catalogue.h"
#include "launch/program_check.h"

namespace qx {

namespace {

// A name position above this, or below 0, draws a warning, but the entry is still accepted.
constexpr std::int32_t kMaxSensibleNamePos = 50;

// What to say about one command's program, by CheckProgram's status. A
// failed type query names the command and adds the system's error text.
struct ProgramWarnings {
  // Each member is the whole warning for one status, except typeFailed, which is only the
  // command's name spliced into a longer sentence.
  const char* notFound;
  const char* typeFailed;
  const char* notRunnable;
  const char* none;
};

// One set of texts per checked command; the create texts carry no exclamation marks.
constexpr ProgramWarnings kList{"List exe not found!\n", "list", "Bad list exe!\n",
                                "No list exe given!\n"};
constexpr ProgramWarnings kCreate{"Create exe not found\n", "create", "Bad create exe\n",
                                  "No create exe given\n"};
constexpr ProgramWarnings kExtract{"Extract exe not found!\n", "extract", "Bad extract exe!\n",
                                   "No extract exe given!\n"};

std::string ProgramWarning(const std::optional<std::string>& command,
                           const ProgramWarnings& says) {
  // A command that is none is checked as empty text.
  const ProgramCheck check = CheckProgram(ArchiverProgramText(command.value_or(std::string())));
  switch (check.status) {
    case kProgramNotFound: return says.notFound;
    // This warning adds the system's reason from TypeQueryError after the command's name.
    case kProgramTypeFailed:
      return std::string("The program-type query bombed checking ") + says.typeFailed +
             " exe: " + TypeQueryError(check) + "\n";
    case kProgramNotRunnable: return says.notRunnable;
    case kNoCommand: return says.none;
    // Any other status, such as a program found and runnable, adds nothing.
    default: return "";
  }
}

bool NoneOrEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }

}  // namespace

std::string ArchiverEntryWarnings(const ArcType& type) {
  std::string warnings;
  if (NoneOrEmpty(type.startList)) warnings += "Start list empty!\n";
  if (NoneOrEmpty(type.endList)) warnings += "End list empty.\n";
  // A position of 50 passes and 51 warns; negative positions, such as -1, also warn.
  if (type.namePos < 0 || type.namePos > kMaxSensibleNamePos)
    warnings += "Name field probably bogus.\n";
  warnings += ProgramWarning(type.listCmd, kList);
  warnings += ProgramWarning(type.addCmd, kCreate);
  warnings += ProgramWarning(type.extractCmd, kExtract);
  return warnings;
}

// Returns false without showing anything when every test passes.
bool CheckArchiverEntry(Desktop& desktop, WindowId owner, const ArcType& type) {
  const std::string warnings = ArchiverEntryWarnings(type);
  if (warnings.empty()) return false;
  Tell(desktop, owner, msg::kEntryWarnings, warnings);
  return true;
}

}  // namespace qx
