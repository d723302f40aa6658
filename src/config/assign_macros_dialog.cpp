/*
 * Builds a two-column grid of the macro fields, filled from MacroTextsOf, and on Okay hands their
 * texts to TakeMacros, which decides whether the dialog closes.
 */
#include "config/assign_macros_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "launch/qt_dialog_buttons.h"
#include "platform/qt_desktop.h"
#include "platform/qt_dialog_runner.h"

namespace qx {

namespace {
constexpr int kHelpPanel = 60;
constexpr int kFieldWidth = 280;
}  // namespace

AssignMacrosDialog::AssignMacrosDialog(Desktop& desktop, QWidget* owner,
                                       std::array<Slot, kMacroSlots>& macros)
    : QDialog(owner), desktop_(desktop), macros_(macros) {
  setWindowTitle(QStringLiteral("QX:  Assign Macros"));
  auto* grid = new QGridLayout;
  // Each column: a heading over the labels "F1:" to "F12:" and their fields.
  const QString headings[] = {QStringLiteral("Shift"), QStringLiteral("CTRL")};
  for (int column = 0; column < 2; ++column)
    grid->addWidget(new QLabel(headings[column], this), 0, column * 2 + 1);
  const MacroTexts texts = MacroTextsOf(macros);
  for (std::size_t slot = 0; slot < kMacroSlots; ++slot) {
    // Slot 5 lands in row 3, below the heading row, and column 2: its label is "F3:" and its field
    // is in the CTRL column.
    const int row = static_cast<int>(slot / 2) + 1;
    const int column = static_cast<int>(slot % 2) * 2;
    auto* field = new QLineEdit(QString::fromStdString(texts[slot]), this);
    // Qt counts this length in characters, while TakeMacros checks the trimmed text in bytes.
    field->setMaxLength(kMacroTextBytes);
    field->setMinimumWidth(kFieldWidth);
    auto* label = new QLabel(QStringLiteral("F%1:").arg(row), this);
    label->setBuddy(field);
    grid->addWidget(label, row, column);
    grid->addWidget(field, row, column + 1);
    fields_[slot] = field;
  }

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(OkayHelpCancel(*this, desktop, kHelpPanel));
}

void AssignMacrosDialog::accept() {
  MacroTexts texts;
  for (std::size_t slot = 0; slot < kMacroSlots; ++slot)
    texts[slot] = fields_[slot]->text().toStdString();
  // On refusal TrimEntries has already told the user, macros_ is unchanged, and the dialog stays
  // open.
  if (!TakeMacros(desktop_, QtDesktop::idOf(this), texts, macros_)) return;
  QDialog::accept();
}

bool AssignMacros(Desktop& desktop, WindowId owner, std::array<Slot, kMacroSlots>& macros) {
  AssignMacrosDialog dialog(desktop, QtDesktop::widgetOf(owner), macros);
  return RunDialog(dialog) == QDialog::Accepted;
}

}  // namespace qx
