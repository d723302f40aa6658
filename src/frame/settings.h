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

// One field per profile key, named as the key, holding its default.
struct Settings {
  // Texts.
  std::string Reader;
  std::string Editor;
  std::string Iconviewer = "xdg-open";
  std::string Infviewer = "xdg-open";
  std::string Metaviewer = "xdg-open";
  std::string Bitviewer = "xdg-open";
  std::string Pktviewer;
  std::string Gifviewer;
  std::string PrintCommand = "lp";  // sends a file to the default printer
  std::string FileMask = "*";
  std::string TargetPath;
  std::string Password;  // the hash of the password (password_hash.h); empty for none
  std::string MLEfacename = "System Monospaced";

  // Switches.
  bool ArcsOnly = true;
  bool ExesOnly = false;
  bool Hidden = false;
  bool System = false;
  bool Launcher = false;
  bool ViewerMode = false;
  bool EditMode = false;
  bool Follow = false;
  bool Minimize = false;
  bool ConfirmConvert = true;
  bool ConfirmView = true;
  bool ConfirmDelete = true;
  bool ExitDammit = false;
  bool ExecNow = false;
  bool ExecWith = false;
  bool ExecOpts = true;
  bool Descending = false;
  bool SmallFont = false;
  bool Foreground = true;
  bool Extended = false;
  bool UseAny = false;
  bool ShowInfo = true;
  bool AutoSave = false;
  bool Exwdirs = false;
  bool NoWarn = false;
  bool fdFS = false;
  bool fdMAX = false;
  bool fdMIN = false;
  bool fdKEEP = false;

  // Numbers.
  std::int32_t MLEmaxbase = 16;
  std::int32_t MLEavewidth = 8;
  std::int32_t SaveTrees = 1;
  std::int32_t SaveTimer = 0;

  // Keys "Mask#0" to "Mask#25" and "Macro#0" to "Macro#23".
  std::array<Slot, kMaskSlots> Mask;
  std::array<Slot, kMacroSlots> Macro;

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
// deletes its key) in one rewrite of the profile. Masks and positions are not
// written. False when the profile is closed or could not be written.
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
