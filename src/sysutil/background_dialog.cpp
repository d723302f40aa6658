/*
 * Builds the Background dialog: a spin box cycling through the names in kBackgroundColours, a
 * check box to use that colour, and three radio buttons for the image style. Okay accepts and
 * Cancel rejects. choice() then turns the result and the widget states into a BackgroundChoice.
 * DesktopBackgroundCommand runs the dialog and passes that choice, with the image path, to
 * SetDesktopBackground.
 */
#include "sysutil/background_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "frame/message_catalogue.h"
#include "frame/qt_button_row.h"
#include "platform/qt_desktop.h"
#include "platform/qt_dialog_runner.h"
#include "sysutil/qt_help_button.h"
#include "sysutil/qt_image_decoder.h"

namespace qx {

namespace {

// A spin button over the names of the nine colours.
class ColourSpin : public QSpinBox {
 public:
  explicit ColourSpin(QWidget* parent) : QSpinBox(parent) {
    // Values are indexes into kBackgroundColours, 0 to 8; with wrapping, stepping up from 8 goes
    // back to 0.
    setRange(0, int(kBackgroundColours.size()) - 1);
    setWrapping(true);
    // The base class showed the first value before this class could name it.
    lineEdit()->setText(textFromValue(value()));
  }

 protected:
  QString textFromValue(int value) const override {
    // value stays within the range set in the constructor, so the index is in bounds.
    return QString::fromLatin1(kBackgroundColours[value].name);
  }
  int valueFromText(const QString& text) const override {
    for (std::size_t i = 0; i < kBackgroundColours.size(); ++i)
      if (text == QLatin1String(kBackgroundColours[i].name)) return int(i);
    // Text that names no colour leaves the current value as it is.
    return value();
  }
  QValidator::State validate(QString& text, int&) const override {
    for (const auto& colour : kBackgroundColours)
      if (text == QLatin1String(colour.name)) return QValidator::Acceptable;
    // Intermediate rather than Invalid lets the user type part of a name, such as "Bl" on the way
    // to "Black".
    return QValidator::Intermediate;
  }
};

}  // namespace

BackgroundDialog::BackgroundDialog(Desktop& desktop, QWidget* owner)
    : QDialog(owner),
      colour_(new ColourSpin(this)),
      useColour_(new QCheckBox(QStringLiteral("Color Background"), this)),
      scaled_(new QRadioButton(QStringLiteral("Scaled"), this)),
      tiled_(new QRadioButton(QStringLiteral("Tiled"), this)),
      deflt_(new QRadioButton(QStringLiteral("Deflt"), this)) {
  setWindowTitle(QStringLiteral("QX:  Background"));
  auto* colourGroup = new QGroupBox(QStringLiteral("Color"), this);
  auto* colourLayout = new QVBoxLayout(colourGroup);
  colourLayout->addWidget(colour_);
  colourLayout->addWidget(useColour_);
  auto* imageGroup = new QGroupBox(QStringLiteral("Image"), this);
  auto* imageLayout = new QVBoxLayout(imageGroup);
  // The three buttons share one parent, the image group box, so they are exclusive; none starts
  // checked.
  for (QRadioButton* style : {scaled_, tiled_, deflt_}) imageLayout->addWidget(style);
  auto* groups = new QHBoxLayout;
  groups->addWidget(colourGroup);
  groups->addWidget(imageGroup);
  auto* okay = new QPushButton(QStringLiteral("Okay"), this);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  auto* help = HelpButton(*this, desktop, msg::kBackgroundHelp);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(groups);
  layout->addLayout(ButtonRow({okay, help, cancel}));
  connect(okay, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

BackgroundChoice BackgroundDialog::choice() const {
  BackgroundChoice choice;
  // Anything but Okay gives the default: style Color with no colour.
  if (result() != QDialog::Accepted) return choice;
  if (useColour_->isChecked()) {
    // A checked colour box settles the choice: the style stays Color whichever radio button is
    // set.
    choice.colour = kBackgroundColours[colour_->value()].rgb;
    return choice;
  }
  // Tiled wins over Scaled. With Deflt or no button checked, the style is Default, which
  // SetDesktopBackground treats as no image.
  choice.style = tiled_->isChecked()    ? BackgroundStyle::Tiled
                 : scaled_->isChecked() ? BackgroundStyle::Scaled
                                        : BackgroundStyle::Default;
  return choice;
}

void DesktopBackgroundCommand(Desktop& desktop, WindowId owner, const std::string& image) {
  BackgroundDialog dialog(desktop, QtDesktop::widgetOf(owner));
  // The choice is read only after the dialog has closed; the decoder lives just for this call.
  RunDialog(dialog);
  QtImageDecoder decoder;
  SetDesktopBackground(desktop, owner, dialog.choice(), image, decoder);
}

}  // namespace qx
