#include "archiver/archiver_program_check.h"

#include <optional>

#include "frame/file_search.h"
#include "frame/text_helpers.h"
#include "platform/program_type.h"

namespace qx {

bool ConfirmArchiverProgram(const std::string& listCommand, Desktop& desktop) {
  const std::optional<std::string> program = LocateFile(FirstWord(listCommand));
  if (!program || QueryProgramType(*program) != ProgramType::DosProgram) return true;
  const std::string question = "Are you sure you want to run that DOS archiver \"" +
                               listCommand + "\"?\r\rIt won't work...";
  return desktop.messageBox(kDesktopWindow, question, Buttons::YesNo, Icon::None) ==
         Answer::Yes;
}

}  // namespace qx
