/*
 * Binds each key of QX.INI to a Settings field through three tables (texts, switches, numbers) and
 * two numbered slot families (masks, macros), and reads or writes them through Profile.
 * LoadSettings walks every table, then the slots. SaveSettings writes every table row except the
 * password, plus the macro slots, inside one Profile::Batch and returns its commit result.
 * SaveMasks writes only the masks, and SaveSetting writes one key found by name.
 * ApplyStartupDefaults seeds a slot family only when all of its slots are empty, and frame
 * positions are kept as fixed 36-byte binary records.
 */
#include "frame/settings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "frame/file_search.h"
#include "frame/password_hash.h"
#include "platform/little_endian.h"

namespace qx {

namespace {

constexpr const char* kProfileName = "QX.INI";

// Each row pairs a profile key name with a member pointer into Settings, so a single loop can read
// or write every field of one kind.
struct TextKey {
  const char* name;
  std::string Settings::*field;
  std::size_t size;  // counts a terminating NUL: values keep size - 1 bytes
  // A value naming a file or program is refused when too long, never cut: a
  // cut name would name another file.
  bool namesFile = false;
};

struct SwitchKey {
  const char* name;
  bool Settings::*field;
};

struct NumberKey {
  const char* name;
  std::int32_t Settings::*field;
};

// Each size counts the NUL: 256 lets values of up to 255 bytes through, and TargetPath's 1025
// allows 1024.
constexpr TextKey kTextKeys[] = {
    {"Reader", &Settings::viewer, 256, true},
    {"Editor", &Settings::editor, 256, true},
    {"Iconviewer", &Settings::iconViewer, 256, true},
    {"Infviewer", &Settings::infViewer, 256, true},
    {"Metaviewer", &Settings::metafileViewer, 256, true},
    {"Bitviewer", &Settings::bitmapViewer, 256, true},
    {"Pktviewer", &Settings::packetViewer, 256, true},
    {"Gifviewer", &Settings::gifViewer, 256, true},
    {"PrintCommand", &Settings::printCommand, 256, true},
    {"FileMask", &Settings::fileMask, 256},
    {"TargetPath", &Settings::targetPath, 1025, true},
    // Holds a hash, far longer than the 12-character password it stands for;
    // cutting it would lock the user out.
    {"Password", &Settings::passwordHash, kPasswordHashSize},
    {"MLEfacename", &Settings::editorFontFace, 32},
};

constexpr SwitchKey kSwitchKeys[] = {
    {"ArcsOnly", &Settings::archivesOnly},
    {"ExesOnly", &Settings::executablesOnly},
    {"Hidden", &Settings::showHidden},
    {"System", &Settings::showSystem},
    {"Launcher", &Settings::launcherMode},
    {"ViewerMode", &Settings::viewerMode},
    {"EditMode", &Settings::editMode},
    {"Follow", &Settings::extractFollows},
    {"Minimize", &Settings::startMinimized},
    {"ConfirmConvert", &Settings::confirmConvert},
    {"ConvertKeepOld", &Settings::keepConvertedArchive},
    {"ClassicKeys", &Settings::classicKeys},
    {"ClassicInfo", &Settings::classicInfoLines},
    {"SizeUnits", &Settings::sizeUnits},
    {"KeepSpecial", &Settings::keepSpecialFiles},
    {"DeleteForGood", &Settings::deleteForGood},
    {"ConfirmView", &Settings::confirmView},
    {"ConfirmDelete", &Settings::confirmDelete},
    {"ExitDammit", &Settings::dontConfirmExit},
    {"ExecNow", &Settings::runImmediately},
    {"ExecWith", &Settings::runWithArguments},
    {"ExecOpts", &Settings::runWithOptions},
    {"Descending", &Settings::descendingSort},
    {"SmallFont", &Settings::smallFont},
    {"Foreground", &Settings::useForeground},
    {"Extended", &Settings::extendedSelection},
    {"UseAny", &Settings::useAnyArchiver},
    {"ShowInfo", &Settings::showFileInfo},
    {"AutoSave", &Settings::autoSave},
    {"Exwdirs", &Settings::extractWithDirectories},
    {"NoWarn", &Settings::noArchiverWarning},
    {"fdFS", &Settings::launchFullScreen},
    {"fdMAX", &Settings::launchMaximized},
    {"fdMIN", &Settings::launchMinimized},
    {"fdKEEP", &Settings::launchKeepOpen},
};

constexpr NumberKey kNumberKeys[] = {
    {"MLEmaxbase", &Settings::editorFontHeight},
    {"MLEavewidth", &Settings::editorFontAverageWidth},
    {"SaveTrees", &Settings::saveTrees},
    {"SaveTimer", &Settings::editorSaveInterval},
};

// The slot sizes are passed to readText as the limits for each Mask# and Macro# value.
constexpr const char* kMaskPrefix = "Mask#";
constexpr std::size_t kMaskSize = 256;
constexpr const char* kMacroPrefix = "Macro#";
constexpr std::size_t kMacroSize = 1024;

// These nine texts fill Mask#0 to Mask#8 when every mask slot is empty.
constexpr const char* kDefaultMasks[] = {
    "*",        "*.bak;*.old", "*.fle;*.tic",           "fnews*.*",   "*.dwg;*.gcd",
    "*.h;*.c;*.mak;makefile*", "/*.obj;*", "*.rc;*.dlg;*.res;*rc.h", "*.txt;*.doc",
};

// These five texts fill Macro#0 to Macro#4 when every macro slot is empty.
constexpr const char* kDefaultMacros[] = {"$SHELL", "/bin/sh", "find", "xdg-open %s", "sol"};

// ---- Where the profile lives.

// ---- Reading and writing keys.

std::string SlotKey(const char* prefix, std::size_t index) {
  // The index is not padded: mask 3 is "Mask#3" and mask 25 is "Mask#25".
  return prefix + std::to_string(index);
}

// A slot takes what the profile holds, with its own text as the default; an
// empty value, or none at all, empties it.
template <std::size_t N>
void LoadSlots(std::array<Slot, N>& slots, const Profile& profile, const char* prefix,
               std::size_t size) {
  for (std::size_t i = 0; i < N; ++i) {
    const auto value = profile.readText(SlotKey(prefix, i), slots[i].value_or(""), size);
    // An empty text and no value both become nullopt, so an empty slot never holds "" and every
    // later check treats the two cases alike.
    slots[i] = value && !value->empty() ? value : std::nullopt;
  }
}

template <std::size_t N>
void SaveSlots(const std::array<Slot, N>& slots, Profile& profile, const char* prefix) {
  for (std::size_t i = 0; i < N; ++i) {
    const std::string key = SlotKey(prefix, i);
    // An empty slot removes its key instead of storing "", so the next load sees the key as
    // absent.
    if (slots[i] && !slots[i]->empty())
      profile.writeText(key, *slots[i]);
    else
      profile.remove(key);
  }
}

// The three overloads let the save loops and SaveSetting write any row with one call form,
// returning the profile's own write result.
bool Write(const Settings& settings, Profile& profile, const TextKey& key) {
  return profile.writeText(key.name, settings.*key.field);
}

bool Write(const Settings& settings, Profile& profile, const SwitchKey& key) {
  return profile.writeSwitch(key.name, settings.*key.field);
}

bool Write(const Settings& settings, Profile& profile, const NumberKey& key) {
  return profile.writeNumber(key.name, settings.*key.field);
}

// Looks the name up with a linear, case-sensitive comparison and returns a pointer to the matching
// row, or nullptr when no row matches.
template <typename Key, std::size_t N>
const Key* FindKey(const Key (&table)[N], const std::string& name) {
  const auto it = std::find_if(std::begin(table), std::end(table),
                               [&](const Key& key) { return name == key.name; });
  return it == std::end(table) ? nullptr : it;
}

template <std::size_t N, std::size_t M>
void FillWhenAllEmpty(std::array<Slot, N>& slots, const char* const (&defaults)[M]) {
  // Rejected at compile time if there are more defaults than slots.
  static_assert(M <= N);
  const bool anySet = std::any_of(slots.begin(), slots.end(),
                                  [](const Slot& slot) { return slot && !slot->empty(); });
  // One set slot keeps the defaults out entirely, so a user who cleared all slots but one is not
  // refilled.
  if (anySet) return;
  // Only the first M slots are written, each const char* becoming a set Slot; the slots after them
  // are left as they were.
  std::copy(std::begin(defaults), std::end(defaults), slots.begin());
}

}  // namespace

std::string GroupPositionKey(const std::string& groupName) {
  std::string key = groupName;
  for (char& c : key) {
    // Only ASCII a to z are raised, and other bytes, UTF-8 ones included, pass unchanged: "Tools"
    // gives "TOOLS: POS".
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key + ": POS";
}

std::string ProfileLocation() { return QxFileLocation(kProfileName); }

bool OpenProfile(Profile& profile) {
  return profile.open(ProfileLocation());
}

void CloseProfile(Profile& profile) {
  profile.close();
}

void LoadSettings(Settings& settings, Profile& profile, Desktop& desktop) {
  const PointerGuard busy(desktop, Pointer::Busy);
  for (const auto& key : kTextKeys) {
    // Keys that name files are read with no limit, so an overlong value arrives whole and is
    // refused on the next line; other keys pass their size.
    auto value = profile.readText(key.name, settings.*key.field,
                                  key.namesFile ? std::string::npos : key.size);
    // A value of key.size bytes or more is dropped and the field keeps its default: a 300-byte
    // Editor value against a size of 256 leaves editor unchanged.
    if (value && value->size() < key.size) settings.*key.field = std::move(*value);
  }
  for (const auto& key : kSwitchKeys) {
    // A switch or number the profile lacks or cannot read comes back empty and leaves its default
    // in place.
    if (const auto on = profile.readSwitch(key.name)) settings.*key.field = *on;
  }
  for (const auto& key : kNumberKeys) {
    if (const auto number = profile.readNumber(key.name)) settings.*key.field = *number;
  }
  LoadSlots(settings.masks, profile, kMaskPrefix, kMaskSize);
  LoadSlots(settings.macros, profile, kMacroPrefix, kMacroSize);
}

bool SaveSettings(const Settings& settings, Profile& profile, Desktop& desktop) {
  // The check comes first, so a closed profile fails without showing the busy pointer or opening a
  // batch.
  if (!profile.isOpen()) return false;
  const PointerGuard busy(desktop, Pointer::Busy);
  // The individual Write results below are ignored; only the batch's commit result reports
  // success.
  Profile::Batch batch(profile);
  // The password is written only by the command that sets or clears it: a
  // session opened with the password holds none in memory, and saving its
  // settings must not switch the lock off.
  for (const auto& key : kTextKeys)
    if (key.field != &Settings::passwordHash) Write(settings, profile, key);
  for (const auto& key : kSwitchKeys) Write(settings, profile, key);
  for (const auto& key : kNumberKeys) Write(settings, profile, key);
  SaveSlots(settings.macros, profile, kMacroPrefix);
  return batch.commit();
}

bool SaveMasks(const Settings& settings, Profile& profile) {
  if (!profile.isOpen()) return false;
  Profile::Batch batch(profile);
  SaveSlots(settings.masks, profile, kMaskPrefix);
  return batch.commit();
}

// Unlike SaveSettings, this path does not check isOpen or open a batch. Because "Password" is a
// kTextKeys row, it is how the hash that SaveSettings skips gets written.
bool SaveSetting(const Settings& settings, Profile& profile, const std::string& key) {
  if (const auto* text = FindKey(kTextKeys, key)) return Write(settings, profile, *text);
  if (const auto* on = FindKey(kSwitchKeys, key)) return Write(settings, profile, *on);
  if (const auto* number = FindKey(kNumberKeys, key)) return Write(settings, profile, *number);
  return false;
}

void ApplyStartupDefaults(Settings& settings) {
  FillWhenAllEmpty(settings.masks, kDefaultMasks);
  FillWhenAllEmpty(settings.macros, kDefaultMacros);
}

// The stored record: nine little-endian 32-bit fields, the state flags, the
// height, width, y and x, then four fields QX writes as 0 and never reads.
constexpr std::size_t kFrameRecordSize = 36;
// Of the state field, only these two bits are read or written.
constexpr std::uint32_t kFrameMinimized = 0x0400, kFrameMaximized = 0x0800;

std::optional<FramePosition> ReadFramePosition(const Profile& profile, const std::string& key) {
  const auto record = profile.readData(key, kFrameRecordSize);
  // A missing record, or one of any other length, yields nothing rather than a partial position.
  if (!record || record->size() != kFrameRecordSize) return std::nullopt;
  std::uint32_t field[5];
  // The size check above ensures that bytes 0 to 19 exist for these five reads; the remaining four
  // fields are never looked at.
  for (std::size_t i = 0; i < 5; ++i) field[i] = *ReadLe32(*record, i * 4);
  FramePosition pos;
  pos.minimized = field[0] & kFrameMinimized;
  pos.maximized = field[0] & kFrameMaximized;
  // The casts turn the stored unsigned words back into signed values, so an x of -10 written by
  // WriteFramePosition reads back as -10.
  pos.height = static_cast<std::int32_t>(field[1]);
  pos.width = static_cast<std::int32_t>(field[2]);
  pos.y = static_cast<std::int32_t>(field[3]);
  pos.x = static_cast<std::int32_t>(field[4]);
  return pos;
}

bool WriteFramePosition(Profile& profile, const std::string& key, const FramePosition& pos,
                        bool allowMaximized) {
  // In these cases nothing is written and the stored record stays as it was.
  if (pos.minimized || (pos.maximized && !allowMaximized)) return false;
  std::string record;
  // The state field holds only the maximised bit, since a minimised frame never reaches this line.
  AppendLe32(record, pos.maximized ? kFrameMaximized : 0);
  // Height, width, y, x: the same order ReadFramePosition takes from fields 1 to 4.
  for (const int n : {pos.height, pos.width, pos.y, pos.x})
    AppendLe32(record, static_cast<std::uint32_t>(n));
  // Pads the 20 bytes written so far to 36 with zeros, filling the four unused fields.
  record.resize(kFrameRecordSize, '\0');
  return profile.writeData(key, record);
}

}  // namespace qx
