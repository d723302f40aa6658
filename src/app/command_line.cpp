#include "app/command_line.h"

namespace qx {

CommandLine ReadCommandLine(const std::vector<std::string>& arguments) {
  using Action = CommandLine::Action;
  if (arguments.empty()) return {};
  const std::string& first = arguments[0];
  if (first == "--") return {Action::Windows, {arguments.begin() + 1, arguments.end()}};
  if (first == "--help") return {Action::Help, {}};
  if (first == "--unlock") return {Action::Windows, {arguments.begin() + 1, arguments.end()}, true};
  if (arguments.size() == 1 && first == "--version") return {Action::Version, {}};
  if (arguments.size() == 2 && first == "--list") return {Action::List, {arguments[1]}};
  if (arguments.size() == 2 && first == "--detect") return {Action::Detect, {arguments[1]}};
  return {Action::Windows, arguments};
}

const char* UsageText() {
  return "Usage:\n"
         "  qx                     open the master window\n"
         "  qx PATH...             open each directory in the master window and each\n"
         "                         file as an archive; a QX that runs already is\n"
         "                         handed the paths\n"
         "  qx WINDOW              run as the desktop shell\n"
         "  qx PASSWORD [PATH...]  with a password set: the password opens the master\n"
         "                         window; without it QX starts in secure group mode\n"
         "  qx --unlock [PATH...]  the same, with the password asked on the terminal\n"
         "                         (or read from a pipe, or asked in a dialog), so that\n"
         "                         no other program can read it on the command line\n"
         "  qx -- PATH...          the same, for names that start with \"-\"\n"
         "  qx --list ARCHIVE      print the members of ARCHIVE, no window\n"
         "  qx --detect FILE       print the archiver that recognises FILE, no window\n"
         "  qx --version           print the version\n"
         "  qx --help              print this text\n";
}

}  // namespace qx
