/*
 * Builds Qt menus from tables of texts and commands: each text is put into Qt's mnemonic syntax,
 * and each item's trigger calls one shared runner with its command.
 */
#include "frame/qt_menu_table.h"

#include <QAction>
#include <QMenu>

namespace qx {

QString MenuText(const char* text) {
  // The order matters: "R&D ~Save" becomes "R&&D &Save", while replacing "~" first would get its
  // new "&" doubled as well.
  return QString::fromUtf8(text).replace('&', "&&").replace('~', '&');
}

void AddMenuItems(QMenu* menu, std::initializer_list<MenuItem> items, QObject* context,
                  const std::function<void(int)>& run, QHash<int, QAction*>* actions) {
  for (const MenuItem& item : items) {
    if (!item.text) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(MenuText(item.text));
    if (actions) actions->insert(item.command, action);
    QObject::connect(action, &QAction::triggered, context,
                     [run, command = item.command] { run(command); });
  }
}

}  // namespace qx
