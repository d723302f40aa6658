#include "contents/hard_links.h"

#include <string_view>
#include <unordered_set>

namespace qx {

namespace {

constexpr std::string_view kLinkTo = " link to ";

}  // namespace

std::vector<std::string> HardLinkPartners(const ArcEntryList& entries,
                                          const std::vector<std::size_t>& marked) {
  std::unordered_set<std::string_view> wanted;
  for (std::size_t index : marked) wanted.insert(entries[index].name);
  std::unordered_set<std::string_view> seen;
  std::vector<std::string> partners;
  for (const ArcEntry e : entries) {
    if (e.exact) continue;
    // The name and its target are parted by one of the " link to " in the
    // text; the one whose target is a marked member tells the partner.
    for (std::size_t at = e.name.find(kLinkTo); at != std::string_view::npos;
         at = e.name.find(kLinkTo, at + 1)) {
      const std::string_view partner = e.name.substr(0, at);
      if (wanted.contains(e.name.substr(at + kLinkTo.size())) && !wanted.contains(partner) &&
          seen.insert(partner).second)
        partners.emplace_back(partner);
    }
  }
  return partners;
}

}  // namespace qx
