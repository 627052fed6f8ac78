// The PWM, data-link and text-display pages of the coil dialog.
#include "CoilFixture.h"

using namespace selvan;
using namespace selvan::test;

namespace {
struct PwmPage : CoilFixture {};
struct LinkPage : CoilFixture {};
} // namespace

TEST_F(PwmPage, StepsAreEditedOnACopyUntilOk)
{
    // The copy is compared after the inner scope has destroyed the model, so a write on closing
    // would be caught along with one during editing.
    const auto before = t.PwmParams;
    {
        auto m = Open('P', 1);
        EXPECT_EQ(m.Control(CoilCtl::Setting1).Selection, 0);
        EXPECT_EQ(m.Control(CoilCtl::Value1).Text, "00001");
        m.SetText(CoilCtl::Value1, "700");
        m.Select(CoilCtl::Setting1, 4);
        m.SetText(CoilCtl::Value2, "25");
        // Going back to the first step shows 00700, which proves that a step change stores the
        // fields in the dialog's own copy before loading the next step.
        m.Select(CoilCtl::Setting1, 0);
        EXPECT_EQ(m.Control(CoilCtl::Value1).Text, "00700");
        // Cancel: the dialog goes without OK.
    }
    EXPECT_EQ(t.PwmParams, before);
}

TEST_F(PwmPage, OkStoresStepsSelectorsAndTheShownStep)
{
    auto m = Open('P', 1);
    m.Select(CoilCtl::Setting1, 2);                              // step 3
    m.SetText(CoilCtl::Value1, "500");
    // A pulse width far above the period of 500 is accepted: each time is checked against its own
    // range and not against the other.
    m.SetText(CoilCtl::Value2, "32767");
    m.Select(CoilCtl::Setting1, 4);                              // step 5
    m.SetText(CoilCtl::Value1, "32767");
    m.Select(CoilCtl::Selector2Kind, 13);                        // m
    EXPECT_EQ(m.Control(CoilCtl::Selector2Number).Text, "1");
    EXPECT_EQ(m.Control(CoilCtl::Selector2Number).Accepts, "123456789ABCDEF");
    m.SetText(CoilCtl::Selector2Number, "C");
    // An emptied selector number does not block Ok(); it is stored as '1', as the last selector
    // byte below shows.
    m.SetText(CoilCtl::Selector3Number, "");
    ASSERT_TRUE(m.Ok());
    const auto& p = t.PwmParams;
    // Byte 1 holds the step shown when Ok() was pressed, and reopening starts there. Each step
    // takes six bytes from offset 2, three for the period and three for the width, with two
    // decimal digits per byte. Step 3 starts at 2 + 2 * 6 = 14 and step 5 at 26. The selector
    // pairs follow at 50.
    EXPECT_EQ(p[0], 0x81);
    EXPECT_EQ(p[1], 5);
    EXPECT_EQ((std::array{p[14], p[15], p[16], p[17], p[18], p[19]}),
              (std::array<std::uint8_t, 6>{0x00, 0x05, 0x00, 0x03, 0x27, 0x67}));
    EXPECT_EQ((std::array{p[26], p[27], p[28]}), (std::array<std::uint8_t, 3>{0x03, 0x27, 0x67}));
    EXPECT_EQ((std::array{p[50], p[51], p[52], p[53], p[54], p[55]}),
              (std::array<std::uint8_t, 6>{'I', '1', 'm', 'C', 'I', '1'}));
    auto again = Open('P', 1);
    EXPECT_EQ(again.Control(CoilCtl::Setting1).Selection, 4);
    EXPECT_EQ(again.Control(CoilCtl::Value1).Text, "32767");
}

TEST_F(PwmPage, TimesOutOfRangeKeepTheStep)
{
    // The limits are tested from outside: a period must be 1 to 32767, and a width must not exceed
    // 32767. In the first row the period is reported.
    const struct { const char* period; const char* width; int message; int focus; } cases[] = {
        {"0", "0", ParamText::PeriodInvalid, CoilCtl::Value1},
        {"32768", "0", ParamText::PeriodInvalid, CoilCtl::Value1},
        {"100", "32768", ParamText::PulseWidthInvalid, CoilCtl::Value2},
    };
    for (const auto& c : cases) {
        sink.shown.clear();
        auto m = Open('P', 1);
        m.SetText(CoilCtl::Value1, c.period);
        m.SetText(CoilCtl::Value2, c.width);
        // Leaving a step validates it first. On failure the list stays on the old step, so the
        // wrong text remains visible for correction, and Ok() fails for the same reason.
        m.Select(CoilCtl::Setting1, 3);
        EXPECT_EQ(LastMessage(), c.message);
        EXPECT_EQ(m.FocusRequest(), c.focus);
        EXPECT_EQ(m.Control(CoilCtl::Setting1).Selection, 0);
        EXPECT_FALSE(m.Ok());
    }
}

TEST_F(PwmPage, LiveValuesOfTheRunningPwm)
{
    // The order is crossed: setting 177 feeds the first live field and 176 the second. The two
    // times are padded to five digits, the step number is not.
    t.setting(176) = 120;
    t.setting(177) = 4321;
    t.setting(178) = 3;
    t.Mode.RunState = true;
    auto m = Open('P', 1);
    EXPECT_TRUE(m.TimerRunning());
    EXPECT_EQ(m.Control(CoilCtl::Live1).Text, "04321");
    EXPECT_EQ(m.Control(CoilCtl::Live2).Text, "00120");
    EXPECT_EQ(m.Control(CoilCtl::Live3).Text, "3");
    EXPECT_FALSE(m.Control(CoilCtl::Selector1Kind).Enabled);
    EXPECT_TRUE(m.Control(CoilCtl::Value1).Enabled);
}

