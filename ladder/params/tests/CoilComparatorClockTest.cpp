// The comparator and clock-switch pages of the coil dialog.
#include "CoilFixture.h"

using namespace selvan;
using namespace selvan::test;

namespace {
// The empty subclasses give each page its own suite name. googletest builds a new fixture for each
// test, so records edited in one test are back at their defaults in the next.
struct ComparatorPage : CoilFixture {};
struct ClockPage : CoilFixture {};
} // namespace

TEST_F(ComparatorPage, OperandsAndTypedReference)
{
    auto m = Open('G', 2);
    EXPECT_EQ(m.Control(CoilCtl::Setting1).Items.size(), 38u);
    EXPECT_EQ(m.Control(CoilCtl::Unit1).Text, "A1");
    EXPECT_EQ(m.Control(CoilCtl::Unit3).Text, "A2");
    // The operand list holds A1 to A8, then T1 to T15, then C1 to C15, which makes the 38 entries.
    // T3 is therefore at 8 + 2 = 10 and CA, the tenth counter, at 23 + 9 = 32.
    m.Select(CoilCtl::Setting1, 10);                             // T3
    m.Select(CoilCtl::Setting2, 32);                             // CA
    EXPECT_EQ(m.Control(CoilCtl::Unit1).Text, "T3");
    EXPECT_EQ(m.Control(CoilCtl::Unit3).Text, "CA");
    m.SetText(CoilCtl::Value1, "5");
    m.Select(CoilCtl::Mode, 3);                                  // a mode change re-reads the reference
    EXPECT_EQ(m.Control(CoilCtl::Value1).Text, "05.00");
    ASSERT_TRUE(m.Ok());
    // Mode 4 sits in the high digit of byte 1 and the typed 05.00 in bytes 2 and 3. The operand
    // numbers come before their letters, so T3 and CA are split into '3', 'A', 'T', 'C'.
    EXPECT_EQ(Bytes(BlockKind::G, 2), (Bytes9{0x40, 0x05, 0x00, '3', 'A', 'T', 'C', 0, 0}));

    auto n = Open('G', 3);
    n.SetText(CoilCtl::Value1, ".5");
    ASSERT_TRUE(n.Ok());
    EXPECT_EQ(Bytes(BlockKind::G, 3)[1], 0x00);
    EXPECT_EQ(Bytes(BlockKind::G, 3)[2], 0x50);
}

TEST_F(ComparatorPage, PresentValuesOfTheOperands)
{
    t.setting(Setting::SimA3) = 567;
    run.Blocks.TimerCurrent[15] = 20000;
    // 0xA3 in byte 2 makes the reference follow A3 instead of a typed value. The operands are A3
    // and TF, so entry 15 of the timer table feeds the second live field.
    SetRecord(BlockKind::G, 1, {0x10, 0xA3, 0x00, '3', 'F', 'A', 'T', 0, 0});
    t.Mode.RunState = true;
    auto m = Open('G', 1);
    EXPECT_TRUE(m.TimerRunning());
    EXPECT_EQ(m.Control(CoilCtl::Live1).Text, "05.67");
    EXPECT_EQ(m.Control(CoilCtl::Live2).Text, "99.99");          // capped at 9999
    EXPECT_EQ(m.Control(CoilCtl::RefLive1).Text, "05.67");       // reference A3
    t.setting(Setting::SimA3) = 12;
    m.Tick();
    EXPECT_EQ(m.Control(CoilCtl::Live1).Text, "00.12");
    EXPECT_EQ(m.Control(CoilCtl::RefLive1).Text, "00.12");
}

TEST_F(ClockPage, WeeklySwitch)
{
    auto m = Open('R', 1);
    EXPECT_EQ(m.Control(CoilCtl::Setting1).Items[0], "SU");
    EXPECT_EQ(m.Control(CoilCtl::Setting1).Selection, 0);       // default weekday 7: Sunday
    m.Select(CoilCtl::Setting2, 6);                             // Saturday
    m.SetText(CoilCtl::Field1, "8");
    m.SetText(CoilCtl::Field2, "0");
    m.SetText(CoilCtl::Field3, "17");
    m.SetText(CoilCtl::Field4, "30");
    ASSERT_TRUE(m.Ok());
    // Both weekdays are stored ahead of both times, and hours and minutes are kept as decimal
    // digit pairs: 17:30 becomes 0x17, 0x30.
    EXPECT_EQ(Bytes(BlockKind::R, 1), (Bytes9{0x10, 0x07, 0x06, 0x08, 0x00, 0x17, 0x30, 0, 0}));
    EXPECT_EQ(m.Control(CoilCtl::Field1).Text, "08");

    SetRecord(BlockKind::R, 2, {0x20, 0x00, 0x03, 0x12, 0x00, 0x13, 0x00, 0, 0});
    auto w = Open('R', 2);
    // The language changes while the dialog is already open. Ok() and the reopening below run
    // under the new setting, and the second weekday must still read MO.
    t.DeviceLanguage = 4;
    EXPECT_EQ(w.Control(CoilCtl::Setting1).Selection, 0);       // 0 reads as Sunday
    ASSERT_TRUE(w.Ok());
    EXPECT_EQ(Bytes(BlockKind::R, 2)[1], 0x07);                 // and is written as 7
    EXPECT_EQ(Open('R', 2).Control(CoilCtl::Setting1).Items[1], "MO");
}

