#include "archiver/archiver_program_check.h"

#include <optional>

#include "frame/messages.h"
#include "frame/text_helpers.h"
#include "launch/program_check.h"
#include "platform/program_type.h"

namespace qx {

bool ConfirmArchiverProgram(const std::string& listCommand, Desktop& desktop, WindowId owner,
                            const std::string& directory) {
  const std::optional<std::string> program = FindProgram(FirstWord(listCommand), directory);
  if (!program || QueryProgramType(*program) != ProgramType::DosProgram) return true;
  return ShowMessage(desktop, {Buttons::YesNo, Icon::None}, owner,
                     "Are you sure you want to run that DOS archiver \"%s\"?\r\rIt won't work...",
                     listCommand.c_str()) == Answer::Yes;
}

}  // namespace qx
