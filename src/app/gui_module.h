#pragma once
// The window part of qx lives in a module of its own, loaded only when qx opens
// windows: batch runs (qx --list, qx --detect) then never map the toolkit's
// libraries, which alone would take several times the memory of a listing.

namespace qx {

// Loads the window module from the program's own ../lib/qx and runs QX in it
// with the command line; prints the reason and returns 1 when it cannot load.
int RunGuiModule(int argc, char* argv[]);

}  // namespace qx
