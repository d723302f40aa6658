/*
 * Builds, fills and reads the QListWidget of a group window or the Group Manager. FillGroupList
 * keeps the current item across a refill by matching its text, and WireListWindow ties the list to
 * its window.
 */
#include "launch/qt_group_list.h"

#include <QListWidget>
#include <QMainWindow>

#include "launch/program_groups.h"
#include "launch/qt_small_font.h"

namespace qx {

QListWidget* MakeGroupList(QWidget* parent, int identifier) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QStringLiteral("list%1").arg(identifier));
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  return list;
}

void FillGroupList(QListWidget& list, const std::vector<std::string>& titles,
                   const Settings& settings) {
  // The current text is saved before clear() deletes every item. Afterwards an item with exactly
  // that text becomes current again, so "Editor" stays selected after a re-sort, while a removed
  // or renamed title leaves no current item.
  const QString selected = list.currentItem() ? list.currentItem()->text() : QString();
  list.clear();
  for (const std::string& title : SortedTitles(titles, settings.descendingSort))
    list.addItem(QString::fromStdString(title));
  if (settings.smallFont) list.setFont(SmallBoldFont());
  const auto same = list.findItems(selected, Qt::MatchExactly);
  if (!selected.isEmpty() && !same.isEmpty()) list.setCurrentItem(same.first());
}

void WireListWindow(QMainWindow& window, QListWidget& list, std::function<void()> activate) {
  window.setAttribute(Qt::WA_DeleteOnClose);
  window.setCentralWidget(&list);
  // The window is the connection's context, so the connection ends when the window is deleted on
  // close.
  QObject::connect(&list, &QListWidget::itemActivated, &window, std::move(activate));
}

std::optional<std::string> SelectedText(const QListWidget& list) {
  const QList<QListWidgetItem*> items = list.selectedItems();
  if (items.isEmpty()) return std::nullopt;
  return items.first()->text().toStdString();
}

}  // namespace qx
