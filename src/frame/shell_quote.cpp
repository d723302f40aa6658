/*
 * Wraps text in single quotes for /bin/sh: it's becomes 'it'\''s'.
 */
#include "frame/shell_quote.h"

namespace qx {

std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  quoted += '\'';
  return quoted;
}

}  // namespace qx
