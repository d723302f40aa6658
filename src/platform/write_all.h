#pragma once
// Writing a whole buffer to a file descriptor.
#include <string_view>

namespace qx {

// Writes all of `data`, going on after short writes and interruptions; false
// when the descriptor refuses.
bool WriteAll(int fd, std::string_view data);

}  // namespace qx
