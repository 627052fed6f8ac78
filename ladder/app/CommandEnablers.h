#pragma once
// Which commands of the client window are enabled, and which menu items carry a check
// mark, for the current state of the program tables. The toolbar, the palette and the
// menus all follow these answers.
#include "ladder/program/ProgramTables.h"

#include <array>

namespace selvan {

// Edit mode: a program is open in the ladder view, and it neither runs nor is monitored.
bool isEditMode(const ModeFlags& mode);

// The enabler of a command id. Commands without an enabler of their own are enabled;
// ids that no handler takes (311 to 313 and unknown ids) are disabled.
bool IsCommandEnabled(int id, const ProgramTables& t);

// What the menu checks need beyond the program tables.
struct MenuCheckInputs {
    bool paletteVisible = false;   // the element palette's window is shown
    bool deviceRunning = false;    // the relay's last reported run state
};

// The items whose check marks the client keeps up to date, and which of them are checked.
constexpr std::array<int, 16> MenuCheckItems = {202, 203, 301, 302, 303, 304, 312, 313,
                                                401, 402, 403, 406, 407, 408, 409, 410};
bool IsMenuItemChecked(int id, const ProgramTables& t, const MenuCheckInputs& in);

} // namespace selvan
