/*
 * Keeps the program groups in one process-wide GroupList and reads and writes them as a line-based
 * text file. ParseGroups and FormatGroups convert between that text and the group objects. After a
 * fixed header, each group is its title and flag lines, then each program as title, path, command
 * and flag lines, and a blank line ends the group. LoadGroups and SaveGroups move the text to and
 * from the group file, and LoadGroups falls back to an example group when no file is found. The
 * functions that change the lists hold the list's recursive mutex, which is why MoveProgram can
 * call UnlinkProgram while holding it.
 */
#include "launch/program_groups.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "frame/atomic_file.h"
#include "frame/case_fold.h"
#include "frame/file_search.h"
#include "frame/open_stream.h"
#include "launch/program_check.h"

namespace qx {

namespace {

// ParseGroups skips exactly this many lines, which matches the five newline-ended lines of
// kHeader, so the two must change together.
constexpr int kHeaderLines = 5;
constexpr const char* kHeader =
    "\n"
    " QX group list.  Format:\n"
    " line #1: Group Title   #2-4: Group Autostart, Startmin, MinOnUse  #4: Prog Title  #5: "
    "Prog Path  #6: Prog  #7-12: FS, Max, Min, Keep, Autostart  repeat #5-12 for subsequent "
    "progs, then blank line, then next group if any...\n"
    " Delete or rename groups only from QX!  No comments below here...\n"
    "\n";

using Lock = std::lock_guard<std::recursive_mutex>;

// Less, comparing case-folded characters.
bool LessNoCase(const std::string& a, const std::string& b) {
  // Case-folded code points are compared one by one. When one string runs out first, only the
  // shorter string is less, so "ab" < "ABC", and equal strings give false.
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const Utf8Char x = DecodeUtf8(a, i), y = DecodeUtf8(b, j);
    const char32_t fx = FoldCase(x.code), fy = FoldCase(y.code);
    if (fx != fy) return fx < fy;
    i += x.length;
    j += y.length;
  }
  return i == a.size() && j < b.size();
}

// The file's lines, each without its trailing CR and LF; a position can be
// taken back.
class LineReader {
 public:
  explicit LineReader(const std::string& text) : text_(text) {}

  bool atEnd() const { return pos_ >= text_.size(); }
  std::size_t position() const { return pos_; }
  void seek(std::size_t pos) { pos_ = pos; }

  // The next line; nothing at the end of the text.
  std::optional<std::string> next() {
    if (atEnd()) return std::nullopt;
    std::size_t end = text_.find('\n', pos_);
    if (end == std::string::npos) end = text_.size();
    std::string line = text_.substr(pos_, end - pos_);
    // After the last line pos_ passes the end, so atEnd becomes true even when the text has no
    // final newline.
    pos_ = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    return line;
  }
  // The next line, or empty text at the end.
  std::string field() { return next().value_or(std::string()); }
  // A flag line: a decimal number after leading blanks, any value but 0 is on.
  bool flag() { return std::strtol(field().c_str(), nullptr, 10) != 0; }

 private:
  const std::string& text_;
  std::size_t pos_ = 0;
};

bool StartsWithDigit(const std::string& line) {
  const std::size_t first = line.find_first_not_of(" \t");
  // Leading blanks and tabs are skipped; an empty or all-blank line gives false.
  return first != std::string::npos && line[first] >= '0' && line[first] <= '9';
}

std::unique_ptr<GroupProgram> ReadProgram(LineReader& in, std::string title) {
  auto program = std::make_unique<GroupProgram>();
  program->title = std::move(title);
  program->path = in.field();
  program->command = in.field();
  std::uint8_t flags = 0;
  for (int bit = 0; bit < GroupProgram::kFlagCount; ++bit)
    if (in.flag()) flags |= 1u << bit;
  program->setFlags(flags);
  return program;
}

std::unique_ptr<ProgramGroup> ReadGroup(LineReader& in, std::string title) {
  auto group = std::make_unique<ProgramGroup>();
  group->title = std::move(title);
  group->autoStart = in.flag();
  group->startMinimized = in.flag();
  // The third group flag line is optional. When the line does not start with a digit it is taken
  // for a program title and the reader rewinds, so the line is read again as the first program.
  const std::size_t mark = in.position();
  const std::string third = in.field();
  if (StartsWithDigit(third))
    group->minimizeOnUse = std::strtol(third.c_str(), nullptr, 10) != 0;
  else
    in.seek(mark);
  // Programs are read until a blank line or the end of the text.
  while (auto line = in.next()) {
    if (line->empty()) break;
    group->programs.push_back(ReadProgram(in, std::move(*line)));
  }
  return group;
}

void AppendFlags(std::string& text, std::uint8_t flags, int count) {
  // One "1" or "0" line per bit, lowest bit first, in the same order that ReadProgram and
  // ReadGroup read them.
  for (int bit = 0; bit < count; ++bit) text += (flags >> bit) & 1 ? "1\n" : "0\n";
}

std::unique_ptr<GroupProgram> Entry(const char* title, const char* command,
                                    std::uint8_t flags = 0) {
  auto program = std::make_unique<GroupProgram>();
  program->title = title;
  program->command = command;
  program->setFlags(flags);
  return program;
}

}  // namespace

