#pragma once
// The order of the master window's lists: by text, letters compared without
// regard to case (ties by the bytes), ascending or descending.
#include <string>
#include <string_view>
#include <vector>

namespace qx {

// True when `a` sorts before `b` in ascending order.
bool ListsBefore(std::string_view a, std::string_view b);

void SortListTexts(std::vector<std::string>& texts, bool descending);
void SortListTexts(std::vector<std::string>::iterator first,
                   std::vector<std::string>::iterator last, bool descending);

}  // namespace qx
