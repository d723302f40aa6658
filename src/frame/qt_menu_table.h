#pragma once
// Menus built from tables of item texts: "~" stands before the mnemonic
// letter, "\t" before the key text shown at the right.
#include <QHash>
#include <QString>
#include <functional>
#include <initializer_list>

class QAction;
class QMenu;
class QObject;

namespace qx {

// The item text as Qt shows it: "~" becomes the mnemonic mark and a "&" of
// the text stays an "&".
QString MenuText(const char* text);

// One row of a menu table; a row without text is a separator.
struct MenuItem {
  const char* text;
  int command;
};

// Adds the rows to `menu` in order. Triggering an item calls `run` with its
// command while `context` lives; `actions`, when given, keeps each item under
// its command.
void AddMenuItems(QMenu* menu, std::initializer_list<MenuItem> items, QObject* context,
                  const std::function<void(int)>& run, QHash<int, QAction*>* actions = nullptr);

}  // namespace qx