// Two titles are the same when each is a case-insensitive prefix of the other.
bool SameTitle(const std::string& a, const std::string& b) {
  return StartsWithNoCase(a, b) && StartsWithNoCase(b, a);
}

std::uint8_t GroupProgram::flags() const {
  return (fullScreen ? kFullScreen : 0) | (maximized ? kMaximized : 0) |
         (minimized ? kMinimized : 0) | (keep ? kKeep : 0) | (autoStart ? kAutoStart : 0) |
         (prompt ? kPrompt : 0);
}

void GroupProgram::setFlags(std::uint8_t flags) {
  fullScreen = flags & kFullScreen;
  maximized = flags & kMaximized;
  minimized = flags & kMinimized;
  keep = flags & kKeep;
  autoStart = flags & kAutoStart;
  prompt = flags & kPrompt;
}

std::uint8_t ProgramGroup::flags() const {
  return (autoStart ? kAutoStart : 0) | (startMinimized ? kStartMinimized : 0) |
         (minimizeOnUse ? kMinimizeOnUse : 0);
}

void ProgramGroup::setFlags(std::uint8_t flags) {
  autoStart = flags & kAutoStart;
  startMinimized = flags & kStartMinimized;
  minimizeOnUse = flags & kMinimizeOnUse;
}

// The first exact match is returned when titles repeat; nullptr when none matches.
GroupProgram* ProgramGroup::find(const std::string& wanted) const {
  for (const auto& program : programs)
    if (program->title == wanted) return program.get();
  return nullptr;
}

GroupProgram* ProgramGroup::findNoCase(const std::string& wanted) const {
  for (const auto& program : programs)
    if (SameTitle(program->title, wanted)) return program.get();
  return nullptr;
}

ProgramGroup* GroupList::find(const std::string& wanted) const {
  for (const auto& group : groups)
    if (group->title == wanted) return group.get();
  return nullptr;
}

ProgramGroup* GroupList::findNoCase(const std::string& wanted) const {
  for (const auto& group : groups)
    if (SameTitle(group->title, wanted)) return group.get();
  return nullptr;
}

GroupList& TheGroups() {
  // The list is allocated once and never deleted, so it stays usable during static destruction.
  static auto* groups = new GroupList;
  return *groups;
}

std::string GroupFileLocation() { return QxFileLocation(kGroupFileName); }

Groups DefaultGroups() {
  auto example = std::make_unique<ProgramGroup>();
  example->title = "Example";
  auto& p = example->programs;
  // No shell, terminal, pager or editor: in secure group mode each would let
  // its user reach every other program (a pager runs "!command").
  p.push_back(Entry("Command Reference", "xman"));
  p.push_back(Entry("Calculator", "xcalc"));
  p.push_back(Entry("Icon Editor", "gimp"));
  p.push_back(Entry("PMSeek", "find"));
  p.push_back(Entry("FDisk", "gnome-disks"));
  p.push_back(Entry("Pulse", "top"));
  p.push_back(Entry("Clock", "xclock"));
  p.push_back(Entry("Load Monitor", "xload"));
  // zip asks for the password itself: none is written into the command.
  p.push_back(Entry("Zip w/ Password", "zip -e myfile.zip *", GroupProgram::kKeep));
  Groups groups;
  groups.push_back(std::move(example));
  return groups;
}

// Blank lines between groups are skipped, and any other line starts a new group with that line as
// its title.
Groups ParseGroups(const std::string& text) {
  LineReader in(text);
  for (int i = 0; i < kHeaderLines; ++i) in.next();
  Groups groups;
  while (auto line = in.next()) {
    if (line->empty()) continue;
    groups.push_back(ReadGroup(in, std::move(*line)));
  }
  return groups;
}

std::string FormatGroups(const Groups& groups) {
  // Every group is written with all ProgramGroup::kFlagCount flag lines, so when the file is read
  // back the third flag line always starts with a digit.
  std::string text = kHeader;
  for (const auto& group : groups) {
    text += group->title + "\n";
    AppendFlags(text, group->flags(), ProgramGroup::kFlagCount);
    for (const auto& program : group->programs) {
      text += program->title + "\n" + program->path + "\n" + program->command + "\n";
      AppendFlags(text, program->flags(), GroupProgram::kFlagCount);
    }
    text += "\n";
  }
  return text;
}

