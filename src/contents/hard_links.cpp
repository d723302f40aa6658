#include "contents/hard_links.h"

#include <string_view>
#include <unordered_set>

#include "archiver/listed_name.h"

namespace qx {

std::vector<std::string> HardLinkPartners(const ArcEntryList& entries,
                                          const std::vector<std::size_t>& marked) {
  std::unordered_set<std::string_view> wanted;
  for (std::size_t index : marked) wanted.insert(entries[index].name);
  std::unordered_set<std::string_view> seen;
  std::vector<std::string> partners;
  const auto add = [&](std::string_view partner) {
    if (!wanted.contains(partner) && seen.insert(partner).second) partners.emplace_back(partner);
  };
  for (std::size_t index : marked)
    if (const std::string_view target = entries[index].hardLinkTarget; !target.empty())
      add(target);
  for (const ArcEntry e : entries) {
    if (e.exact) continue;
    // The name and its target are parted by one of the " link to " in the
    // text; the one whose target is a marked member tells the partner.
    for (std::size_t at = e.name.find(kHardLinkMarker); at != std::string_view::npos;
         at = e.name.find(kHardLinkMarker, at + 1))
      if (wanted.contains(e.name.substr(at + kHardLinkMarker.size())))
        add(e.name.substr(0, at));
  }
  return partners;
}

}  // namespace qx
