// The information windows (fish and clutches, item lists, type, plant, accessory, pathogen, water
// and tank windows) in the program: the makers ShowItemInfo opens them with, and the menu items
// that open them.
#pragma once

#include <functional>

class QAction;
class QString;
class QWidget;

namespace ui {

// Registers the fish and clutch windows, the item lists, the type windows, the plant and
// accessory windows (with ShowItemInfo) and the description window (by name).
void RegisterLibraryForms();
// Connects the information menu items of the menu bar and the pop-up menu, the tank information
// item and the layout items to their windows, owned by `main` (the main window); `menu_item`
// finds the main window's items by name (null: none).
void ConnectLibraryMenus(QWidget& main, const std::function<QAction*(const QString&)>& menu_item);

}  // namespace ui
