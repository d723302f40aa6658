#pragma once
// A command line for /bin/sh built from two kinds of text that never mix:
// the user's own command text (a setting, an ARCHIVER.BB2 command, an
// association's program, arguments or a command typed into a dialog), which
// stays shell text, and outside text (file and member names, paths), which
// always enters as one quoted word, so that no name can change what the
// command does.
//
// The command processor ($COMSPEC, else /bin/sh) and the user's shell
// ($OS2_SHELL, else $SHELL, else /bin/sh) name a program file, not a command
// text: where one of them enters a command line it does so as one quoted word
// (ShellCommand::Program), so a path with a blank in it still names that file.
#include <cstddef>
#include <string>
#include <string_view>

namespace qx {

class ShellCommand {
 public:
  ShellCommand() = default;

  // A command that starts with the user's command text.
  static ShellCommand FromUser(std::string_view text);
  // A command that starts with the program file `path` as one quoted word.
  static ShellCommand Program(std::string_view path);

  // A blank and the user's text; nothing when the text is empty.
  ShellCommand& addUserText(std::string_view text);
  // A blank (unless the command is still empty) and `outside` as one quoted word.
  ShellCommand& addWord(std::string_view outside);

  // The user's text as it is, without a blank before it.
  ShellCommand& appendUserText(std::string_view text);
  // `outside` as one quoted word, without a blank before it.
  ShellCommand& appendQuoted(std::string_view outside);

  const std::string& text() const { return text_; }
  std::size_t size() const { return text_.size(); }
  bool empty() const { return text_.empty(); }
  bool operator==(const ShellCommand&) const = default;

 private:
  std::string text_;
};

}  // namespace qx
