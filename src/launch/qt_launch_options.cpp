/*
 * Holds the five option buttons of a launch: Full Screen, Maximized, Minimized, a Default radio,
 * and the Keep check box. show presets them from flags, chosen reads them back, and row lays them
 * out. The buttons are children of the given widget, which owns them.
 */
#include "launch/qt_launch_options.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace qx {

// Qt radio buttons sharing a parent are auto-exclusive, so among these four only one stays checked
// when they are the parent's only radio buttons.
LaunchOptionButtons::LaunchOptionButtons(QWidget* parent, const QString& defaultText)
    : fullScreen(new QRadioButton(QStringLiteral("Full Screen"), parent)),
      maximized(new QRadioButton(QStringLiteral("Maximized"), parent)),
      minimized(new QRadioButton(QStringLiteral("Minimized"), parent)),
      defaultKind(new QRadioButton(defaultText, parent)),
      keep(new QCheckBox(QStringLiteral("Keep"), parent)) {}

void LaunchOptionButtons::show(const LaunchFlags& launch) {
  fullScreen->setChecked(launch.fullScreen);
  maximized->setChecked(launch.maximized);
  minimized->setChecked(launch.minimized);
  // Default is checked exactly when no window state is set; for example, {false, false, false,
  // true} checks Default and Keep.
  defaultKind->setChecked(!launch.fullScreen && !launch.maximized && !launch.minimized);
  keep->setChecked(launch.keep);
}

LaunchFlags LaunchOptionButtons::chosen() const {
  // Default has no flag of its own, so choosing it gives all three window states false.
  return {fullScreen->isChecked(), maximized->isChecked(), minimized->isChecked(),
          keep->isChecked()};
}

QHBoxLayout* LaunchOptionButtons::row() const {
  auto* row = new QHBoxLayout;
  for (QWidget* button : {static_cast<QWidget*>(fullScreen), static_cast<QWidget*>(maximized),
                          static_cast<QWidget*>(minimized), static_cast<QWidget*>(defaultKind),
                          static_cast<QWidget*>(keep)})
    row->addWidget(button);
  return row;
}

}  // namespace qx
