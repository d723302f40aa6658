#pragma once
// The system file dialog as the viewer asks for a file: a title, the text of
// its accept button and an initial name ("*" when empty).
#include <QFileDialog>
#include <functional>
#include <optional>
#include <string>

namespace qx {

enum class FilePurpose { Open, Save };

// The chosen file's full path; nothing when the dialog is cancelled.
std::optional<std::string> AskFileName(QWidget* owner, const QString& title, const QString& button,
                                       const std::string& initial, FilePurpose purpose);

// Tests only: called with each file dialog once it is shown, to answer it.
inline std::function<void(QFileDialog&)> fileDialogHook;

}  // namespace qx
