#include "config/program_setup.h"

#include "config/entry_limit.h"
#include "frame/message_catalogue.h"
#include "launch/program_check.h"

namespace qx {

const std::array<ProgramSetupEntry, kProgramSetupEntries> kProgramSetup = {{
    {"Viewer:", "Reader", &Settings::viewer},
    {"Editor:", "Editor", &Settings::editor},
    {"Icons:", "Iconviewer", &Settings::iconViewer},
    {"INFs:", "Infviewer", &Settings::infViewer},
    {"Metas:", "Metaviewer", &Settings::metafileViewer},
    {"Bitmaps:", "Bitviewer", &Settings::bitmapViewer},
    {"Packets:", "Pktviewer", &Settings::packetViewer},
    {"GIFs:", "Gifviewer", &Settings::gifViewer},
}};

namespace {

enum Entry : std::size_t { kViewer, kEditor, kIcons, kInfs, kMetas, kBitmaps, kPackets, kGifs };

// The order in which the entries are checked before the dialog shows.
constexpr Entry kOpeningChecks[] = {kViewer, kEditor, kIcons,   kBitmaps,
                                    kInfs,   kMetas,  kPackets, kGifs};

bool programSetupOpen = false;  // a Program Setup dialog is up

// The label without its colon, for messages.
std::string NameOf(const ProgramSetupEntry& entry) {
  std::string name = entry.label;
  name.pop_back();
  return name;
}

// Writes the eight settings under their keys in one rewrite of the profile;
// false when they did not reach it.
bool SaveProgramSetup(const Settings& settings, Profile& profile, Desktop& desktop) {
  if (!profile.isOpen()) return false;
  const PointerGuard busy(desktop, Pointer::Busy);
  Profile::Batch batch(profile);
  for (const ProgramSetupEntry& entry : kProgramSetup) SaveSetting(settings, profile, entry.key);
  return batch.commit();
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
  // Blanks around an entry are dropped: an entry of blanks alone would
  // otherwise start the file to be viewed as the program.
  ProgramSetupTexts trimmed = texts;
  if (!TrimEntries(desktop, owner, trimmed, kProgramSetupTextBytes,
                   [](std::size_t i) { return NameOf(kProgramSetup[i]); }))
    return false;
  for (std::size_t i = 0; i < kProgramSetupEntries; ++i) {
    settings.*kProgramSetup[i].field = trimmed[i];
    if (!trimmed[i].empty()) CheckProgramVerbose(desktop, owner, trimmed[i]);
  }
  if (saveAsDefaults && !SaveProgramSetup(settings, profile, desktop))
    Tell(desktop, owner, msg::kProgramsNotSaved);
  return true;
}

ProgramSetupClaim::ProgramSetupClaim(Desktop& desktop, WindowId owner) {
  if (programSetupOpen) {
    Tell(desktop, owner, msg::kProgramSetupOpen);
    return;
  }
  programSetupOpen = held_ = true;
}

ProgramSetupClaim::~ProgramSetupClaim() {
  if (held_) programSetupOpen = false;
}

}  // namespace qx
