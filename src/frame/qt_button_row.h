#pragma once
// The row of push buttons under a dialog's fields.
#include <initializer_list>

class QHBoxLayout;
class QPushButton;

namespace qx {

// Lays the buttons out left to right; the first is the default button (Enter),
// the others never take Enter for themselves.
QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons);

}  // namespace qx
