/*
 * Matches file names against wildcard masks by walking the name and the mask together once, left
 * to right, with no backtracking. It also applies ";"-separated lists of masks in which a "/"
 * prefix marks an exclusion. MaskWalk keeps two byte offsets and a mismatch flag. MatchMask and
 * MatchLinuxNameMask differ only in whether "\" counts as a separator. ListMatching splits the
 * list once, then tests each directory entry's name against the masks.
 */
#include "frame/mask_match.h"

#include <system_error>

#include "frame/case_fold.h"

namespace qx {

namespace {

// Walks `name` and `mask` together; see MatchMask.
class MaskWalk {
 public:
  MaskWalk(std::string_view name, std::string_view mask, bool backslashIsSlash)
      : name_(name), mask_(mask), backslashIsSlash_(backslashIsSlash) {}

  bool Run() {
    // Each step advances at least one offset or sets mismatch_, so the loop always ends. It stops
    // as soon as either text runs out.
    while (n_ < name_.size() && m_ < mask_.size() && !mismatch_) {
      const char32_t mc = MaskChar().code;
      if (mc == '?') {
        QuestionMark();
      } else if (mc == '*') {
        if (Star()) return true;
      } else {
        Literal();
      }
    }
    // A leftover star still matches. "a.txt" against "a.txt*" ends with m_ on the star and n_ at
    // the end, so it is true. "a" against "a?" ends on the "?", so it is false.
    return !mismatch_ && (m_ == mask_.size() || mask_[m_] == '*') && n_ == name_.size();
  }

 private:
  Utf8Char NameChar() const { return DecodeUtf8(name_, n_); }
  Utf8Char MaskChar() const { return DecodeUtf8(mask_, m_); }

  // At a stop character the "?" is consumed on the mask side only. So "a?.txt" fits "a.txt": the
  // "?" takes nothing at the dot, and the literal dot then matches.
  void QuestionMark() {
    m_ += 1;
    const Utf8Char c = NameChar();
    if (!IsStop(c.code)) n_ += c.length;
  }

  // True when the mask ends in the star, which then takes the rest of the name.
  bool Star() {
    while (m_ < mask_.size() && (mask_[m_] == '*' || mask_[m_] == '?')) ++m_;
    // Any run of "*" and "?" after the star was skipped as one star. So "*?" acts like "*", and a
    // mask ending in such a run takes the whole rest of the name.
    if (m_ == mask_.size()) return true;
    const char32_t next = MaskChar().code;
    // Name characters are taken up to the first one whose code equals the next mask character
    // exactly, without case folding here, or up to a stop character. For "readme.txt" against
    // "*.txt" it stops at the dot.
    while (n_ < name_.size()) {
      const Utf8Char c = NameChar();
      if (c.code == next || IsStop(c.code)) break;
      n_ += c.length;
    }
    // When the name has run out, the mask's dot is skipped. So "readme" against "*.*" leaves m_ on
    // the final star, and Run then returns true.
    if (n_ == name_.size() && next == '.') ++m_;
    return false;
  }

  void Literal() {
    const Utf8Char mc = MaskChar();
    const Utf8Char nc = NameChar();
    // Letters compare through NoCaseKey, so "A" fits "a". In MatchMask, "\" in either text also
    // fits "/".
    if (NoCaseKey(mc.code) != NoCaseKey(nc.code)) {
      mismatch_ = true;
      return;
    }
    m_ += mc.length;
    n_ += nc.length;
  }

  bool IsStop(char32_t code) const {
    return code == '.' || code == '/' || (backslashIsSlash_ && code == '\\');
  }

  // Key for comparisons without regard to case, with "\" counted as "/" when it is one.
  char32_t NoCaseKey(char32_t code) const {
    return backslashIsSlash_ && code == '\\' ? U'/' : FoldCase(code);
  }

  std::string_view name_;
  std::string_view mask_;
  bool backslashIsSlash_;
  // n_ and m_ are byte offsets into name_ and mask_. They stay on UTF-8 character starts because
  // each step adds a decoded length or skips a one-byte "*", "?" or ".".
  std::size_t n_ = 0;
  std::size_t m_ = 0;
  bool mismatch_ = false;
};

}  // namespace

bool MatchMask(std::string_view name, std::string_view mask) {
  return MaskWalk(name, mask, true).Run();
}

bool MatchLinuxNameMask(std::string_view name, std::string_view mask) {
  return MaskWalk(name, mask, false).Run();
}

std::vector<std::string> SplitMaskList(std::string_view list) {
  // Empty text admits every name, unlike a list of only ";", which admits none.
  if (list.empty()) return {"*"};
  std::vector<std::string> masks;
  std::size_t start = 0;
  // After a final ";", start passes list.size() and the loop ends. Masks past kMaxMasksInList are
  // dropped. "a;;b;" gives "a" and "b".
  while (start <= list.size() && masks.size() < kMaxMasksInList) {
    const std::size_t end = std::min(list.find(';', start), list.size());
    if (end > start) masks.emplace_back(list.substr(start, end - start));
    start = end + 1;
  }
  return masks;
}

bool MatchMaskList(const std::vector<std::string>& masks, std::string_view name) {
  // A lone mask is matched as written, so a single "/x" is not treated as an exclusion.
  if (masks.size() == 1) return MatchMask(name, masks.front());
  for (const std::string& mask : masks) {
    // mask.front() needs a non-empty mask, which SplitMaskList guarantees by skipping empty
    // pieces.
    const bool exclusion = mask.front() == '/';
    if (MatchMask(name, exclusion ? std::string_view(mask).substr(1) : mask))
      return !exclusion;
  }
  return false;
}

std::optional<std::vector<MaskedEntry>> ListMatching(const std::string& directory,
                                                     std::string_view list) {
  namespace fs = std::filesystem;
  const std::vector<std::string> masks = SplitMaskList(list);
  std::error_code ec;
  fs::directory_iterator it(directory, ec);
  // An unreadable directory gives nullopt, so callers can tell it apart from an empty result.
  if (ec) return std::nullopt;
  std::vector<MaskedEntry> entries;
  // increment(ec) stops the loop on a read error. The check after the loop then returns nullopt
  // and drops the entries already gathered.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (!MatchMaskList(masks, name)) continue;
    std::error_code statusError;  // an unreadable status leaves the type "none"
    // symlink_status reports on its own error code, so one entry whose status cannot be read
    // neither stops the listing nor is left out.
    entries.push_back({std::move(name), it->symlink_status(statusError).type()});
  }
  if (ec) return std::nullopt;
  return entries;
}

}  // namespace qx
