#pragma once
// The one way QX runs a modal dialog, and the one door window tests drive
// dialogs through.
#include <functional>

class QDialog;

namespace qx {

// Shows `dialog` modally and returns its result (QDialog::exec's): modal to the
// window it belongs to, or to the whole program when it belongs to none.
// `whenShown`, when given, runs once the dialog is up, before the test hook.
int RunDialog(QDialog& dialog, const std::function<void()>& whenShown = {});

// Window tests only: called with every dialog RunDialog shows, once it is up
// (from the dialog's own event loop), so that a test fills and ends it
// through its widgets. Message boxes come here too.
inline std::function<void(QDialog&)> dialogShownHook;

}  // namespace qx