int LoadGroups() {
  GroupList& list = TheGroups();
  const std::optional<std::string> path = LocateFile(kGroupFileName);
  // When no group file is found the example groups replace the list and 0 is returned. When the
  // file cannot be opened, -1 is returned and the list is left as it was.
  if (!path) {
    Groups defaults = DefaultGroups();
    const Lock hold(list.lock);
    list.groups = std::move(defaults);
    return 0;
  }
  std::optional<Stream> in = OpenStream(*path, "r", ShareMode::DenyWrite);
  if (!in) return -1;
  const std::string text = ReadRest(*in);
  in->Close();
  // The text is parsed before the lock is taken, so the lock is held only while the list is
  // replaced.
  Groups groups = ParseGroups(text);
  const Lock hold(list.lock);
  list.groups = std::move(groups);
  return 0;
}

int SaveGroups() {
  GroupList& list = TheGroups();
  const std::string path = GroupFileLocation();
  // An empty list removes the file instead of writing it, and a file that is already missing
  // counts as success; otherwise the text is written atomically. The result is 0 on success and -1
  // on failure.
  if (list.groups.empty()) {
    const std::string target = WriteTarget(path);
    return std::remove(target.c_str()) == 0 || errno == ENOENT ? 0 : -1;
  }
  return WriteFileAtomic(path, FormatGroups(list.groups)) ? 0 : -1;
}

void AppendGroup(std::unique_ptr<ProgramGroup> group) {
  GroupList& list = TheGroups();
  const Lock hold(list.lock);
  list.groups.push_back(std::move(group));
}

std::unique_ptr<ProgramGroup> UnlinkGroup(ProgramGroup& group) {
  GroupList& list = TheGroups();
  const Lock hold(list.lock);
  // Only an empty group is unlinked. nullptr is returned when the group still has programs or is
  // not in the list, and otherwise the caller takes ownership of it.
  if (!group.programs.empty()) return nullptr;
  auto it = std::find_if(list.groups.begin(), list.groups.end(),
                         [&](const auto& g) { return g.get() == &group; });
  if (it == list.groups.end()) return nullptr;
  std::unique_ptr<ProgramGroup> unlinked = std::move(*it);
  list.groups.erase(it);
  return unlinked;
}

void AppendProgram(Desktop& desktop, WindowId owner, ProgramGroup& group, GroupProgram program) {
  // The check only reports problems; the program is appended whatever its status.
  CheckProgramVerbose(desktop, owner, program.command);
  const Lock hold(TheGroups().lock);
  group.programs.push_back(std::make_unique<GroupProgram>(std::move(program)));
}

std::unique_ptr<GroupProgram> UnlinkProgram(ProgramGroup& group, const GroupProgram& program) {
  const Lock hold(TheGroups().lock);
  auto it = std::find_if(group.programs.begin(), group.programs.end(),
                         [&](const auto& p) { return p.get() == &program; });
  if (it == group.programs.end()) return nullptr;
  std::unique_ptr<GroupProgram> unlinked = std::move(*it);
  group.programs.erase(it);
  return unlinked;
}

void CopyProgram(const GroupProgram& program, ProgramGroup& target) {
  const Lock hold(TheGroups().lock);
  // The target gets a new GroupProgram built from `program`, so source and copy are separate
  // objects.
  target.programs.push_back(std::make_unique<GroupProgram>(program));
}

void MoveProgram(ProgramGroup& source, const GroupProgram& program, ProgramGroup& target) {
  const Lock hold(TheGroups().lock);
  // When `program` is not in `source`, the target is left unchanged; the recursive mutex lets
  // UnlinkProgram take the same lock again.
  if (std::unique_ptr<GroupProgram> moved = UnlinkProgram(source, program))
    target.programs.push_back(std::move(moved));
}

void DiscardAllGroups() {
  GroupList& list = TheGroups();
  const Lock hold(list.lock);
  list.groups.clear();
}

std::vector<std::string> SortedTitles(std::vector<std::string> titles, bool descending) {
  // stable_sort keeps titles that fold to the same text in their original order, and descending
  // order swaps the arguments of LessNoCase.
  std::stable_sort(titles.begin(), titles.end(), [descending](const auto& a, const auto& b) {
    return descending ? LessNoCase(b, a) : LessNoCase(a, b);
  });
  return titles;
}

std::vector<std::string> GroupTitles() {
  GroupList& list = TheGroups();
  std::vector<std::string> titles;
  // Titles come in list order, unsorted; SortedTitles orders them.
  for (const auto& group : list.groups) titles.push_back(group->title);
  return titles;
}

std::vector<std::string> ProgramTitles(const ProgramGroup& group) {
  std::vector<std::string> titles;
  for (const auto& program : group.programs) titles.push_back(program->title);
  return titles;
}

std::string SelectionText(const std::string& listText) {
  // Text longer than kGroupTitleMax bytes is cut to that length, and shorter text comes back
  // unchanged.
  return listText.substr(0, kGroupTitleMax);
}

}  // namespace qx
