// A contents window's file that reaches for the file manager's Directory Tree
// without its folder's windows naming the file manager in USES. Built only by
// the test layers.window_headers, which passes when the compiler finds the
// file manager's logic header and misses its window header.
#include "filemgr/directory_op.h"
#include "filemgr/tree_dialog.h"
