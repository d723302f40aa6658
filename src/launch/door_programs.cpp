/*
 * Recognises commands whose first word starts a program from which other programs can be reached,
 * by matching that word's base name exactly against a fixed table. DoorPrograms walks every group
 * and entry in order and formats one line for each entry whose command matches.
 */
#include "launch/door_programs.h"

#include <algorithm>
#include <string_view>

#include "frame/text_helpers.h"

namespace qx {

namespace {

// By the name the program is started with; "man" runs a pager.
constexpr std::string_view kDoorNames[] = {
    // shells and interpreters with a prompt
    "sh", "bash", "dash", "zsh", "ksh", "mksh", "csh", "tcsh", "fish", "busybox", "dosbox",
    "python", "python3", "perl", "env", "su", "sudo",
    // terminal emulators
    "xterm", "uxterm", "x-terminal-emulator", "gnome-terminal", "konsole", "xfce4-terminal",
    "lxterminal", "mate-terminal", "terminator", "tilix", "alacritty", "kitty", "rxvt",
    "urxvt", "st", "qterminal",
    // pagers
    "man", "less", "more", "most", "pg", "pager",
    // editors
    "editor", "sensible-editor", "vi", "vim", "nvim", "view", "nano", "pico", "emacs", "ed",
    "joe", "jed", "mcedit", "gedit", "kate", "kwrite", "mousepad", "pluma", "xed", "leafpad",
    "featherpad",
    // file managers and what opens them
    "mc", "ranger", "nautilus", "dolphin", "thunar", "pcmanfm", "pcmanfm-qt", "caja", "nemo",
    "xdg-open", "qx",
};

// Keeps what follows the last slash, so "/usr/bin/vim" gives "vim"; a word ending in "/" gives an
// empty name, which matches nothing.
std::string BaseName(const std::string& word) {
  const std::size_t slash = word.rfind('/');
  return slash == std::string::npos ? word : word.substr(slash + 1);
}

}  // namespace

bool IsDoorCommand(const std::string& command) {
  // An empty command starts the user's shell.
  const std::size_t start = command.find_first_not_of(kBlanks);
  if (start == std::string::npos) return true;
  const std::size_t end = command.find_first_of(kBlanks, start);
  // The first word ends at the next blank or at the end of the command; for example, "  /bin/bash
  // -l" gives "bash".
  const std::string first = BaseName(command.substr(start, end - start));
  // A word starting with "$SHELL" or "${SHELL" counts whatever follows it. Table matching is exact
  // and case-sensitive, so "python3.11" and "VIM" are not found.
  if (first.rfind("$SHELL", 0) == 0 || first.rfind("${SHELL", 0) == 0) return true;
  return std::find(std::begin(kDoorNames), std::end(kDoorNames), first) != std::end(kDoorNames);
}

std::vector<std::string> DoorPrograms(const Groups& groups) {
  std::vector<std::string> found;
  for (const auto& group : groups)
    for (const auto& program : group->programs)
      if (IsDoorCommand(program->command))
        found.push_back(group->title + ": " + program->title + " (" + program->command + ")");
  return found;
}

}  // namespace qx
