#pragma once
// Connects the subsystems that only meet through hooks: program execution's
// window side and the built-in viewer it opens.

namespace qx {

class QtDesktop;

void WireSubsystems(QtDesktop& desktop);

}  // namespace qx
