/*
 * Exercises the type choice end to end: tables are prepared with a model and option, TypeChoiceFor
 * derives a choice, the test changes it by row, option or direct assignment, and ApplyTypeChoice
 * writes it back. The first two cases look only at the derived choice. The later ones check which
 * device options and which settings cursor position change when it is applied.
 */
#include "ladder/app/TypeChoice.h"

#include <gtest/gtest.h>

using namespace selvan;

namespace {
// Start values go in first, since InitStartValues run later could overwrite the model and option
// under test.
ProgramTables tablesWith(int model, int option6)
{
    ProgramTables t;
    InitStartValues(t);
    t.setting(Setting::ModelCode) = model;
    t.DeviceOptions[5] = option6;
    return t;
}
} // namespace

TEST(TypeChoice, StartsOnTheRowOfTheCurrentModel)
{
    // Pairs of model code and expected row. Rows do not follow the order of the codes: model 8 is
    // on row 0 and model 0 on row 1.
    const int expectedRow[][2] = {{8, 0}, {0, 1}, {4, 2}, {24, 3}, {16, 4}, {20, 5}};
    for (auto [model, row] : expectedRow) {
        const TypeChoice c = TypeChoiceFor(tablesWith(model, 2));
        EXPECT_EQ(c.row, row) << model;
        EXPECT_EQ(c.modelCode, model);
        EXPECT_EQ(c.option, 2);
    }
}

TEST(TypeChoice, AnOtherModelSelectsModelZeroAndAnOptionAboveThreeGivesZero)
{
    for (int model : {48, 2, 99, -1}) {
        const TypeChoice c = TypeChoiceFor(tablesWith(model, 7));
        EXPECT_EQ(c.row, 1) << model;
        EXPECT_EQ(c.modelCode, 0);
        EXPECT_EQ(c.descriptionId, 4031);
        EXPECT_EQ(c.option, 0);
    }
    // A negative option falls back to 0 as well, here with a model that is in the table.
    EXPECT_EQ(TypeChoiceFor(tablesWith(0, -3)).option, 0);
}

TEST(TypeChoice, OkStoresModelOptionAndDataLinkRole)
{
    ProgramTables t = tablesWith(48, 0);
    // Cleared so that the 1 expected below can only come from applying the choice.
    t.DeviceOptions[0] = 0;
    TypeChoice c = TypeChoiceFor(t);   // row 1: model 0
    c.selectRow(0);
    c.selectOption(3);
    c.selectOption(9);                 // ignored
    c.selectRow(6);                    // ignored
    EXPECT_EQ(c.descriptionId, 4030);
    EXPECT_TRUE(c.optionEnabled());
    PanelState panel;
    panel.SetScreenCursor.Row = 1;
    ApplyTypeChoice(t, panel, c);
    EXPECT_EQ(t.ModelCode(), 8);
    EXPECT_EQ(t.DeviceOptions[5], 3);
    EXPECT_EQ(t.DeviceOptions[0], 1);
    EXPECT_EQ(panel.SetScreenCursor.Column, 11);
    EXPECT_EQ(panel.SetScreenCursor.Row, 0);
}

TEST(TypeChoice, DataLinkModelsKeepTheirRoleAndSettingsCursor)
{
    ProgramTables t = tablesWith(48, 0);
    t.DeviceOptions[0] = 0;
    PanelState panel;
    panel.SetScreenCursor = {3, 1, 0};
    TypeChoice c = TypeChoiceFor(t);
    // Assigned directly, because TypeChoiceFor has turned model 48 into model 0.
    c.modelCode = 48;                  // as a relay of that model reports itself
    ApplyTypeChoice(t, panel, c);
    EXPECT_EQ(t.DeviceOptions[0], 0);
    EXPECT_EQ(panel.SetScreenCursor.Column, 3);
    EXPECT_EQ(panel.SetScreenCursor.Row, 1);
}

TEST(TypeChoice, ModelsWithoutTheOptionStoreZero)
{
    for (const TypeModelRow& r : TypeModelTable) EXPECT_TRUE(modelHasTypeOption(r.modelCode)) << r.modelCode;
    EXPECT_FALSE(modelHasTypeOption(83));

    ProgramTables t = tablesWith(0, 0);
    TypeChoice c = TypeChoiceFor(t);
    c.modelCode = 83;                  // a model without the option, as the relay may report
    // A nonzero option, so the stored 0 shows that it was dropped.
    c.option = 2;
    EXPECT_FALSE(c.optionEnabled());
    PanelState panel;
    ApplyTypeChoice(t, panel, c);
    EXPECT_EQ(t.DeviceOptions[5], 0);
}
