// Connect's compatibility table: which relay suits which diagram.
#include "diagram/link/DeviceModelCheck.h"

#include <gtest/gtest.h>

using namespace dorvik;

TEST(DeviceModelCheck, CodesMapToModelIndexes)
{
    // Each pair holds a device code and the index it must give. The codes have gaps, so a code
    // such as 1 returns an empty optional instead of a neighbouring index.
    const std::pair<int, int> map[] = {{0, 1}, {4, 2}, {8, 0}, {16, 4}, {20, 5}, {24, 3}, {48, 6}, {52, 7}};
    for (const auto& [code, index] : map) EXPECT_EQ(ModelIndexOfDeviceCode(code), index) << code;
    EXPECT_FALSE(ModelIndexOfDeviceCode(1).has_value());
    // Code 8 maps to index 0, so getting 3 shows that the index passed in is kept.
    EXPECT_EQ(CheckDeviceModel(0x99, 8, 3).modelIndex, 3) << "an unknown code keeps the index";
}

TEST(DeviceModelCheck, CompatibilityTable)
{
    struct Case {
        int device, document;
        bool suits;
        const char* why;
    };
    // The bits count in two directions. 0x04, 0x10 and 0x20 are abilities: set in the diagram,
    // they must be set in the relay. 0x01 and 0x08 are limits: set in the relay, they must be set
    // in the diagram. So 0x18 against 0x10 fails on 0x08 alone.
    const Case cases[] = {
        {0x04, 0x04, true, "same model"},
        {0x01, 0x00, false, "0x01: the relay has it, the diagram not"},
        {0x00, 0x01, true, "0x01: the diagram has it, the relay not"},
        {0x00, 0x04, false, "0x04 PWM: the diagram uses it, the relay lacks it"},
        {0x04, 0x00, true, "0x04 PWM: the relay has more"},
        {0x08, 0x00, false, "0x08 no analog: the relay lacks what the diagram may use"},
        {0x00, 0x08, true, "0x08: the diagram has no analog inputs, the relay has"},
        {0x00, 0x10, false, "0x10 wide: the diagram needs it"},
        {0x10, 0x00, true, "0x10: the relay has more"},
        {0x10, 0x30, false, "0x20 links: the diagram needs them"},
        {0x34, 0x30, true, "0x20 with more on the relay"},
        {0x18, 0x10, false, "0x08 on the relay only"},
        {0x18, 0x18, true, "0x18 both"},
    };
    for (const Case& c : cases) EXPECT_EQ(DeviceModelSuits(c.device, c.document), c.suits) << c.why;
}
