/*
 * Builds a horizontal layout of the buttons in the order given, with a trailing stretch that keeps
 * them at the left; the layout has no parent until the caller adds it.
 */
#include "frame/qt_button_row.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace qx {

QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons) {
  auto* row = new QHBoxLayout;
  bool first = true;
  for (QPushButton* button : buttons) {
    if (first)
      button->setDefault(true);
    else
      button->setAutoDefault(false);
    first = false;
    row->addWidget(button);
  }
  row->addStretch();
  return row;
}

}  // namespace qx
