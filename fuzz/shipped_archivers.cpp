/*
 * Loads the archiver list once per process, from a scratch copy of the shipped file or of the file
 * QX_FUZZ_ARCHIVERS names, so a save made while listing never touches the source. ParseInTwoPieces
 * feeds the parser two halves, so a cut in the middle of a line gets exercised too.
 */
#include "shipped_archivers.h"

#include <cstdlib>
#include <filesystem>

#include "archiver/archiver_file.h"
#include "archiver/listing_parser.h"
#include "fuzz_support.h"

namespace qx::fuzz {

ArcTypeList& ShippedArchivers() {
  static ArcTypeList list = [] {
    const char* named = std::getenv("QX_FUZZ_ARCHIVERS");
    const std::string copy = ScratchDirectory() + "/shipped.BB2";
    std::error_code ec;
    // The error code is ignored; the load below simply reads whatever is at the copy's path.
    std::filesystem::copy_file(named ? named : QX_SHIPPED_ARCHIVERS, copy,
                               std::filesystem::copy_options::overwrite_existing, ec);
    ArcTypeList loaded;
    SilentDesktop desktop;
    LoadArchivers(loaded, desktop, copy);
    return loaded;
  }();
  return list;
}

std::size_t ParseInTwoPieces(const ArcType& type, std::string_view output) {
  ListingParser parser(type);
  // For an odd size the second piece is the longer one: 5 bytes split into 2 and 3.
  parser.feed(output.substr(0, output.size() / 2));
  parser.feed(output.substr(output.size() / 2));
  parser.finish();
  std::size_t total = 0;
  // Summing the sizes gives the caller a result that depends on every entry.
  for (const ArcEntry entry : parser.takeEntries()) total += entry.line.size() + entry.name.size();
  return total;
}

}  // namespace qx::fuzz
