/*
 * Keeps the process-wide association list and moves it to and from its file. The file is a
 * five-line header followed by six-line records: mask, program, and four number lines for full
 * screen, maximized, minimized and keep, with a blank line written after each record.
 * LoadAssociations replaces the list from the parsed text, or with the defaults when no file is
 * found. SaveAssociations formats the list under its lock, then writes the file atomically or
 * deletes it when the list is empty, under a cross-process lock waited on for up to five seconds.
 */
#include "launch/association.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "frame/atomic_file.h"
#include "frame/file_search.h"
#include "frame/message_catalogue.h"
#include "frame/open_stream.h"

namespace qx {

namespace {

constexpr int kFileLockWaitMs = 5000;
constexpr int kHeaderLines = 5;
constexpr const char* kHeader =
    "\n"
    " QX association list.  Format:\n"
    " line #1: filemask   line #2: prog to run  lines #3-6: FS, Max, Min, Keep   repeat as "
    "required for more associations\n"
    " Safe to delete, add and rename associations.  No comments below here...\n"
    "\n";

// A number line is on when it reads as a non-zero decimal number.
bool ReadsOn(const std::string& line) { return std::strtol(line.c_str(), nullptr, 10) != 0; }

// Every carriage return at the end goes: a field never ends in one, so what is
// read is written back as the same line.
void DropLineEnd(std::string& line) {
  while (!line.empty() && line.back() == '\r') line.pop_back();
}

}  // namespace

AssociationList& TheAssociations() {
  // Allocated on first use and never freed, so the list and its mutexes are never destroyed at
  // exit.
  static auto* associations = new AssociationList;
  return *associations;
}

std::string AssociationFileLocation() { return QxFileLocation(kAssociationFileName); }

std::vector<Association> DefaultAssociations() {
  return {{"*.bas", "xdg-open", {}}, {"*.txt", "xdg-open", {}}, {"*.doc", "xdg-open", {}}};
}

bool FitsOneLine(const std::string& field) { return field.find_first_of("\r\n") == std::string::npos; }

ParsedAssociations ParseAssociations(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  // The header lines are skipped whatever they hold; a file of five lines or fewer gives an empty
  // list.
  for (int i = 0; i < kHeaderLines && std::getline(in, line); ++i) {
  }
  ParsedAssociations parsed;
  while (std::getline(in, line)) {
    DropLineEnd(line);
    // Blank lines between records, like the one written after each record, are skipped, so a
    // parsed mask is never empty.
    if (line.empty()) continue;
    Association a{line, {}, {}};
    std::string numbers[4];
    bool complete = static_cast<bool>(std::getline(in, a.program));
    // Each getline runs only while the record is complete so far; a file that ends after the mask
    // or inside the numbers sets cutShort and keeps the records before it.
    for (std::string& n : numbers) complete = complete && std::getline(in, n);
    if (!complete) {
      parsed.cutShort = true;
      break;
    }
    DropLineEnd(a.program);
    // For example, number lines "1", "0", "0", "2" turn full screen and keep on; a line such as
    // "x" reads as 0, which is off.
    a.launch = {ReadsOn(numbers[0]), ReadsOn(numbers[1]), ReadsOn(numbers[2]), ReadsOn(numbers[3])};
    parsed.list.push_back(std::move(a));
  }
  return parsed;
}

std::string FormatAssociations(const std::vector<Association>& list) {
  std::string text = kHeader;
  for (const Association& a : list) {
    text += a.mask + "\n" + a.program + "\n";
    for (bool on : {a.launch.fullScreen, a.launch.maximized, a.launch.minimized, a.launch.keep})
      text += on ? "1\n" : "0\n";
    text += "\n";
  }
  return text;
}

int LoadAssociations(Desktop& desktop) {
  AssociationList& associations = TheAssociations();
  // The file is searched for before the list lock is taken.
  const std::optional<std::string> path = LocateFile(kAssociationFileName);
  std::lock_guard<std::recursive_mutex> hold(associations.lock);
  if (!path) {
    associations.list = DefaultAssociations();
    return 0;
  }
  std::optional<Stream> in = OpenStream(*path, "r", ShareMode::DenyWrite);
  // When the file cannot be opened, the list stays as it was.
  if (!in) return -1;
  const std::string text = ReadRest(*in);
  in->Close();
  ParsedAssociations parsed = ParseAssociations(text);
  associations.list = std::move(parsed.list);
  // A cut-short file still replaces the list with its complete records before the damage message
  // is shown.
  if (!parsed.cutShort) return 0;
  Tell(desktop, kDesktopWindow, msg::kAssociationsDamaged);
  return -1;
}

int SaveAssociations() {
  AssociationList& associations = TheAssociations();
  // Saving goes on even when the file lock is not obtained within the wait; only a lock that was
  // obtained is released.
  const bool held = associations.fileLock.wait(kFileLockWaitMs);
  std::string text;
  bool empty;
  {
    std::lock_guard<std::recursive_mutex> hold(associations.lock);
    empty = associations.list.empty();
    text = FormatAssociations(associations.list);
  }
  const std::string path = AssociationFileLocation();
  const bool done =
      empty ? std::remove(path.c_str()) == 0 || errno == ENOENT : WriteFileAtomic(path, text);
  // errno is kept across the release so the caller can report why the write or the delete failed.
  const int error = errno;
  if (held) associations.fileLock.release();
  errno = error;
  return done ? 0 : -1;
}

}  // namespace qx
