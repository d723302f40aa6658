#pragma once
// The list of a group window or the Group Manager: titles sorted as the
// settings say, in the small font when it is chosen.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frame/settings.h"

class QListWidget;
class QMainWindow;
class QWidget;

namespace qx {

QListWidget* MakeGroupList(QWidget* parent, int identifier);
void FillGroupList(QListWidget& list, const std::vector<std::string>& titles,
                   const Settings& settings);
// Gives `window` `list` as its client, and runs `activate` on Enter or a
// double click in the list; the window is deleted when it closes.
void WireListWindow(QMainWindow& window, QListWidget& list, std::function<void()> activate);

// The selected item's text; nothing without a selection.
std::optional<std::string> SelectedText(const QListWidget& list);

}  // namespace qx