TEST_F(LinkPage, SendingUsesTheStationsWords)
{
    // The word is stored as two decimal digits in one byte, so 0x57 means word 57. Id 08 gets word
    // 1, the same as id 00. The sender cannot choose the word, which is why LinkTo is disabled.
    const struct { std::array<char, 2> station; std::uint8_t word; } cases[] = {
        {{'1', '0'}, 0x17}, {{'0', '7'}, 0x57}, {{'0', '0'}, 0x01}, {{'0', '8'}, 0x01},
    };
    for (const auto& c : cases) {
        t.StationId = c.station;
        auto m = Open('L', 2);
        EXPECT_FALSE(m.Control(CoilCtl::LinkTo).Enabled);
        ASSERT_TRUE(m.Ok());
        EXPECT_EQ(Bytes(BlockKind::L, 2)[0], 0x11);
        EXPECT_EQ(Bytes(BlockKind::L, 2)[3], c.word) << c.station[0] << c.station[1];
    }
}

TEST_F(LinkPage, ReceivingWordsIntoMarkers)
{
    auto m = Open('L', 1);
    m.Select(CoilCtl::Mode, 1);                                  // mode 2
    EXPECT_TRUE(m.Control(CoilCtl::LinkTo).Enabled);
    EXPECT_EQ(m.Control(CoilCtl::LinkFrom).Items[0], "W01-01");
    EXPECT_EQ(m.Control(CoilCtl::LinkFrom).Selection, 0);
    // Each choice here reshapes the labels of the others. Word groups start 8 apart, so entry 3
    // begins at 3 * 8 + 1 = 25, and with 4 points it reads W25-28. The chosen letter M starts at
    // its first point, 03, while the other letters show their range from 01.
    m.Select(CoilCtl::LinkTo, 4);                                // M
    m.Select(CoilCtl::Setting1, 2);                              // M03
    m.Select(CoilCtl::LinkCount, 3);                             // 4 points
    m.Select(CoilCtl::LinkFrom, 3);                              // W25-28
    EXPECT_EQ(m.Control(CoilCtl::LinkFrom).Items[3], "W25-28");
    EXPECT_EQ(m.Control(CoilCtl::LinkTo).Items[4], "M03-06");
    EXPECT_EQ(m.Control(CoilCtl::LinkTo).Items[0], "I01-04");
    ASSERT_TRUE(m.Ok());
    // For this kind the high digit of byte 1 is the number of points and the low digit the mode,
    // so 0x42 means 4 points in mode 2. The timer and clock records keep the mode in the high
    // digit.
    EXPECT_EQ(Bytes(BlockKind::L, 1), (Bytes9{0x42, 'M', '3', 0x25, 0, 0, 0, 0, 0}));

    // Read back as it was written; mode 2 to 1 makes the To letter the From letter.
    auto back = Open('L', 1);
    EXPECT_EQ(back.Mode(), 2);
    EXPECT_EQ(back.Control(CoilCtl::LinkFrom).Selection, 3);
    // In mode 1 the From list holds letters instead of word groups, so the old From selection 3
    // would have no meaning there. The To choice, M with its range, takes its place.
    back.Select(CoilCtl::Mode, 0);
    EXPECT_EQ(back.Control(CoilCtl::LinkFrom).Selection, 4);
    EXPECT_EQ(back.Control(CoilCtl::LinkFrom).Items[4], "M03-06");
}

TEST_F(LinkPage, RangesStayInsideThePoints)
{
    auto m = Open('L', 3);
    m.Select(CoilCtl::Setting1, 8);                              // I09
    EXPECT_EQ(m.Control(CoilCtl::LinkCount).Items, (std::vector<std::string>{"1", "2", "3", "4"}));
    m.Select(CoilCtl::LinkCount, 3);
    EXPECT_EQ(m.Control(CoilCtl::Setting1).Items.size(), 9u);    // I01..I09 for 4 points
    m.Select(CoilCtl::LinkFrom, 2);                              // Q: the first point goes back to 1
    EXPECT_EQ(m.Control(CoilCtl::Setting1).Selection, 0);
    EXPECT_EQ(m.Control(CoilCtl::Setting1).Items.size(), 5u);    // Q01..Q05 for 4 points
    EXPECT_EQ(m.Control(CoilCtl::LinkCount).Items.size(), 8u);
    ASSERT_TRUE(m.Ok());
    EXPECT_EQ(Bytes(BlockKind::L, 3)[0], 0x41);
    EXPECT_EQ(Bytes(BlockKind::L, 3)[1], 'Q');
    EXPECT_EQ(Bytes(BlockKind::L, 3)[2], '1');
}

TEST_F(LinkPage, TextDisplayModeOnly)
{
    // The low digit 3 of byte 1 is not shown on this page and must survive the edit: changing mode
    // 2 to mode 1 turns 0x23 into 0x13.
    SetRecord(BlockKind::H, 6, {0x23, 0, 0, 0, 0, 0, 0, 0, 0});
    auto m = Open('H', 6);
    EXPECT_EQ(m.Mode(), 2);
    EXPECT_FALSE(m.Control(CoilCtl::Value1).Visible);
    EXPECT_EQ(m.Control(CoilCtl::ModeText).Text, strings.text(ParamText::TextMode2));
    m.Select(CoilCtl::Mode, 0);
    EXPECT_EQ(m.Control(CoilCtl::ModeText).Text, strings.text(ParamText::TextMode1));
    ASSERT_TRUE(m.Ok());
    EXPECT_EQ(Bytes(BlockKind::H, 6), (Bytes9{0x13, 0, 0, 0, 0, 0, 0, 0, 0}));
}