TEST_F(ClockPage, TimeChecks)
{
    // The 25:99 row pins the order of the checks: the hour is tested before the minute, so the
    // focus goes to Field1 although both are wrong.
    const struct { const char* hour; const char* minute; int focus; } cases[] = {
        {"24", "00", CoilCtl::Field1}, {"23", "60", CoilCtl::Field2}, {"-1", "00", CoilCtl::Field1},
        {"25", "99", CoilCtl::Field1},
    };
    for (const auto& c : cases) {
        sink.shown.clear();
        auto m = Open('R', 3);
        m.SetText(CoilCtl::Field1, c.hour);
        m.SetText(CoilCtl::Field2, c.minute);
        EXPECT_FALSE(m.Ok()) << c.hour << ":" << c.minute;
        EXPECT_EQ(LastMessage(), ParamText::TimeInvalid);
        EXPECT_EQ(m.FocusRequest(), c.focus);
    }
    // The second pair is checked after the first; a weekday change checks both.
    auto m = Open('R', 3);
    // The first pair is left valid, so the message and the focus can only come from the second
    // one, and they appear on Select() without any Ok().
    m.SetText(CoilCtl::Field4, "75");
    sink.shown.clear();
    m.Select(CoilCtl::Setting1, 2);
    EXPECT_EQ(LastMessage(), ParamText::TimeInvalid);
    EXPECT_EQ(m.FocusRequest(), CoilCtl::Field4);
    // Letters read as 0.
    auto letters = Open('R', 3);
    letters.SetText(CoilCtl::Field1, "x");
    EXPECT_TRUE(letters.Ok());
    EXPECT_EQ(letters.Control(CoilCtl::Field1).Text, "00");
}

TEST_F(ClockPage, DateSwitchAndLeapYears)
{
    auto m = Open('R', 4);
    m.Select(CoilCtl::Mode, 2);                                  // mode 3
    EXPECT_FALSE(m.Control(CoilCtl::Setting1).Visible);
    EXPECT_TRUE(m.Control(CoilCtl::FirstYear).Visible);
    EXPECT_EQ(m.Control(CoilCtl::Field1).Text, "01");
    EXPECT_EQ(m.Control(CoilCtl::FirstYear).Text, "00");
    EXPECT_EQ(m.Control(CoilCtl::Separator1).Text, ".");
    // In date mode Field1 and Field2 hold the first month and day, Field3 and Field4 the last
    // ones. 29 February of year 05 is refused, and the message carries 28 as the last day of that
    // month.
    m.SetText(CoilCtl::FirstYear, "05");
    m.SetText(CoilCtl::Field1, "3");
    m.SetText(CoilCtl::Field2, "1");
    m.SetText(CoilCtl::LastYear, "05");
    m.SetText(CoilCtl::Field3, "2");
    m.SetText(CoilCtl::Field4, "29");
    EXPECT_FALSE(m.Ok());
    ASSERT_FALSE(sink.shown.empty());
    EXPECT_EQ(sink.shown.back().textId, ParamText::DayInvalid);
    EXPECT_EQ(sink.shown.back().args, std::vector<std::string>{"28"});
    EXPECT_EQ(m.FocusRequest(), CoilCtl::Field4);
    // Years 04 and 00 both count as leap years. The last date now lies before the first, 05.03.01,
    // and is still accepted: the dialog does not enforce an order between them.
    for (const char* year : {"04", "00"}) {
        m.SetText(CoilCtl::LastYear, year);
        ASSERT_TRUE(m.Ok()) << year;
        // Both years come first in the record, then the two month and day pairs. For a year below
        // 10 the last digit alone equals the stored byte.
        EXPECT_EQ(Bytes(BlockKind::R, 4), (Bytes9{0x30, 0x05, static_cast<std::uint8_t>(year[1] - '0'), 0x03, 0x01,
                                                  0x02, 0x29, 0, 0}));
    }
    m.SetText(CoilCtl::Field1, "13");
    EXPECT_FALSE(m.Ok());
    EXPECT_EQ(LastMessage(), ParamText::MonthInvalid);
    EXPECT_EQ(m.FocusRequest(), CoilCtl::Field1);

    // Back to a weekly mode: Sunday to Sunday, 00:00 to 00:00.
    m.Select(CoilCtl::Mode, 0);
    EXPECT_EQ(m.Control(CoilCtl::Setting1).Selection, 0);
    EXPECT_EQ(m.Control(CoilCtl::Field3).Text, "00");
    EXPECT_EQ(m.Control(CoilCtl::Separator1).Text, ":");
}

TEST_F(ClockPage, LiveClockAndDate)
{
    run.Clock.Hour = 9;
    run.Clock.MinuteTens = 4;
    run.Clock.MinuteUnits = 5;
    run.Clock.Year = 24;
    run.Clock.Month = 2;
    run.Clock.Day = 29;
    t.Mode.RunState = true;
    auto m = Open('R', 1);
    EXPECT_EQ(m.Control(CoilCtl::Live1).Text, "09:45");
    SetRecord(BlockKind::R, 2, {0x30, 0x24, 0x24, 0x01, 0x01, 0x12, 0x31, 0, 0});
    auto d = Open('R', 2);
    EXPECT_EQ(d.Control(CoilCtl::LiveDate).Text, "24.02.29");
    run.Clock.Day = 1;
    run.Clock.Month = 3;
    d.Tick();
    EXPECT_EQ(d.Control(CoilCtl::LiveDate).Text, "24.03.01");
}
