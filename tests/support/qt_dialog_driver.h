#pragma once
// Finding the widgets of a dialog under test.
#include <QPushButton>
#include <QWidget>

namespace qx::test {

// The push button of `dialog` showing `text`; none when there is no such button.
inline QPushButton* ButtonNamed(QWidget& dialog, const char* text) {
  for (QPushButton* b : dialog.findChildren<QPushButton*>())
    if (b->text() == QLatin1String(text)) return b;
  return nullptr;
}

}  // namespace qx::test
