/*
 * Carries out the Associate dialog's list commands on a vector of associations passed in, asking
 * questions and sounding tones through the desktop. AssociationLine formats one list row.
 * AddAssociation checks the fields, checks the program and settles duplicate masks.
 * DeleteAssociation removes an entry by index after an optional question.
 */
#include "launch/associate_commands.h"

#include <strings.h>

#include "frame/message_catalogue.h"
#include "launch/program_check.h"

namespace qx {

namespace {

void RefusalTone(Desktop& desktop) { Sound(desktop, Tone::Refused); }

// Only reports a problem: the caller goes on whatever the status, and a program that is found and
// runnable falls to default and says nothing.
void ReportProgramCheck(Desktop& desktop, WindowId owner, const std::string& program) {
  const ProgramCheck check = CheckProgram(program);
  switch (check.status) {
    case kProgramNotFound:
      Tell(desktop, owner, msg::kProgramNotFound, program);
      break;
    case kProgramNotRunnable:
      Tell(desktop, owner, msg::kFileNotExecutable, program);
      break;
    case kProgramTypeFailed:
      Tell(desktop, owner, msg::kProgramTypeFailed, program, SystemError{check.error});
      break;
    default: break;
  }
}

}  // namespace

std::string AssociationLine(const Association& association, std::size_t programChars) {
  // Only the program is cut; for example, programChars 99 keeps its first 99 characters, and the
  // mask is always shown whole.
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
    // The comparison ignores ASCII case, so "*.TXT" matches "*.txt".
    if (strcasecmp(existing.mask.c_str(), added.mask.c_str()) != 0) continue;
    const Answer answer = Tell(desktop, owner, msg::kMaskInUse, added.mask);
    if (answer == Answer::Yes) {
      existing = added;
      return AddOutcome::Replaced;
    }
    // Any answer other than Yes or No ends the command; No moves on to later associations with the
    // same mask, and when every answer is No the new one is appended.
    if (answer != Answer::No) return AddOutcome::Cancelled;
  }
  list.push_back(added);
  return AddOutcome::Appended;
}

bool DeleteAssociation(Desktop& desktop, WindowId owner, std::vector<Association>& list, int index,
                       bool confirm) {
  // This also rejects the -1 that the dialog passes when no row is selected.
  if (list.empty() || index < 0 || static_cast<std::size_t>(index) >= list.size()) {
    RefusalTone(desktop);
    return false;
  }
  const std::string& mask = list[static_cast<std::size_t>(index)].mask;
  if (confirm && Tell(desktop, owner, msg::kDeleteAssociation, mask) != Answer::Yes)
    return false;
  list.erase(list.begin() + index);
  return true;
}

}  // namespace qx
