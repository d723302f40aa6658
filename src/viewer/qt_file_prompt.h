#pragma once
// The system file dialog as the viewer asks for a file: a title, the text of
// its accept button and an initial name ("*" when empty).
#include <QString>
#include <optional>
#include <string>

class QWidget;

namespace qx {

enum class FilePurpose { Open, Save };

// The title of the dialog that asks for a file to load or to write.
inline const QString kEnterFilename = QStringLiteral("QX:  Enter filename");

// The chosen file's full path; nothing when the dialog is cancelled.
std::optional<std::string> AskFileName(QWidget* owner, const QString& title, const QString& button,
                                       const std::string& initial, FilePurpose purpose);

}  // namespace qx
