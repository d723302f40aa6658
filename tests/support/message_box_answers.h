#pragma once
// Window tests: answers QX's message boxes from a queue and keeps their texts.
// Header only, as the window tests alone link Qt.
#include <QAbstractButton>
#include <QMessageBox>
#include <QStringList>
#include <deque>

#include "support/qt_dialog_driver.h"

namespace qx::test {

// Each box gets the next queued answer, or `whenDry` once the queue is empty.
// A box without that button gets `otherwise`, then its "Enter" button, and is
// accepted when it has neither.
struct MessageBoxAnswers {
  explicit MessageBoxAnswers(QMessageBox::StandardButton whenDry = QMessageBox::NoButton,
                             QMessageBox::StandardButton otherwise = QMessageBox::NoButton) {
    DriveDialogs<QMessageBox>([this, whenDry, otherwise](QMessageBox& box) {
      texts << box.text();
      QMessageBox::StandardButton press = whenDry;
      if (!answers.empty()) {
        press = answers.front();
        answers.pop_front();
      }
      if (QAbstractButton* b = box.button(press)) return b->click();
      if (QAbstractButton* b = box.button(otherwise)) return b->click();
      for (QAbstractButton* b : box.buttons())
        if (b->text() == QStringLiteral("Enter")) return b->click();
      box.accept();
    });
  }
  ~MessageBoxAnswers() { DriveDialogs<QMessageBox>(nullptr); }
  MessageBoxAnswers(const MessageBoxAnswers&) = delete;
  MessageBoxAnswers& operator=(const MessageBoxAnswers&) = delete;

  std::deque<QMessageBox::StandardButton> answers;
  QStringList texts;
};

}  // namespace qx::test
