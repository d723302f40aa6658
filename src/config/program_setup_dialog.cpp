/*
 * Qt dialog for the Program Setup entries: one line edit per kProgramSetup entry, filled from the
 * settings, a "Save as defaults" box set from autoSave, and the setup animation. OpenProgramSetup
 * takes the process-wide claim, builds the dialog, runs the opening checks on the stored settings,
 * then runs the dialog through RunDialog with a callback that plays the animation. Okay hands the
 * typed texts to TakeProgramSetup and closes the dialog only when it succeeds.
 */
#include "config/program_setup_dialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "launch/qt_dialog_buttons.h"
#include "platform/qt_desktop.h"
#include "platform/qt_dialog_runner.h"

namespace qx {

namespace {
constexpr int kHelpPanel = 47;
constexpr int kEntryWidth = 320;
}  // namespace

ProgramSetupDialog::ProgramSetupDialog(Desktop& desktop, QWidget* owner, Settings& settings,
                                       Profile& profile)
    : QDialog(owner),
      desktop_(desktop),
      settings_(settings),
      profile_(profile),
      animation_(new SetupAnimation(this)) {
  setWindowTitle(QStringLiteral("QX:  Program Setup"));
  auto* form = new QFormLayout;
  const ProgramSetupTexts texts = ProgramSetupTextsOf(settings);
  for (std::size_t i = 0; i < kProgramSetupEntries; ++i) {
    auto* field = new QLineEdit(QString::fromStdString(texts[i]), this);
    field->setMaxLength(kProgramSetupTextBytes);
    field->setMinimumWidth(kEntryWidth);
    // The dialog filters each entry's events so that eventFilter sees it lose the focus.
    field->installEventFilter(this);
    form->addRow(QString::fromLatin1(kProgramSetup[i].label), field);
    entries_[i] = field;
  }
  // Made after the entries: the focus starts in the first entry and Tab
  // goes down the entries to it.
  saveAsDefaults_ = new QCheckBox(QStringLiteral("Save as defaults"), this);
  // The box starts from the autoSave setting and is read again only when Okay is pressed.
  saveAsDefaults_->setChecked(settings.autoSave);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(animation_, 0, Qt::AlignLeft);
  layout->addLayout(form);
  layout->addWidget(saveAsDefaults_);
  layout->addLayout(OkayHelpCancel(*this, desktop, kHelpPanel));
}

ProgramSetupTexts ProgramSetupDialog::texts() const {
  ProgramSetupTexts texts;
  for (std::size_t i = 0; i < kProgramSetupEntries; ++i)
    texts[i] = entries_[i]->text().toStdString();
  return texts;
}

void ProgramSetupDialog::accept() {
  // A false result means nothing was taken, so the dialog stays open with the entries as typed.
  if (!TakeProgramSetup(desktop_, QtDesktop::idOf(this), texts(), saveAsDefaults_->isChecked(),
                        settings_, profile_))
    return;
  QDialog::accept();
}

bool ProgramSetupDialog::eventFilter(QObject* watched, QEvent* event) {
  // The filter only watches: every event, focus-out included, goes on to QDialog's own filter
  // unchanged.
  if (event->type() == QEvent::FocusOut) animation_->play();
  return QDialog::eventFilter(watched, event);
}

void OpenProgramSetup(Desktop& desktop, WindowId owner, Settings& settings, Profile& profile) {
  // The claim lives until this function returns, so it is released after the dialog ends,
  // whichever way it ends.
  const ProgramSetupClaim claim(desktop, owner);
  if (!claim.held()) return;
  ProgramSetupDialog dialog(desktop, QtDesktop::widgetOf(owner), settings, profile);
  // The check runs on the settings as stored, before the dialog runs, so a missing program is told
  // before the user edits anything.
  CheckProgramSetupOnOpening(desktop, owner, ProgramSetupTextsOf(settings));
  RunDialog(dialog, [&dialog] { dialog.animation()->play(); });
}

}  // namespace qx
