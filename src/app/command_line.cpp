/*
 * Turns the words after the program name into a CommandLine. A first word matching an entry in
 * kForms selects a batch action, whose options, argument count and empty names are checked. A
 * leading "--" or "--unlock", or any first word that is not an option, selects the window form,
 * where the words are paths. Every problem comes back as Action::Wrong, carrying a message and
 * nothing else.
 */
#include "app/command_line.h"

#include <cstddef>
#include <limits>
#include <string_view>

namespace qx {

namespace {

using Action = CommandLine::Action;

// Stands for no upper bound on the argument count.
constexpr std::size_t kAny = std::numeric_limits<std::size_t>::max();

// A first argument that names a batch entry point (or --help, --version), the
// number of arguments it takes and how they are written.
struct Form {
  // Must equal the first word exactly.
  std::string_view option;
  Action action;
  // Least and most count plain arguments only; options and the value of -d are not counted.
  std::size_t least;
  std::size_t most;
  std::string_view usage;
};

// Looked up by exact match of the first word. The options each form takes are decided in
// TakeOption, not here.
constexpr Form kForms[] = {
    {"--help", Action::Help, 0, 0, "qx --help"},
    {"--version", Action::Version, 0, 0, "qx --version"},
    {"--list", Action::List, 1, 1, "qx --list [--null | --json] ARCHIVE"},
    {"--detect", Action::Detect, 1, 1, "qx --detect FILE"},
    {"--extract", Action::Extract, 1, kAny, "qx --extract ARCHIVE [MEMBER...] [-d DIR]"},
    {"--test", Action::Test, 1, 1, "qx --test ARCHIVE"},
    {"--add", Action::Add, 2, kAny, "qx --add ARCHIVE FILE..."},
    {"--convert", Action::Convert, 2, 2, "qx --convert [--keep] ARCHIVE TYPE"},
};

// A lone "-" is not an option, so it is taken as an argument.
bool IsOption(std::string_view word) { return word.size() > 1 && word.front() == '-'; }

CommandLine Wrong(std::string problem) {
  CommandLine line;
  line.action = Action::Wrong;
  line.problem = std::move(problem);
  return line;
}

// Inner quotes are not escaped.
std::string Quoted(std::string_view word) { return "\"" + std::string(word) + "\""; }

// Takes the option at `at` (and its value) into `line`; false, with the
// problem set, for one the form does not know or one without its value.
bool TakeOption(const Form& form, const std::vector<std::string>& words, std::size_t& at,
                CommandLine& line) {
  const std::string& word = words[at];
  const bool format = word == "--null" || word == "--json";
  if (form.action == Action::List && format) {
    // A second format word is refused even when it repeats the first: "--null --null" fails.
    if (line.listFormat != ListFormat::Lines) {
      line.problem = "--null and --json exclude each other";
      return false;
    }
    line.listFormat = word == "--null" ? ListFormat::Null : ListFormat::Json;
    return true;
  }
  if (form.action == Action::Extract && word == "-d") {
    // Refused when -d is the last word, when its value is empty, or when a directory is already
    // set.
    if (at + 1 == words.size() || words[at + 1].empty() || !line.directory.empty()) {
      line.problem = "-d takes one directory, once";
      return false;
    }
    // Advancing `at` past the value keeps the caller's loop from reading the directory again as an
    // argument.
    line.directory = words[++at];
    return true;
  }
  // --keep may be repeated without harm.
  if (form.action == Action::Convert && word == "--keep") {
    line.keepOld = true;
    return true;
  }
  // An option that belongs to another form also ends up here, for example --keep after --list.
  line.problem = "unknown option " + Quoted(word) + " for " + std::string(form.option);
  return false;
}

// Word 0 is the form's own option, so reading starts at 1. Options and arguments may be
// interleaved: "--extract a.zip -d out m" gives the arguments a.zip and m and the directory out.
// After "--", every word is an argument, even a second "--".
CommandLine ReadForm(const Form& form, const std::vector<std::string>& words) {
  CommandLine line;
  line.action = form.action;
  bool optionsEnded = false;
  for (std::size_t at = 1; at < words.size(); ++at) {
    if (!optionsEnded && words[at] == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && IsOption(words[at])) {
      if (!TakeOption(form, words, at, line)) return Wrong(line.problem);
    } else {
      line.arguments.push_back(words[at]);
    }
  }
  const std::size_t given = line.arguments.size();
  // For example, --convert with three arguments fails because its most is 2.
  if (given < form.least || given > form.most)
    return Wrong("wrong number of arguments; the form is: " + std::string(form.usage));
  // An empty name would name nothing, or the current directory.
  if (form.least > 0 && line.arguments.front().empty())
    return Wrong(std::string(form.option) + " needs a name that is not empty");
  // --convert takes exactly two arguments, so back() is TYPE.
  if (form.action == Action::Convert && line.arguments.back().empty())
    return Wrong("--convert needs the name of an archiver");
  return line;
}

}  // namespace

// The list is taken to start after the program name. An empty list gives a default CommandLine.
CommandLine ReadCommandLine(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return {};
  const std::string& first = arguments[0];
  CommandLine windows;
  // Only as the first word does "--" hand every later word over as a path, "--help" included.
  if (first == "--") {
    windows.arguments.assign(arguments.begin() + 1, arguments.end());
    return windows;
  }
  // Later words are paths here too, so an option written after --unlock is taken as a name.
  if (first == "--unlock") {
    windows.arguments.assign(arguments.begin() + 1, arguments.end());
    windows.unlock = true;
    return windows;
  }
  for (const Form& form : kForms)
    if (first == form.option) return ReadForm(form, arguments);
  // Any other first word that starts with '-' and has more than one character is refused.
  // Otherwise every word, the first included, is a path.
  if (IsOption(first)) return Wrong("unknown option " + Quoted(first));
  windows.arguments = arguments;
  return windows;
}

// Returns a string literal, so the caller owns nothing and must not free it.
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
         "\n"
         "Archive work without a window, through the commands of ARCHIVER.BB2 (a \"--\"\n"
         "among the arguments ends the options, for names that start with \"-\"):\n"
         "  qx --list ARCHIVE      print the members of ARCHIVE as the contents window\n"
         "                         shows them, one a line; the archiver's name goes to\n"
         "                         standard error\n"
         "  qx --list --null ARCHIVE\n"
         "                         one record per member, ended by a NUL byte: SIZE,\n"
         "                         PACKED, DATE, EXACT and NAME, separated by tabs; NAME\n"
         "                         is last and holds the member's name byte for byte;\n"
         "                         EXACT is \"exact\", or \"inexact\" where the archiver's\n"
         "                         list does not carry the name faithfully; PACKED is\n"
         "                         empty where the archiver lists no packed size\n"
         "  qx --list --json ARCHIVE\n"
         "                         one JSON object per member, one a line, with \"name\",\n"
         "                         \"exact\" (true or false), \"size\", \"packed\" (left out\n"
         "                         where not listed) and \"date\", as strings from the\n"
         "                         archiver's list; a byte 0xXX of a name that is not\n"
         "                         UTF-8 is written \"\\udcXX\" (Python reads the names back\n"
         "                         with .encode('utf-8', 'surrogateescape'))\n"
         "  qx --detect FILE       print the archiver that recognises FILE\n"
         "  qx --extract ARCHIVE [MEMBER...] [-d DIR]\n"
         "                         extract the MEMBERs (a folder with what is in it;\n"
         "                         every member when none is named) into DIR (made when\n"
         "                         missing; default: the current directory), with their\n"
         "                         folders; files already there are not written over\n"
         "  qx --test ARCHIVE      test ARCHIVE with its archiver\n"
         "  qx --add ARCHIVE FILE...\n"
         "                         add each FILE (a directory with its tree) under its\n"
         "                         own name; a missing ARCHIVE is made by the archiver\n"
         "                         whose extension its name has\n"
         "  qx --convert [--keep] ARCHIVE TYPE\n"
         "                         convert ARCHIVE into an archive of the archiver named\n"
         "                         TYPE (as \"qx --detect\" names them: ZIP, 7Z, TAR.XZ,\n"
         "                         ...) beside it, named with TYPE's extension; the old\n"
         "                         archive is erased after a success unless --keep\n"
         "  qx --version           print the version\n"
         "  qx --help              print this text\n"
         "\n"
         "Exit status: 0 success; 1 the archive work failed (a missing or damaged\n"
         "archive, a member not found, an archiver that ended with an error, which it\n"
         "explains on standard error); 2 a wrong command line, an unknown archiver\n"
         "name, or no readable ARCHIVER.BB2. Windows: 0, or 1 when they cannot open.\n";
}

}  // namespace qx
