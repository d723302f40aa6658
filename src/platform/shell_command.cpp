/*
 * Builds the command by appending to one string: user text is copied unchanged, outside text goes
 * in single quotes, and the add methods put a blank only between non-empty pieces.
 */
#include "platform/shell_command.h"

namespace qx {

ShellCommand ShellCommand::FromUser(std::string_view text) {
  return ShellCommand().appendUserText(text);
}

ShellCommand ShellCommand::Program(std::string_view path) {
  return ShellCommand().appendQuoted(path);
}

ShellCommand& ShellCommand::addUserText(std::string_view text) {
  if (text.empty()) return *this;
  if (!text_.empty()) text_ += ' ';
  return appendUserText(text);
}

ShellCommand& ShellCommand::addWord(std::string_view outside) {
  if (!text_.empty()) text_ += ' ';
  return appendQuoted(outside);
}

ShellCommand& ShellCommand::appendUserText(std::string_view text) {
  text_ += text;
  return *this;
}

// Single quotes keep every byte as it is; a ' itself is written as '\''.
ShellCommand& ShellCommand::appendQuoted(std::string_view outside) {
  text_ += '\'';
  for (const char c : outside) {
    // For the name it's the word becomes 'it'\''s': the quote closes, an escaped quote follows,
    // and a new quote opens.
    if (c == '\'')
      text_ += "'\\''";
    else
      text_ += c;
  }
  text_ += '\'';
  return *this;
}

}  // namespace qx
