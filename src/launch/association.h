#pragma once
// File associations: a filename mask tied to a program and its launch
// options, kept in QXASSOC.QX2.
#include <mutex>
#include <string>
#include <vector>

#include "frame/process_mutex.h"
#include "launch/launch_flags.h"
#include "platform/desktop.h"

namespace qx {

struct Association {
  std::string mask;     // one filename mask, matched against the name without directory
  std::string program;  // command; "%*" stands for the file, "%!" for its folder
  LaunchFlags launch;

  bool operator==(const Association&) const = default;
};

// The process-wide list; order decides which of several fitting masks wins.
// `lock` guards every reading and change of `list`; `fileLock` guards saving.
struct AssociationList {
  std::vector<Association> list;
  std::recursive_mutex lock;
  ProcessMutex fileLock;
};

AssociationList& TheAssociations();

inline constexpr const char* kAssociationFileName = "QXASSOC.QX2";

// Where QXASSOC.QX2 is: found by LocateFile; else in the first directory of
// DPATH; else in $XDG_CONFIG_HOME/qx, which is created.
std::string AssociationFileLocation();

// The defaults used when no QXASSOC.QX2 exists.
std::vector<Association> DefaultAssociations();

// Replaces the list by the file's records (the defaults when there is no
// file). -1 when the file cannot be opened or is cut short (the user is told
// the file is damaged; the complete records before the cut stay).
int LoadAssociations(Desktop& desktop);

// Writes the list to a temporary file renamed over the file; with no
// associations the file is deleted. -1 when it cannot be written or deleted.
int SaveAssociations();

// Whether `field` can be written as one line of the file and read back the
// same: no line feed or carriage return in it.
bool FitsOneLine(const std::string& field);

// The records of the file's text, and whether it ended inside a record.
struct ParsedAssociations {
  std::vector<Association> list;
  bool cutShort = false;
};
ParsedAssociations ParseAssociations(const std::string& text);
std::string FormatAssociations(const std::vector<Association>& list);

}  // namespace qx
