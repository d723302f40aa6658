#pragma once
// printf-style formatting into a string of whatever length the result needs.
#include <cstdarg>
#include <string>

namespace qx {

std::string FormatText(const char* format, va_list args);

}  // namespace qx
