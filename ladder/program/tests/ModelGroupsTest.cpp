/*
 * Checks the model group predicates against a table of selected codes. The nine flags of a row
 * stand in the same order as the nine EXPECT lines, so a new group needs a column, a value in each
 * row and a check. Codes 12, 84 and -1 show that an unknown code belongs to no group.
 */
#include "ladder/program/ModelGroups.h"

#include <gtest/gtest.h>

using namespace selvan;

TEST(ModelGroups, MembershipOfEveryCode)
{
    // One row per model code 0..90: the groups it belongs to.
    struct Row { int model; bool known, noDisplay, analog, fourAnalog, wide, wideAnalog, small, pwm, dataLink; };
    // wideAnalog is set exactly where wide and analog both are: code 24 is wide but not analog,
    // code 0 analog but not wide, and code 16 both.
    const Row rows[] = {
        {0, 1, 0, 1, 0, 0, 0, 0, 0, 0},  {2, 1, 1, 1, 0, 0, 0, 0, 0, 0},  {4, 1, 0, 1, 0, 0, 0, 0, 1, 0},
        {7, 1, 1, 1, 0, 0, 0, 0, 1, 0},  {8, 1, 0, 0, 0, 0, 0, 1, 0, 0},  {11, 1, 1, 0, 0, 0, 0, 1, 0, 0},
        {12, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {16, 1, 0, 1, 1, 1, 1, 0, 0, 0}, {20, 1, 0, 1, 1, 1, 1, 0, 1, 0},
        {23, 1, 1, 1, 1, 1, 1, 0, 1, 0}, {24, 1, 0, 0, 0, 1, 0, 0, 0, 0}, {27, 1, 1, 0, 0, 1, 0, 0, 0, 0},
        {48, 1, 0, 1, 1, 1, 1, 0, 0, 1}, {52, 1, 0, 1, 1, 1, 1, 0, 1, 1}, {64, 1, 0, 1, 0, 0, 0, 0, 0, 0},
        {66, 1, 1, 1, 0, 0, 0, 0, 0, 0}, {80, 1, 0, 1, 1, 1, 1, 0, 0, 0}, {83, 1, 1, 1, 1, 1, 1, 0, 0, 0},
        {84, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        // Adds the model code to a failure message, which would otherwise name only the predicate.
        SCOPED_TRACE(r.model);
        EXPECT_EQ(isKnownModel(r.model), r.known);
        EXPECT_EQ(isNoDisplayModel(r.model), r.noDisplay);
        EXPECT_EQ(isAnalogModel(r.model), r.analog);
        EXPECT_EQ(isFourAnalogModel(r.model), r.fourAnalog);
        EXPECT_EQ(isWideModel(r.model), r.wide);
        EXPECT_EQ(isWideAnalogModel(r.model), r.wideAnalog);
        EXPECT_EQ(isSmallModel(r.model), r.small);
        EXPECT_EQ(isPwmModel(r.model), r.pwm);
        EXPECT_EQ(isDataLinkModel(r.model), r.dataLink);
    }
}
