#pragma once
// Fills the launch hooks with the Qt side: UM_SESSIONENDED as an event posted
// to the owner widget, the quit request, and the two argument dialogs. The
// built-in viewer is wired where the viewer is built.
#include <QEvent>

#include "launch/launch_hooks.h"

namespace qx {

class QtDesktop;

// The event type a widget receives for UM_SESSIONENDED.
inline constexpr QEvent::Type kSessionEndedEvent =
    static_cast<QEvent::Type>(QEvent::User + UM_SESSIONENDED);

void InstallQtLaunchHooks(QtDesktop& desktop);

}  // namespace qx
