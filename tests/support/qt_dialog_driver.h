#pragma once
// Finding the widgets of a dialog under test by the text they show.
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

namespace qx::test {

// The child of `dialog` of kind `Widget` showing `text`; none when there is none.
template <class Widget>
Widget* ChildShowing(QWidget& dialog, const char* text) {
  for (Widget* w : dialog.findChildren<Widget*>())
    if (w->text() == QLatin1String(text)) return w;
  return nullptr;
}

inline QPushButton* ButtonNamed(QWidget& dialog, const char* text) {
  return ChildShowing<QPushButton>(dialog, text);
}

inline QRadioButton* RadioNamed(QWidget& dialog, const char* text) {
  return ChildShowing<QRadioButton>(dialog, text);
}

}  // namespace qx::test
