/*
 * Carries the model choice from the program tables to the dialog and back. TypeChoiceFor makes a
 * separate copy of the stored choice, selectRow and selectOption change only that copy, and
 * ApplyTypeChoice alone writes to the tables and the panel.
 */
#include "ladder/app/TypeChoice.h"

#include <algorithm>
#include <array>

namespace selvan {

bool modelHasTypeOption(int model)
{
    constexpr std::array<int, 14> without = {1, 3, 5, 7, 9, 11, 17, 19, 21, 23, 25, 27, 67, 83};
    return std::find(without.begin(), without.end(), model) == without.end();
}

void TypeChoice::selectRow(int newRow)
{
    if (newRow < 0 || newRow >= static_cast<int>(TypeModelTable.size())) return;
    const TypeModelRow& r = TypeModelTable[static_cast<std::size_t>(newRow)];
    row = newRow;
    modelCode = r.modelCode;
    descriptionId = r.descriptionId;
}

void TypeChoice::selectOption(int newOption)
{
    if (newOption >= 0 && newOption < TypeOptionCount) option = newOption;
}

TypeChoice TypeChoiceFor(const ProgramTables& t)
{
    TypeChoice c;
    // The default row is taken first, so a stored code without a row, such as 48, leaves row 1
    // with model code 0.
    c.selectRow(TypeDefaultRow);
    for (std::size_t i = 0; i < TypeModelTable.size(); ++i)
        if (TypeModelTable[i].modelCode == t.ModelCode()) c.selectRow(static_cast<int>(i));
    const int option = t.DeviceOptions[5];
    c.option = (option >= 0 && option < TypeOptionCount) ? option : 0;
    return c;
}

void ApplyTypeChoice(ProgramTables& t, PanelState& panel, const TypeChoice& choice)
{
    t.setting(Setting::ModelCode) = choice.modelCode;
    // The choice keeps its option; just the stored value becomes 0.
    t.DeviceOptions[5] = choice.optionEnabled() ? choice.option : 0;
    if (choice.modelCode != 48 && choice.modelCode != 52) {
        t.DeviceOptions[0] = 1;
        panel.SetScreenCursor.Column = 11;
        if (panel.SetScreenCursor.Row == 1) panel.SetScreenCursor.Row = 0;
    }
}

} // namespace selvan
