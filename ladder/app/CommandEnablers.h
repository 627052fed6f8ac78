#pragma once
// Which commands of the client window are enabled, and which menu items carry a check
// mark, for the current state of the program tables. The toolbar, the palette and the
// menus all follow these answers.
#include "ladder/program/ProgramTables.h"

#include <array>

namespace selvan {

// Edit mode: a program is open in the ladder view, and it neither runs nor is monitored.
bool isEditMode(const ModeFlags& mode);

// What the menu checks need beyond the program tables.
struct MenuCheckInputs {
    bool paletteVisible = false;   // the element palette's window is shown
    bool deviceRunning = false;    // the relay's last reported run state
    bool operator==(const MenuCheckInputs&) const = default;
};

// Everything the enablers and the check marks read: equal inputs give every command the
// same state, so that the states need setting again only once these have changed.
struct CommandInputs {
    ModeFlags mode;                // the flags the answers read; the others stay false
    int model = 0;
    int deviceInitialMode = 0;
    MenuCheckInputs checks;
    bool operator==(const CommandInputs&) const = default;
};
CommandInputs commandInputs(const ProgramTables& t, const MenuCheckInputs& checks = {});

// The enabler of a command id. Commands without an enabler of their own are enabled;
// ids that no handler takes (311 to 313 and unknown ids) are disabled.
bool IsCommandEnabled(int id, const CommandInputs& in);
bool IsCommandEnabled(int id, const ProgramTables& t);

// The items whose check marks the client keeps up to date, and which of them are checked.
constexpr std::array<int, 16> MenuCheckItems = {202, 203, 301, 302, 303, 304, 312, 313,
                                                401, 402, 403, 406, 407, 408, 409, 410};
bool IsMenuItemChecked(int id, const CommandInputs& in);
bool IsMenuItemChecked(int id, const ProgramTables& t, const MenuCheckInputs& checks);

} // namespace selvan
