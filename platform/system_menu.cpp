/*
 * Builds and edits the item list of a window's system menu. Every item passes through MakeItem,
 * which gives separators and commands a uniform form that ItemId relies on.
 */
#include "system_menu.h"

namespace {

MenuItem MakeItem(unsigned flags, unsigned id, const char* text) {
    MenuItem item;
    // Other bits, such as MF_BYPOSITION, describe the call and not the item, so they are dropped.
    item.Flags = flags & (MF_SEPARATOR | MF_GRAYED);
    item.Id = item.IsSeparator() ? 0 : id;
    item.Text = item.IsSeparator() || !text ? "" : text;
    return item;
}

}  // namespace

SystemMenu SystemMenu::Standard() {
    SystemMenu menu;
    menu.items_ = {
        MakeItem(MF_STRING, static_cast<unsigned>(SC_RESTORE), "&Restore"),
        MakeItem(MF_STRING, static_cast<unsigned>(SC_MOVE), "&Move"),
        MakeItem(MF_STRING, static_cast<unsigned>(SC_SIZE), "&Size"),
        MakeItem(MF_STRING, static_cast<unsigned>(SC_MINIMIZE), "Mi&nimize"),
        MakeItem(MF_STRING, static_cast<unsigned>(SC_MAXIMIZE), "Ma&ximize"),
        MakeItem(MF_SEPARATOR, 0, nullptr),
        MakeItem(MF_STRING, static_cast<unsigned>(SC_CLOSE), "&Close"),
    };
    return menu;
}

bool SystemMenu::Insert(unsigned position, unsigned flags, unsigned id, const char* text) {
    // In the standard menu of seven items, position 6 inserts before Close, while 7 or more
    // appends.
    const auto at = position >= items_.size() ? items_.end() : items_.begin() + position;
    items_.insert(at, MakeItem(flags, id, text));
    return true;
}

bool SystemMenu::Delete(unsigned position) {
    if (position >= items_.size()) return false;
    items_.erase(items_.begin() + position);
    return true;
}

bool SystemMenu::Modify(unsigned position, unsigned flags, unsigned id, const char* text) {
    if (position >= items_.size()) return false;
    // Replaces the whole item, so an earlier grayed state does not carry over.
    items_[position] = MakeItem(flags, id, text);
    return true;
}

unsigned SystemMenu::ItemId(unsigned position) const {
    if (position >= items_.size() || items_[position].IsSeparator()) return static_cast<unsigned>(-1);
    return items_[position].Id;
}
