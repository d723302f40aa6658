#pragma once
// The launcher's program groups: named, ordered lists of program entries kept
// in QXGROUP.QX2, and the operations that change them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop.h"

namespace qx {

// The limits of the Add Program and Group Editor dialogs; the file sets none.
inline constexpr std::size_t kGroupTitleMax = 31;
inline constexpr std::size_t kProgramCommandMax = 999;
inline constexpr std::size_t kProgramPathMax = 1009;

// Titles are unique ignoring case.
bool SameTitle(const std::string& a, const std::string& b);

// One program entry.
struct GroupProgram {
  // The flags byte, bit 0 first.
  static constexpr std::uint8_t kFullScreen = 1, kMaximized = 2, kMinimized = 4, kKeep = 8,
                                kAutoStart = 16, kPrompt = 32;
  static constexpr int kFlagCount = 6;

  std::string title;
  std::string path;  // working directory; empty for none
  std::string command;
  bool fullScreen = false;
  bool maximized = false;
  bool minimized = false;
  bool keep = false;  // the session stays open after the program ends
  bool autoStart = false;
  bool prompt = false;  // the command line is offered for editing before each start

  std::uint8_t flags() const;
  void setFlags(std::uint8_t flags);
  bool operator==(const GroupProgram&) const = default;
};

// One group. Entries are held by pointer so that windows may keep one.
struct ProgramGroup {
  static constexpr std::uint8_t kAutoStart = 1, kStartMinimized = 2, kMinimizeOnUse = 4;
  static constexpr int kFlagCount = 3;

  std::string title;
  WindowId window = 0;  // the open group window; never stored
  std::vector<std::unique_ptr<GroupProgram>> programs;
  bool autoStart = false;  // opened, and its autoStart entries started, when QX starts
  bool startMinimized = false;
  bool minimizeOnUse = false;  // minimised after an entry started from it

  std::uint8_t flags() const;
  void setFlags(std::uint8_t flags);
  // The first entry titled exactly `title`; none for none.
  GroupProgram* find(const std::string& title) const;
  // The first entry titled `title` ignoring case.
  GroupProgram* findNoCase(const std::string& title) const;
};

using Groups = std::vector<std::unique_ptr<ProgramGroup>>;

// The process-wide list in file order. `lock` is the critical section every
// change of the list or of an entry is made in.
struct GroupList {
  Groups groups;
  std::recursive_mutex lock;

  ProgramGroup* find(const std::string& title) const;
  ProgramGroup* findNoCase(const std::string& title) const;
};

GroupList& TheGroups();

inline constexpr const char* kGroupFileName = "QXGROUP.QX2";

// Where QXGROUP.QX2 is read and written.
std::string GroupFileLocation();

// The group "Example" used when no groups file exists.
Groups DefaultGroups();

// The groups of a file's text. Empty lines between groups are skipped; an empty
// line inside a group ends it. A group with two flag lines instead of three is
// read too: the third is taken only when it starts with a digit.
Groups ParseGroups(const std::string& text);
std::string FormatGroups(const Groups& groups);

// Replaces the list by the file's groups, or by the defaults when there is no
// file. -1, the list unchanged, when the file cannot be opened.
int LoadGroups();

// Replaces the file by the list (WriteFileAtomic); an empty list deletes the
// file, or the file a symbolic link names. -1 when nothing could be written.
int SaveGroups();

// Model changes, each inside the list's lock.
void AppendGroup(std::unique_ptr<ProgramGroup> group);
// Unlinks and returns `group`; nothing (and no change) while it has entries.
std::unique_ptr<ProgramGroup> UnlinkGroup(ProgramGroup& group);
// Checks the program (a message when it is missing or not runnable), then
// appends the entry whatever the check said.
void AppendProgram(Desktop& desktop, WindowId owner, ProgramGroup& group, GroupProgram program);
std::unique_ptr<GroupProgram> UnlinkProgram(ProgramGroup& group, const GroupProgram& program);
void CopyProgram(const GroupProgram& program, ProgramGroup& target);
void MoveProgram(ProgramGroup& source, const GroupProgram& program, ProgramGroup& target);
void DiscardAllGroups();

// Titles sorted for a list: ascending ignoring case, or descending.
std::vector<std::string> SortedTitles(std::vector<std::string> titles, bool descending);
std::vector<std::string> GroupTitles();
std::vector<std::string> ProgramTitles(const ProgramGroup& group);

// A list's selected text names an item by exact title, read as at most 31
// characters: a longer title is never found.
std::string SelectionText(const std::string& listText);

}  // namespace qx
