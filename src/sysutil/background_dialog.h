#pragma once
// "QX:  Background": a colour, or an image tiled or scaled.
#include <QDialog>
#include <string>

#include "platform/desktop.h"
#include "sysutil/desktop_background.h"

class QCheckBox;
class QRadioButton;
class QSpinBox;

namespace qx {

class BackgroundDialog : public QDialog {
  Q_OBJECT
 public:
  BackgroundDialog(Desktop& desktop, QWidget* owner);

  // What Okay chose; Cancel, Esc and closing give Color without a colour.
  BackgroundChoice choice() const;

  QSpinBox* colourSpin() const { return colour_; }
  QCheckBox* colourBox() const { return useColour_; }

 private:
  QSpinBox* colour_;
  QCheckBox* useColour_;
  QRadioButton* scaled_;
  QRadioButton* tiled_;
  QRadioButton* deflt_;
};

// "Des~ktop": the Background dialog, then the background set from it with
// the image file `image`.
void DesktopBackgroundCommand(Desktop& desktop, WindowId owner, const std::string& image);

}  // namespace qx
