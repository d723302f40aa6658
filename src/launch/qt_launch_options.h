#pragma once
// The launch option buttons of the dialogs that start programs or keep their
// options: "Full Screen", "Maximized", "Minimized", the default, and "Keep".
#include <QString>

#include "launch/launch_flags.h"

class QCheckBox;
class QHBoxLayout;
class QRadioButton;
class QWidget;

namespace qx {

struct LaunchOptionButtons {
  // The buttons are created in tab order; `defaultText` labels the radio
  // button that stands for none of the three window kinds.
  LaunchOptionButtons(QWidget* parent, const QString& defaultText);

  // Sets the buttons from `launch`: the default one when no window kind is set.
  void show(const LaunchFlags& launch);
  // The options as the buttons show them; the default one leaves all three off.
  LaunchFlags chosen() const;
  // A new row holding the five buttons, left to right.
  QHBoxLayout* row() const;

  QRadioButton* fullScreen;
  QRadioButton* maximized;
  QRadioButton* minimized;
  QRadioButton* defaultKind;
  QCheckBox* keep;
};

}  // namespace qx
