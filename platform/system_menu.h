#pragma once
#include <string>
#include <vector>

#include "desktop_constants.h"

// A window's own copy of the system menu, edited by position as the program
// expects. Both backends keep their menus in this form; the Qt backend turns
// it into the window's and the tray icon's context menu.
struct MenuItem {
    unsigned Id = 0;       // the command; 0 for a separator
    unsigned Flags = 0;    // MF_SEPARATOR, MF_GRAYED
    std::string Text;      // Windows-1252, '&' marks the mnemonic

    bool IsSeparator() const { return (Flags & MF_SEPARATOR) != 0; }
};

class SystemMenu {
public:
    // The standard menu of a window with a title bar. Today's desktops have
    // no task list of their own to switch to, so "Switch To..." and the
    // separator before it are not part of it.
    static SystemMenu Standard();

    const std::vector<MenuItem>& Items() const { return items_; }

    // Positions count from 0; a position past the end appends, as the old
    // desktop did. Each returns false when the position names no item.
    bool Insert(unsigned position, unsigned flags, unsigned id, const char* text);
    bool Delete(unsigned position);
    bool Modify(unsigned position, unsigned flags, unsigned id, const char* text);
    // The command at the position, or -1 (as unsigned) for none or a separator.
    unsigned ItemId(unsigned position) const;

private:
    std::vector<MenuItem> items_;
};
