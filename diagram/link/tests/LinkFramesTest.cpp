// Dorvik's frame builders, byte for byte, and the ops they go with.
#include "diagram/link/LinkFrames.h"

#include <gtest/gtest.h>

#include <functional>

using namespace dorvik;
namespace Op = relaylink::ExchangeOp;

namespace {

struct FrameCase {
    const char* what;
    std::function<LinkFrame()> build;
    // The checksum is part of the expected text, so a change to any byte of a frame shows up
    // twice.
    std::string text;     // after STX, before ETX: '?', station, '1', command, checksum
    int op;
};

// The checks on the two end bytes don't stop the test, so the text between them is still compared
// when one of them is wrong.
std::string wire(const LinkFrame& f)
{
    const auto b = f.frame.bytes();
    EXPECT_EQ(b.front(), relaylink::STX);
    EXPECT_EQ(b.back(), relaylink::ETX);
    return std::string(b.begin() + 1, b.end() - 1);
}

} // namespace

TEST(LinkFrames, EveryBuilderGivesItsExactFrameAndOp)
{
    // The six values all differ, so two swapped fields would change the text. They appear as 03 14
    // 05 00 24 02 29: weekday, hour, minute, a 00, then year, month and day.
    DeviceClock clock;
    clock.g_nRtcWeekday = 3;
    clock.g_nRtcHour = 14;
    clock.g_nRtcMinute = 5;
    clock.g_nRtcYear = 24;
    clock.g_nRtcMonth = 2;
    clock.g_nRtcDay = 29;
    // The last two characters are the low byte of the sum of all bytes before them, STX included,
    // in upper-case hex. For "?011IR" that is 02+3F+30+31+31+49+52 = 16E, hence "6E". Number
    // formats differ by field: password 42 goes out as decimal "0042", item 12 as hex "0C", and an
    // analog offset of -7 as "-07" with its sign.
    const std::vector<FrameCase> cases = {
        {"IR", [] { return BuildIdReadFrame(1); }, "?011IR6E", Op::IdRead},
        {"IR to 7", [] { return BuildIdReadFrame(7); }, "?071IR74", Op::IdRead},
        {"IW", [] { return BuildIdWriteFrame(1, 7); }, "?011IW07DA", Op::IdWrite},
        {"MR", [] { return BuildModelReadFrame(1); }, "?011MR72", Op::ModelRead},
        {"MR to 99", [] { return BuildModelReadFrame(99); }, "?991MR83", Op::ModelRead},
        {"CL", [] { return BuildClearFrame(1); }, "?011CL62", Op::Clear},
        {"ST", [] { return BuildStopFrame(1); }, "?011ST7A", Op::Stop},
        {"RU", [] { return BuildRunFrame(1); }, "?011RU7A", Op::Run},
        {"PA", [] { return BuildPasswordFrame(1, 42); }, "?011PA00422A", Op::Password},
        {"PA to 0", [] { return BuildPasswordFrame(0, 9999); }, "?001PA999947", Op::Password},
        {"DRB", [] { return BuildBlockReadFrame(1, 5); }, "?011DRB0510", Op::BlockRead},
        {"ORH", [] { return BuildItemReadFrame(1, Op::ItemReadH, 12); }, "?011ORH0C2F", Op::ItemReadH},
        {"ORS", [] { return BuildItemReadFrame(1, Op::ItemReadS, 1); }, "?011ORS0128", Op::ItemReadS},
        {"SR", [] { return BuildSystemReadFrame(1); }, "?011SR78", Op::SystemRead},
        {"SW", [] { return BuildSystemWriteFrame(1, 3, SystemSettings{1, 2, 0, 1}); }, "?011SW311201A5",
         Op::SystemWrite},
        {"AR", [] { return BuildAnalogReadFrame(1, 2); }, "?011AR298", Op::AnalogRead},
        {"AW", [] { return BuildAnalogWriteFrame(1, 3, AnalogChannel{120, -7, 0}); }, "?011AW3120-07C5",
         Op::AnalogWrite},
        {"XR", [] { return BuildExpansionReadFrame(1); }, "?011XR7D", Op::ExpansionRead},
        {"XW", [] { return BuildExpansionWriteFrame(1, ExpansionSettings{2, 1}); }, "?011XW21E5", Op::ExpansionWrite},
        {"BRR01", [] { return BuildClockReadFrame(1); }, "?011BRR011A", Op::ClockRead},
        {"BWR01", [clock] { return BuildClockWriteFrame(1, clock); }, "?011BWR0103140500240229DF", Op::ClockWrite},
    };
    for (const FrameCase& c : cases) {
        const LinkFrame f = c.build();
        EXPECT_EQ(wire(f), c.text) << c.what;
        EXPECT_EQ(f.op, c.op) << c.what;
        // The length table is indexed by op and kept apart from the builders, so this catches one
        // of them changing without the other.
        EXPECT_EQ(f.frame.size(), relaylink::exchangeOpLengths(c.op).frame) << c.what;
    }
}

TEST(LinkFrames, HexDigitsAboveNine)
{
    EXPECT_EQ(HexDigit(0), '0');
    EXPECT_EQ(HexDigit(9), '9');
    EXPECT_EQ(HexDigit(10), 'A');
    EXPECT_EQ(HexDigit(15), 'F');
    // 16 no longer fits one hex digit, and it throws instead of giving a wrong character.
    EXPECT_THROW(HexDigit(16), std::invalid_argument);
}

TEST(LinkFrames, ValuesOutsideTheirRangesAreRefused)
{
    // 100 is the first station number that needs three digits, while the frame has room for two.
    // Password 10000 below fails in the same way against four digits.
    EXPECT_THROW(BuildModelReadFrame(100), std::invalid_argument);
    EXPECT_THROW(BuildIdWriteFrame(1, -1), std::invalid_argument);
    EXPECT_THROW(BuildPasswordFrame(1, 10000), std::invalid_argument);
    EXPECT_THROW(BuildBlockReadFrame(1, 0), std::invalid_argument);
    EXPECT_THROW(BuildItemReadFrame(1, Op::ItemReadQ, 16), std::invalid_argument);
    // The item number is good here; it is the op that is refused, because ModelRead isn't an item
    // read.
    EXPECT_THROW(BuildItemReadFrame(1, Op::ModelRead, 1), std::invalid_argument);
    EXPECT_THROW(BuildSystemWriteFrame(1, 8, {}), std::invalid_argument);
    EXPECT_THROW(BuildAnalogWriteFrame(1, 1, AnalogChannel{1000, 0, 1}), std::invalid_argument);
    // The default channel values are accepted for channel 1 in the session tests, so what is
    // refused here is channel number 5.
    EXPECT_THROW(BuildAnalogWriteFrame(1, 5, AnalogChannel{}), std::invalid_argument);
    DeviceClock c;
    // A default clock can be written, so month 0 is the one thing wrong with this one.
    c.g_nRtcMonth = 0;
    EXPECT_THROW(BuildClockWriteFrame(1, c), std::invalid_argument);
}
