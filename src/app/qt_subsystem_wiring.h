#pragma once
// Connects the subsystems that only meet through hooks: program execution's
// window side and the built-in viewer it opens, and the Archiver Details
// dialog that listings offer when an archiver entry fails.

namespace qx {

class QtDesktop;

void WireSubsystems(QtDesktop& desktop);

}  // namespace qx
