#include "system_menu_setup.h"

#include "icon_window.h"

void SetUpSystemMenu(WindowHandle window) {
    Platform& desktop = ActivePlatform();
    const MenuHandle menu = desktop.GetSystemMenu(window, false);
    // Positions count from 0 at the time of each edit, so the order matters.
    desktop.InsertMenu(menu, 0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    desktop.InsertMenu(menu, 0, MF_BYPOSITION | MF_STRING, AboutCommand, "&About Kestrane...");
    desktop.DeleteMenu(menu, 4, MF_BYPOSITION);  // Size
    desktop.DeleteMenu(menu, 5, MF_BYPOSITION);  // Maximize
    desktop.ModifyMenu(menu, 2, MF_BYPOSITION | MF_STRING, desktop.GetMenuItemID(menu, 2), "C&urrent Meridian");
    desktop.InsertMenu(menu, 3, MF_BYPOSITION | MF_STRING, HelpCommand, "&Help");
    desktop.InsertMenu(menu, 4, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    desktop.InsertMenu(menu, 3, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
}
