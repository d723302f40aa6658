#include "config/program_setup.h"

#include "config/entry_limit.h"
#include "frame/messages.h"
#include "launch/program_check.h"

namespace qx {

const std::array<ProgramSetupEntry, kProgramSetupEntries> kProgramSetup = {{
    {"Viewer:", "Reader", &Settings::Reader},
    {"Editor:", "Editor", &Settings::Editor},
    {"Icons:", "Iconviewer", &Settings::Iconviewer},
    {"INFs:", "Infviewer", &Settings::Infviewer},
    {"Metas:", "Metaviewer", &Settings::Metaviewer},
    {"Bitmaps:", "Bitviewer", &Settings::Bitviewer},
    {"Packets:", "Pktviewer", &Settings::Pktviewer},
    {"GIFs:", "Gifviewer", &Settings::Gifviewer},
}};

namespace {

enum Entry : std::size_t { kViewer, kEditor, kIcons, kInfs, kMetas, kBitmaps, kPackets, kGifs };

// The order in which the entries are checked before the dialog shows.
constexpr Entry kOpeningChecks[] = {kViewer, kEditor, kIcons,   kBitmaps,
                                    kInfs,   kMetas,  kPackets, kGifs};

// The label without its colon, for messages.
std::string NameOf(const ProgramSetupEntry& entry) {
  std::string name = entry.label;
  name.pop_back();
  return name;
}

}  // namespace

ProgramSetupTexts ProgramSetupTextsOf(const Settings& settings) {
  ProgramSetupTexts texts;
  for (std::size_t i = 0; i < kProgramSetupEntries; ++i) texts[i] = settings.*kProgramSetup[i].field;
  return texts;
}

void CheckProgramSetupOnOpening(Desktop& desktop, WindowId owner, const ProgramSetupTexts& texts) {
  // An empty entry is "no command", which the check passes silently.
  for (Entry entry : kOpeningChecks) CheckProgramVerbose(desktop, owner, texts[entry]);
}

bool TakeProgramSetup(Desktop& desktop, WindowId owner, const ProgramSetupTexts& texts,
                      bool saveAsDefaults, Settings& settings, Profile& profile) {
  for (std::size_t i = 0; i < kProgramSetupEntries; ++i)
    if (!EntryFits(desktop, owner, NameOf(kProgramSetup[i]), texts[i], kProgramSetupTextBytes))
      return false;
  for (std::size_t i = 0; i < kProgramSetupEntries; ++i) {
    settings.*kProgramSetup[i].field = texts[i];
    if (!texts[i].empty()) CheckProgramVerbose(desktop, owner, texts[i]);
  }
  if (!saveAsDefaults) return true;
  const PointerGuard busy(desktop, Pointer::Busy);
  Profile::Batch batch(profile);
  for (const ProgramSetupEntry& entry : kProgramSetup) SaveSetting(settings, profile, entry.key);
  if (!profile.isOpen() || !batch.commit())
    ShowMessage(desktop, {Buttons::Enter, Icon::Warning}, owner,
                "The programs could not be saved as defaults in the profile QX.INI.");
  return true;
}

namespace {
bool programSetupOpen = false;  // a Program Setup dialog is up
}  // namespace

ProgramSetupClaim::ProgramSetupClaim(Desktop& desktop, WindowId owner) {
  if (programSetupOpen) {
    ShowMessage(desktop, {Buttons::Cancel, Icon::Error}, owner,
                "You've already got a Program Setup box up; use it.");
    return;
  }
  programSetupOpen = held_ = true;
}

ProgramSetupClaim::~ProgramSetupClaim() {
  if (held_) programSetupOpen = false;
}

}  // namespace qx
