#pragma once
// Menu 1000, the main menu of Selvan, as data: drop-down menus of command ids with the
// numbers of their texts. The frame builds the real menu from it; the texts come from
// the string table, so that a language file changes every item.
#include <string_view>
#include <vector>

namespace selvan {

// String numbers of the menu texts: item text of command id n = MenuTextBase + n; hint
// (tooltip) of command id n = HintTextBase + n.
constexpr int MenuTextBase = 10000;
constexpr int HintTextBase = 11000;
constexpr int menuTextId(int command) { return MenuTextBase + command; }
constexpr int hintTextId(int command) { return HintTextBase + command; }

enum class MenuEntryKind {
    Command,         // an item that runs a command
    Separator,
    SubMenu,         // an item that opens the entries in `children`
    RecentFiles,     // where the recent-program items 890..897 and separator 898 go
};

struct MenuEntry {
    MenuEntryKind kind = MenuEntryKind::Command;
    int id = 0;                      // command id (also of a sub-menu)
    bool checkable = false;
    std::string_view shortcut;       // key shown beside the item, e.g. "Ctrl+N"
    std::vector<MenuEntry> children; // sub-menu entries
    int textId() const { return menuTextId(id); }
};

struct MenuDropDown {
    int textId = 0;
    std::vector<MenuEntry> entries;
};

// Indices of the drop-down menus that the client addresses.
constexpr int FileMenuIndex = 0;     // Exit and the recent programs
constexpr int ProgramMenuIndex = 1;  // 202, 203
constexpr int RelayMenuIndex = 2;    // 301..304, 312, 313
constexpr int ViewMenuIndex = 3;     // 401..410

// Menu 1000, drop-downs from left to right.
std::vector<MenuDropDown> MainMenu1000();

} // namespace selvan
