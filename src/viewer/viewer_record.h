#pragma once
// The state of one viewer/editor window. The window itself holds its menu, its
// edit controls and its key table.
#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace qx {

// Options of opening a viewer.
enum ViewerOption : unsigned {
  kViewerEdit = 1,       // open in editing mode (unless locked)
  kViewerLocked = 2,     // viewing mode for good; function-key macros off
  kViewerMustExist = 4,  // a name that is no file is reported and nothing opens
  kViewerKeepPlace = 8,  // take the saved size but not the saved place
};

inline constexpr std::size_t kSearchTextMax = 255;
inline constexpr std::size_t kBookmarks = 10;

// What a search needs: the strings, where the next search starts, where it
// stops (-1: the end of the text) and the length found.
struct SearchRecord {
  std::string find;
  std::string replace;
  long start = 0;
  long stop = -1;
  long found = 0;
};

struct ViewerRecord {
  std::string name;        // the file shown, a full path; empty when untitled
  std::string loadedName;  // the file last chosen for Load or Import
  std::string searchText;
  std::string replaceText;
  bool wrap = true;
  bool insensitive = true;
  SearchRecord search;
  bool readOnly = true;  // viewing mode
  bool searchAndReplace = false;
  bool replaceAll = false;
  bool locked = false;
  bool keepPlace = false;
  bool changed = false;
  // A bookmark is a text position; unset ones hold nothing, so that the start
  // of the text can be marked too.
  std::array<std::optional<long>, kBookmarks> bookmarks;
};

// The frame title: "QX:  " with the name's last 44 characters, or
// "QX:  <Untitled>".
std::string ViewerTitle(const std::string& name);

}  // namespace qx
