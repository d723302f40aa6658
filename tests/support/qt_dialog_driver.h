#pragma once
// Window tests: driving the dialogs that RunDialog shows, and finding their
// widgets by the text they show. Header only, as the window tests alone link Qt.
//
//   test::DriveDialogs<StringEntryDialog>([&](StringEntryDialog& d) {
//     d.entry()->setText("120");
//     d.okayButton()->click();
//   });
//
// Each shown dialog goes to the driver given for its class (found by
// qobject_cast); drivers for different classes stand side by side, so a test
// can drive a dialog and answer the message boxes it shows. A dialog that no
// driver takes while some are given fails the test and is cancelled, since
// nothing else would end it.
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

#include "platform/qt_dialog_runner.h"

namespace qx::test {

namespace detail {

struct DialogDriver {
  const QMetaObject* dialogClass;
  std::function<void(QDialog&)> drive;
};

inline std::vector<DialogDriver>& DialogDrivers() {
  static std::vector<DialogDriver> drivers;
  return drivers;
}

// The driver of the nearest class the dialog is of.
inline void DriveShownDialog(QDialog& dialog) {
  const DialogDriver* nearest = nullptr;
  for (const DialogDriver& driver : DialogDrivers())
    if (dialog.metaObject()->inherits(driver.dialogClass) &&
        (!nearest || driver.dialogClass->inherits(nearest->dialogClass)))
      nearest = &driver;
  if (nearest) {
    const auto drive = nearest->drive;  // the driver may replace itself
    return drive(dialog);
  }
  QTest::qFail(qPrintable(QStringLiteral("no driver for the dialog \"%1\" (%2)")
                              .arg(dialog.windowTitle(), dialog.metaObject()->className())),
               __FILE__, __LINE__);
  dialog.reject();
}

}  // namespace detail

// From now on each shown dialog of class `Dialog` goes to `drive`, in place of
// the driver given before for that class; nullptr takes that driver away.
template <class Dialog>
void DriveDialogs(std::function<void(Dialog&)> drive) {
  auto& drivers = detail::DialogDrivers();
  std::erase_if(drivers, [](const detail::DialogDriver& d) {
    return d.dialogClass == &Dialog::staticMetaObject;
  });
  if (drive)
    drivers.push_back({&Dialog::staticMetaObject, [drive = std::move(drive)](QDialog& dialog) {
                         drive(*qobject_cast<Dialog*>(&dialog));
                       }});
  dialogShownHook = drivers.empty() ? nullptr : &detail::DriveShownDialog;
}

// Takes every driver away, as a test's cleanup does.
inline void StopDrivingDialogs() {
  detail::DialogDrivers().clear();
  dialogShownHook = nullptr;
}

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
