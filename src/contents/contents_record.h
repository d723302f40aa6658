#pragma once
// The state of one contents window: the archive, its listing, what is marked
// and current, and the window's private directory for extracted members.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archiver/arc_entry.h"
#include "archiver/arc_type.h"
#include "platform/desktop.h"

namespace qx {

// An archive file's size and last-write time when it was listed.
struct FileStamp {
  std::uintmax_t size = 0;
  std::int64_t modifiedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

// Nothing when the file's status cannot be read.
std::optional<FileStamp> ReadFileStamp(const std::string& path);

// Counts and indexes are size_t: an archive may hold far more members than a
// 16-bit count can.
struct ContentsRecord {
  std::string windowDir;    // private directory "<WorkDir>/Z$.<n>"
  std::string archivePath;  // absolute, so commands run elsewhere still find it
  ArcEntryList entries;     // the listing, in the archiver's order
  ArcType arcType;          // the archiver that listed it
  std::optional<std::size_t> current;  // index into entries: the single-member commands' entry
  std::optional<std::size_t> edited;   // last opened with Edit; Refresh puts it back
  std::string editedMember;            // its name, kept when the archive is listed again
  std::optional<FileStamp> editedInArchive;  // its copy's stamp when the archive held the same
  std::optional<std::size_t> fetched;  // whose copy View or Edit last put into windowDir
  std::string fileMask = "*";          // one pattern; ";" is an ordinary character here
  std::string execArguments;           // kept between uses of Exec
  std::string extractDir;              // where Extract writes
  std::vector<std::size_t> shown;      // indexes into entries, in the order the list shows them
  std::vector<std::size_t> marked;     // indexes into entries, in list order
  std::optional<FileStamp> archiveStamp;

  bool popupOpen = false;
  bool extractDirEdited = false;
  bool execExtract = false;      // Extract runs on behalf of Exec
  bool dragExtract = false;      // Extract runs for a drag: all or nothing, no terminal
  bool busy = false;             // Exec's extraction session is running
  bool filling = false;
  bool selectSuspended = false;  // Mark All / Unmark All are selecting
  bool maskEdited = false;
  bool listing = false;            // the archiver is still listing into `entries`
  bool listingIncomplete = false;  // the listing was cancelled part way

  std::size_t markedCount() const { return marked.size(); }
  std::size_t shownCount() const { return shown.size(); }
};

// The process-wide extraction directory: the start directory at first; the
// extraction-directory field and Set Extract Dir change it.
std::string& TheExtractDirectory();

}  // namespace qx
