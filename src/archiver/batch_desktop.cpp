/*
 * Answers message boxes with no user: the text goes to standard error, and each button set gets a
 * fixed answer.
 */
#include "archiver/batch_desktop.h"

#include <cstdio>

namespace qx {

Answer BatchDesktop::messageBox(WindowId, const std::string& text, Buttons buttons, Icon) {
  // A question shows the answer given in the user's place.
  std::fprintf(stderr, "qx: %s%s\n", text.c_str(), buttons == Buttons::YesNo ? " [No]" : "");
  switch (buttons) {
    case Buttons::YesNo:
      return Answer::No;
    case Buttons::Ok:
      return Answer::Ok;
    case Buttons::Enter:
      return Answer::Enter;
    // Where skipping is offered, the batch answers Abort and does not go on.
    case Buttons::SkipAbort:
    case Buttons::RetrySkipAbort:
      return Answer::Abort;
    case Buttons::OverwriteReload:
      return Answer::Cancel;
    default:
      return Answer::Cancel;
  }
}

}  // namespace qx
