#pragma once
// Convert: the archive becomes an archive of another archiver through a
// POSIX sh script in a private directory of the user. The script extracts
// every member into a fresh directory, stores them in the new archive, on
// success erases the old archive, and then removes the directory and itself.
// Script and directory take the first number that no other conversion, of
// this process or another, holds; the script stays locked while it runs.
#include <memory>
#include <string>

#include "archiver/arc_entry.h"
#include "archiver/arc_type.h"
#include "contents/archiver_chooser.h"
#include "contents/archiver_job.h"
#include "frame/settings.h"
#include "platform/desktop.h"

namespace qx {

// The number of the last conversion of this process; 0 before the first.
long& ConversionNumber();

// The names a conversion derives from the archive's path.
struct ConversionNames {
  std::string directoryPart;  // up to and including the last "/"; empty without one
  // The rest without its extension: cut at its last ".", and a ".tar" left
  // before that goes too ("x.tar.gz" is "x"), so the new name replaces the
  // whole extension.
  std::string baseName;
  // The new archiver's, without the period; a compressed tar's is "tar." and
  // its own ("tar.gz").
  std::string extension;
  // The new archive: directory part, base name and the new extension (none
  // when the archiver has none), so that what the error branch erases is
  // exactly what the archiver made, whether or not it adds an extension itself.
  std::string newArchive;
};
ConversionNames NamesForConversion(const std::string& archivePath, const ArcType& target);

// The conversion directory "CV<n>.$" and the script "AT$$<n>.sh" in `jobDirectory`.
struct ConversionFiles {
  std::string directory;
  std::string script;
};
ConversionFiles FilesForConversion(const std::string& jobDirectory, long n);

// How a conversion goes.
struct ConversionWay {
  // Extract with folders and let the new archiver store the tree; without,
  // every member is extracted under its file name alone.
  bool keepFolders = false;
  bool keepOld = false;  // the old archive stays after a conversion that succeeded
};

// Folders are kept when both archivers can hold them: the old one extracts
// with folders and the new one has a command that extracts with folders,
// which only an archiver that stores folders has.
bool ConversionKeepsFolders(const ArcType& source, const ArcType& target);

// The script converting `archivePath` (listed by `source`) with `target`.
std::string ConversionScript(const ConversionFiles& files, const std::string& archivePath,
                             const ArcType& source, const ArcType& target,
                             const ConversionWay& way);

// What Convert leaves to its window.
struct ConversionStart {
  bool closeWindow = false;          // the archive is about to go away
  std::unique_ptr<ArchiverJob> job;  // the running script, when it started
  std::string newArchive;
};

// The Convert command of the contents window on `archivePath`, listed by
// `source` as `entries`.
ConversionStart ConvertArchive(Desktop& desktop, ArchiverChooser& chooser, WindowId owner,
                               const std::string& archivePath, const ArcType& source,
                               const ArcEntryList& entries, const ArcTypeList& list,
                               const Settings& settings);

}  // namespace qx
