#pragma once
// The model choice behind TypeDialog: the six offered relay models, the option that the
// dialog edits (the sixth device option, the number of remote I/O units) and what OK
// stores.
#include "ladder/program/ProgramTables.h"
#include "ladder/sim/PanelState.h"

#include <array>

namespace selvan {

struct TypeModelRow {
    int listTextId;      // string shown in the model list
    int modelCode;       // ModelCode stored on OK
    int descriptionId;   // string describing the model
};

constexpr std::array<TypeModelRow, 6> TypeModelTable = {{
    {4004, 8, 4030},
    {4005, 0, 4031},
    {4006, 4, 4032},
    {4016, 24, 4042},
    {4017, 16, 4043},
    {4018, 20, 4044},
}};

// Row chosen for a model code that is not in the table.
constexpr int TypeDefaultRow = 1;
constexpr int TypeOptionCount = 4;      // option values "0".."3"

// Models for which the option does not apply (it is stored as 0).
bool modelHasTypeOption(int model);

struct TypeChoice {
    int row = TypeDefaultRow;
    int modelCode = 0;
    int descriptionId = 4031;
    int option = 0;

    // The option list is enabled unless the chosen model has no option.
    bool optionEnabled() const { return modelHasTypeOption(modelCode); }
    // A row of the model list was selected (rows outside the table are ignored).
    void selectRow(int newRow);
    // An option row was selected (values outside 0..3 are ignored).
    void selectOption(int newOption);
};

// The dialog's starting choice: the row of ModelCode (TypeDefaultRow for any other code)
// and the sixth device option (0 when it is outside 0..3).
TypeChoice TypeChoiceFor(const ProgramTables& t);

// What OK stores: ModelCode, the sixth device option (0 for a model without it) and,
// for every model other than 48 and 52, the data-link role option 1 with the emulated
// panel's settings cursor moved to column 11 (from row 1 to row 0).
void ApplyTypeChoice(ProgramTables& t, PanelState& panel, const TypeChoice& choice);

} // namespace selvan
