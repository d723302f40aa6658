#pragma once
// The external programs QX views and edits files with: the eight entries of
// the Program Setup dialog, their checks, and how "Okay" takes them.
#include <array>
#include <cstddef>
#include <string>

#include "frame/profile.h"
#include "frame/settings.h"
#include "platform/desktop.h"

namespace qx {

// One entry: its label in the dialog and the setting (named as its profile
// key) that it edits.
struct ProgramSetupEntry {
  const char* label;
  const char* key;
  std::string Settings::*field;
};

inline constexpr std::size_t kProgramSetupEntries = 8;
// The most bytes a program entry holds, as the profile keeps them.
inline constexpr std::size_t kProgramSetupTextBytes = 255;

// The entries in the order of the dialog: Viewer, Editor, Icons, INFs, Metas,
// Bitmaps, Packets, GIFs.
extern const std::array<ProgramSetupEntry, kProgramSetupEntries> kProgramSetup;

// The texts of the entries, in the order of kProgramSetup.
using ProgramSetupTexts = std::array<std::string, kProgramSetupEntries>;

ProgramSetupTexts ProgramSetupTextsOf(const Settings& settings);

// The check made before the dialog shows: the viewer and the editor, then the
// icon, bitmap, INF, meta, packet and GIF viewers that are set. Each program
// that cannot be found or run is told, as a warning only.
void CheckProgramSetupOnOpening(Desktop& desktop, WindowId owner, const ProgramSetupTexts& texts);

// "Okay", on the entries trimmed of blanks and tabs at both ends: an entry
// longer than the limit is told and nothing is taken (false). Otherwise, in
// the order of the dialog, an empty entry empties its setting
// and any other becomes the setting after the program check (which only
// warns); with `saveAsDefaults` the eight settings are then written to the
// profile, under the busy pointer.
bool TakeProgramSetup(Desktop& desktop, WindowId owner, const ProgramSetupTexts& texts,
                      bool saveAsDefaults, Settings& settings, Profile& profile);

// The one Program Setup dialog of the process. A claim made while another is
// held says so ("You've already got a Program Setup box up; use it.") and
// holds nothing; the holder's claim ends with it, however the dialog closes.
class ProgramSetupClaim {
 public:
  ProgramSetupClaim(Desktop& desktop, WindowId owner);
  ~ProgramSetupClaim();
  ProgramSetupClaim(const ProgramSetupClaim&) = delete;
  ProgramSetupClaim& operator=(const ProgramSetupClaim&) = delete;

  bool held() const { return held_; }

 private:
  bool held_ = false;
};

}  // namespace qx
