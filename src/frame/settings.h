#pragma once
// Every option QX keeps in its profile QX.INI, where that file lives, and the
// routines that load and save them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "frame/profile.h"
#include "platform/desktop.h"

namespace qx {

// A mask or macro slot: its own text, or nothing.
using Slot = std::optional<std::string>;

inline constexpr std::size_t kMaskSlots = 26;
inline constexpr std::size_t kMacroSlots = 24;

// One field per profile key, holding its default; the key tables in
// settings.cpp pair each key of QX.INI with its field.
struct Settings {
  // Texts.
  std::string viewer;
  std::string editor;
  std::string iconViewer = "xdg-open";
  std::string infViewer = "xdg-open";
  std::string metafileViewer = "xdg-open";
  std::string bitmapViewer = "xdg-open";
  std::string packetViewer;
  std::string gifViewer;
  std::string printCommand = "lp";  // sends a file to the default printer
  std::string fileMask = "*";
  std::string targetPath;
  std::string passwordHash;  // the hash of the password (password_hash.h); empty for none
  std::string editorFontFace = "System Monospaced";

  // Switches.
  bool archivesOnly = false;
  bool executablesOnly = false;
  bool showHidden = false;
  bool showSystem = false;
  bool launcherMode = false;
  bool viewerMode = false;
  bool editMode = false;
  bool extractFollows = false;
  bool startMinimized = false;
  bool confirmConvert = true;
  bool keepConvertedArchive = false;  // Convert keeps the old archive after success
  bool confirmView = true;
  bool confirmDelete = true;
  bool dontConfirmExit = false;
  bool runImmediately = false;
  bool runWithArguments = false;
  bool runWithOptions = true;
  bool descendingSort = false;
  bool smallFont = false;
  bool useForeground = true;
  bool extendedSelection = false;
  bool useAnyArchiver = false;
  bool showFileInfo = true;
  bool autoSave = false;
  bool extractWithDirectories = false;
  bool noArchiverWarning = false;
  bool launchFullScreen = false;
  bool launchMaximized = false;
  bool launchMinimized = false;
  bool launchKeepOpen = false;
  // F2 rescans, Ctrl+Z opens the command prompt; the editor's Ctrl+X/C/Y
  // export, rename, delete a line.
  bool classicKeys = false;
  bool classicInfoLines = false;  // information lines of fixed widths, not columns with a header
  bool sizeUnits = false;    // the information columns' sizes in KiB, MiB..., not in bytes
  bool keepSpecialFiles = false;  // Extract keeps the device nodes and set-id bits an archive holds
  bool deleteForGood = false;  // deletes remove at once instead of moving to the trash

  // Numbers.
  std::int32_t editorFontHeight = 16;
  std::int32_t editorFontAverageWidth = 8;
  std::int32_t saveTrees = 1;
  std::int32_t editorSaveInterval = 0;

  // Keys "Mask#0" to "Mask#25" and "Macro#0" to "Macro#23".
  std::array<Slot, kMaskSlots> masks;
  std::array<Slot, kMacroSlots> macros;

  bool operator==(const Settings&) const = default;
};

// Keys of the frame positions; a group window's key is GroupPositionKey(name).
inline constexpr const char* kMainPosKey = "MainPos";
inline constexpr const char* kContentsPosKey = "ContentsPos";
inline constexpr const char* kViewPosKey = "ViewPos";
std::string GroupPositionKey(const std::string& groupName);

// Where QX.INI is: found by LocateFile; else in the first directory of DPATH;
// else in $XDG_CONFIG_HOME/qx (~/.config/qx), which is created.
std::string ProfileLocation();

bool OpenProfile(Profile& profile);
void CloseProfile(Profile& profile);

// Reads every text, switch and number key, then the mask and macro slots.
// Absent keys leave their fields unchanged; the busy pointer shows meanwhile.
void LoadSettings(Settings& settings, Profile& profile, Desktop& desktop);

// Writes every text, switch and number key and the macro slots (an empty slot
// deletes its key) in one rewrite of the profile. Masks, positions and the
// password (SaveSetting "Password" alone writes it) are not written. False when the profile is closed or could not be written.
bool SaveSettings(const Settings& settings, Profile& profile, Desktop& desktop);

// Writes the 26 mask slots; an empty slot deletes its key.
bool SaveMasks(const Settings& settings, Profile& profile);

// Writes the text, switch or number key named `key`; false for another name.
bool SaveSetting(const Settings& settings, Profile& profile, const std::string& key);

// Fills the first masks and macros with the defaults when all slots of their
// kind are empty.
void ApplyStartupDefaults(Settings& settings);

// The frame position stored under `key`, if a whole record is there.
std::optional<FramePosition> ReadFramePosition(const Profile& profile, const std::string& key);

// Stores `pos` under `key`, except for a minimised frame and, unless
// `allowMaximized`, a maximised one. True when written.
bool WriteFramePosition(Profile& profile, const std::string& key, const FramePosition& pos,
                        bool allowMaximized = false);

}  // namespace qx
