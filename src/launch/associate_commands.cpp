#include "launch/associate_commands.h"

#include <strings.h>

#include "frame/messages.h"
#include "launch/program_check.h"
#include "resources/string_table.h"

namespace qx {

namespace {

constexpr MessageKind kWarning{Buttons::Enter, Icon::Warning};

void RefusalTone(Desktop& desktop) { desktop.tone(100, 100); }

void ReportProgramCheck(Desktop& desktop, WindowId owner, const std::string& program) {
  const ProgramCheck check = CheckProgram(program);
  switch (check.status) {
    case kProgramNotFound:
      ShowStringWith(desktop, kWarning, owner, IDS_PROGNOTFOUND, {program});
      break;
    case kProgramNotRunnable:
      ShowStringWith(desktop, kWarning, owner, IDS_NOTEXECUTABLE, {program});
      break;
    case kProgramTypeFailed:
      ShowStringWith(desktop, kWarning, owner, IDS_APPTYPEFAILED,
                     {program, TypeQueryError(check)});
      break;
    default: break;
  }
}

}  // namespace

std::string AssociationLine(const Association& association, std::size_t programChars) {
  return association.mask + " -=> " + association.program.substr(0, programChars);
}

AddOutcome AddAssociation(Desktop& desktop, WindowId owner, std::vector<Association>& list,
                          const Association& added) {
  if (added.mask.empty() || added.program.empty() || !FitsOneLine(added.mask) ||
      !FitsOneLine(added.program)) {
    RefusalTone(desktop);
    return AddOutcome::Refused;
  }
  ReportProgramCheck(desktop, owner, added.program);
  for (Association& existing : list) {
    if (strcasecmp(existing.mask.c_str(), added.mask.c_str()) != 0) continue;
    const Answer answer = ShowStringWith(desktop, {Buttons::YesNoCancel, Icon::None}, owner,
                                         IDS_MASKINUSE, {added.mask});
    if (answer == Answer::Yes) {
      existing = added;
      return AddOutcome::Replaced;
    }
    if (answer != Answer::No) return AddOutcome::Cancelled;
  }
  list.push_back(added);
  return AddOutcome::Appended;
}

bool DeleteAssociation(Desktop& desktop, WindowId owner, std::vector<Association>& list, int index,
                       bool confirm) {
  if (list.empty() || index < 0 || static_cast<std::size_t>(index) >= list.size()) {
    RefusalTone(desktop);
    return false;
  }
  const std::string& mask = list[static_cast<std::size_t>(index)].mask;
  if (confirm && ShowStringWith(desktop, {Buttons::YesNo, Icon::None}, owner, IDS_DELETEASSOC,
                                {mask}) != Answer::Yes)
    return false;
  list.erase(list.begin() + index);
  return true;
}

}  // namespace qx
