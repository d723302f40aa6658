/*
 * Builds the rows of Select Archiver from the list in list order. Each row points into
 * `list.entries`, so the list must outlive the rows and stay unchanged while they are used.
 */
#include "archiver/archiver_selection.h"

#include <set>

#include "archiver/archiver_fields.h"
#include "frame/utf8_text.h"

namespace qx {

namespace {

constexpr std::size_t kUnusableIdChars = 12;

bool Present(const std::optional<std::string>& text) { return text && !text->empty(); }

// An unusable id is cut to whole characters so that the marker still fits.
std::string RowText(const ArcType& type, SelectUse use) {
  if (use == SelectUse::AnyEntry) return type.id.empty() ? "?" : type.id;
  if (UsableForCreating(type)) return type.id;
  if (type.id.empty()) return "<Unknown/Unusable>";
  return std::string(CutWholeCharacters(type.id, kUnusableIdChars)) + " <Unusable>";
}

}  // namespace

bool UsableForCreating(const ArcType& type) {
  return !type.id.empty() && Present(type.extractCmd) && Present(type.addCmd);
}

std::vector<ArchiverRow> SelectArchiverRows(const ArcTypeList& list, SelectUse use, bool useAny) {
  const bool oneRowPerSignature = use == SelectUse::Creating && !useAny;
  std::set<std::string> signaturesSeen;
  std::vector<ArchiverRow> rows;
  for (const ArcType& type : list.entries) {
    // A set insert fails on a repeated signature, so the first entry in list order keeps the row,
    // even an unusable one.
    if (oneRowPerSignature && !signaturesSeen.insert(type.signature).second) continue;
    rows.push_back({&type, RowText(type, use)});
  }
  return rows;
}

}  // namespace qx
