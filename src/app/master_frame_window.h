#pragma once
// The frame of the master window: title "QX:  Select (Master)", its menu bar
// and key table. Paths handed over by later starts arrive at openPath.
#include <QHash>
#include <QMainWindow>
#include <QStringList>

#include "platform/desktop.h"

class QListWidget;

namespace qx {

class MasterFrameWindow : public QMainWindow {
  Q_OBJECT

 public:
  MasterFrameWindow(Desktop& desktop, const std::vector<std::string>& arguments);

  // The paths this window was asked to open, in order of arrival.
  const QStringList& openedPaths() const { return openedPaths_; }

 public slots:
  // UM_OPENPATH: a path handed over by a later start (relative names are meant
  // against `baseDirectory`, where that start ran).
  void openPath(const QString& path, const QString& baseDirectory);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildMenuBar();
  void buildKeys();
  // Runs a menu command by its plain name; says so when it is not built yet.
  void runCommand(const QString& command);
  void notAvailableYet(const QString& command);
  void runMacro(int slot);

  Desktop& desktop_;
  QListWidget* opened_;
  QStringList openedPaths_;
  QHash<QString, QAction*> actions_;  // menu items by their plain text
};

}  // namespace qx
