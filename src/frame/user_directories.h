#pragma once
// QX's own directories under the user's XDG base directories.
#include <string>

namespace qx {

// $XDG_CONFIG_HOME/qx, or ~/.config/qx when that is unset or not absolute.
std::string UserConfigDirectory();

// $XDG_CACHE_HOME/qx, or ~/.cache/qx when that is unset or not absolute.
std::string UserCacheDirectory();

// $XDG_STATE_HOME/qx, or ~/.local/state/qx when that is unset or not absolute.
std::string UserStateDirectory();

}  // namespace qx
