// The timer and counter pages of the coil dialog, from the fields to the record bytes.
#include "CoilFixture.h"

using namespace selvan;
using namespace selvan::test;

namespace {
struct TimerPage : CoilFixture {};
struct CounterPage : CoilFixture {};
} // namespace

TEST_F(TimerPage, TypedPresetsAtTheHundredthsBase)
{
    // The typed text is read as seconds, not as raw digits: "12" is 12.00 and is stored as 0x12,
    // 0x00, while ".05" fills only the last pair. After Ok() the edit shows the padded form.
    const struct { const char* typed; std::uint8_t high, low; const char* shown; } cases[] = {
        {"1.5", 0x01, 0x50, "01.50"}, {"12", 0x12, 0x00, "12.00"}, {".05", 0x00, 0x05, "00.05"},
    };
    for (const auto& c : cases) {
        auto m = Open('T', 1);
        m.SetText(CoilCtl::Value1, c.typed);
        ASSERT_TRUE(m.Ok()) << c.typed;
        EXPECT_EQ(Bytes(BlockKind::T, 1)[0], 0x11);
        EXPECT_EQ(Bytes(BlockKind::T, 1)[1], c.high) << c.typed;
        EXPECT_EQ(Bytes(BlockKind::T, 1)[2], c.low) << c.typed;
        EXPECT_EQ(m.Control(CoilCtl::Value1).Text, c.shown) << c.typed;
    }
}

TEST_F(TimerPage, TimeBaseChangeMovesThePointNotTheDigits)
{
    // The low digit of byte 1 is the time base and the list entry is one less, so 3 selects entry
    // 2. That base has no decimals here, which is why the edit allows 4 characters; the other
    // formats need a fifth for the point.
    SetRecord(BlockKind::T, 2, {0x13, 0x00, 0x45, ' ', ' ', 0, 0, 0, 0});
    auto m = Open('T', 2);
    EXPECT_EQ(m.Control(CoilCtl::Value1).Text, "0045");
    EXPECT_EQ(m.Control(CoilCtl::Value1).MaxLength, 4);
    m.Select(CoilCtl::Setting1, 0);                // 0.01 s
    EXPECT_EQ(m.Control(CoilCtl::Value1).Text, "00.45");
    EXPECT_EQ(m.Control(CoilCtl::Value1).MaxLength, 5);
    // The typed text is first read at the old base, giving the digits 1200. Only then does the
    // point move for the new base, so the stored digits never change, only what they stand for.
    m.SetText(CoilCtl::Value1, "12");
    m.Select(CoilCtl::Setting1, 1);                // 12.00 at 0.01 s is 120.0 at 0.1 s
    EXPECT_EQ(m.Control(CoilCtl::Value1).Text, "120.0");
    m.Select(CoilCtl::Setting1, 3);
    EXPECT_EQ(m.Control(CoilCtl::Value1).Text, "1200");
    EXPECT_EQ(m.Control(CoilCtl::Unit1).Text, strings.text(ParamText::UnitMinutes));
    ASSERT_TRUE(m.Ok());
    EXPECT_EQ(Bytes(BlockKind::T, 2)[0], 0x14);
    EXPECT_EQ(Bytes(BlockKind::T, 2)[1], 0x12);
    EXPECT_EQ(Bytes(BlockKind::T, 2)[2], 0x00);
}

TEST_F(TimerPage, ReferencesReplaceThePreset)
{
    // Entry 0 is "N" for no reference, then come A1 to A8, T1 to T15 and C1 to C15. Entry 11 is
    // T3, stored as 0xB3: the high digit A, B or C names the kind and the low digit the number.
    // Entry 38 is the fifteenth counter, 0xCF.
    const struct { int index; std::uint8_t ref; } cases[] = {{11, 0xB3}, {2, 0xA2}, {38, 0xCF}};
    for (const auto& c : cases) {
        auto m = Open('T', 1);
        m.Select(CoilCtl::Ref1, c.index);
        EXPECT_FALSE(m.Control(CoilCtl::Value1).Visible);
        EXPECT_TRUE(m.Control(CoilCtl::RefLive1).Visible);
        ASSERT_TRUE(m.Ok());
        EXPECT_EQ(Bytes(BlockKind::T, 1)[1], c.ref);
        EXPECT_EQ(Bytes(BlockKind::T, 1)[2], 0x00);
    }
    // A referenced value is shown in the timer's format, capped at 9999; back to "N"
    // the edit starts from zero.
    run.Blocks.CounterCurrent[1] = 123456;
    auto m = Open('T', 3);
    // Entry 24 is C1, the first one after 8 + 15 others and "N".
    m.Select(CoilCtl::Ref1, 24);
    EXPECT_EQ(m.Control(CoilCtl::RefLive1).Text, "99.99");
    m.Select(CoilCtl::Ref1, 0);
    EXPECT_TRUE(m.Control(CoilCtl::Value1).Visible);
    EXPECT_EQ(m.Control(CoilCtl::Value1).Text, "00.00");
}

TEST_F(TimerPage, ResetOperandFollowsTheMode)
{
    SetRecord(BlockKind::T, 4, {0x21, 0x00, 0x10, 'i', '3', 0, 0, 0, 0});
    auto m = Open('T', 4);
    EXPECT_TRUE(m.Control(CoilCtl::Operand2Kind).Enabled);
    EXPECT_EQ(m.Control(CoilCtl::Operand2Kind).Selection, 9);   // 'i'
    EXPECT_EQ(m.Control(CoilCtl::Operand2Number).Text, "3");
    m.Select(CoilCtl::Mode, 0);                                  // mode 1: no reset
    EXPECT_FALSE(m.Control(CoilCtl::Operand2Kind).Enabled);
    ASSERT_TRUE(m.Ok());
    // Mode 1 has no reset input, so Ok() blanks both operand bytes instead of leaving i3 behind in
    // the record.
    EXPECT_EQ(Bytes(BlockKind::T, 4)[0], 0x11);
    EXPECT_EQ(Bytes(BlockKind::T, 4)[3], ' ');
    EXPECT_EQ(Bytes(BlockKind::T, 4)[4], ' ');

    // Back to a mode with a reset: the record's letter returns; a new letter starts at 1
    // and takes only its own numbers.
    SetRecord(BlockKind::T, 4, {0x21, 0x00, 0x10, 'i', '3', 0, 0, 0, 0});
    auto n = Open('T', 4);
    n.Select(CoilCtl::Mode, 4);                                  // mode 5
    n.Select(CoilCtl::Mode, 5);                                  // mode 6
    EXPECT_EQ(n.Control(CoilCtl::Operand2Kind).Selection, 9);
    // A new letter cannot keep the old number, since the kinds differ in range. The number
    // restarts at 1 and the accepted characters shrink to the 8 outputs of Q.
    n.Select(CoilCtl::Operand2Kind, 2);                          // Q
    EXPECT_EQ(n.Control(CoilCtl::Operand2Number).Text, "1");
    EXPECT_EQ(n.Control(CoilCtl::Operand2Number).Accepts, "12345678");
    n.SetText(CoilCtl::Operand2Number, "8");
    ASSERT_TRUE(n.Ok());
    EXPECT_EQ(Bytes(BlockKind::T, 4)[0], 0x61);
    EXPECT_EQ(Bytes(BlockKind::T, 4)[3], 'Q');
    EXPECT_EQ(Bytes(BlockKind::T, 4)[4], '8');
}

TEST_F(TimerPage, PairedTimersWriteBothRecords)
{
    // Both halves are in mode 7 and name T4 as the reset operand, but each has its own time base:
    // 2 for T3, shown as 002.0, and 3 for T4, shown as 0005.
    SetRecord(BlockKind::T, 3, {0x72, 0x00, 0x20, 'T', '4', 0, 0, 0, 0});
    SetRecord(BlockKind::T, 4, {0x73, 0x00, 0x05, 'T', '4', 0, 0, 0, 0});
    SetCoil(0, CoilPulse, 'T', '3');
    auto m = Open('T', 3, 4, true);
    EXPECT_TRUE(m.PairedTimer());
    EXPECT_TRUE(m.Control(CoilCtl::FunctionPulse).Checked);
    EXPECT_EQ(m.Mode(), 7);
    // The seventh mode is listed only for a pair. The list is disabled because the pair has no
    // other mode to choose, and the reset operand is fixed as well.
    EXPECT_EQ(m.Control(CoilCtl::Mode).Items.size(), 7u);
    EXPECT_FALSE(m.Control(CoilCtl::Mode).Enabled);
    EXPECT_EQ(m.Control(CoilCtl::ModeText).Text, strings.text(ParamText::TimerModes + 6));
    EXPECT_EQ(m.Control(CoilCtl::Row1Name).Text, "T3");
    EXPECT_EQ(m.Control(CoilCtl::Row2Name).Text, "T4");
    EXPECT_EQ(m.Control(CoilCtl::Value1).Text, "002.0");
    EXPECT_EQ(m.Control(CoilCtl::Value2).Text, "0005");
    EXPECT_FALSE(m.Control(CoilCtl::Operand2Kind).Enabled);
    m.SetText(CoilCtl::Value2, "7");
    m.Select(CoilCtl::Setting2, 0);                              // T4 to 0.01 s: 0007 becomes 00.07
    EXPECT_EQ(m.Control(CoilCtl::Value2).Text, "00.07");
    ASSERT_TRUE(m.Ok());
    // One Ok() writes two records. T3 comes back byte for byte, while T4 gets both the new base in
    // byte 1 and the digits 0007, which mean 0.07 s after the base change.
    EXPECT_EQ(Bytes(BlockKind::T, 3), (Bytes9{0x72, 0x00, 0x20, 'T', '4', 0, 0, 0, 0}));
    EXPECT_EQ(Bytes(BlockKind::T, 4), (Bytes9{0x71, 0x00, 0x07, 'T', '4', 0, 0, 0, 0}));
    EXPECT_EQ(m.Result().Function, 4);
}

TEST_F(TimerPage, PairChoicesAndTheirLimits)
{
    // T15 has no partner: radio 119 falls back to 116.
    auto last = Open('T', 15, 4, true);
    EXPECT_FALSE(last.PairedTimer());
    EXPECT_EQ(last.Function(), 1);
    EXPECT_TRUE(last.Control(CoilCtl::FunctionPlain).Checked);

    // A single timer whose record is in mode 7 shows mode 1.
    SetRecord(BlockKind::T, 6, {0x73, 0x00, 0x05, 'T', '7', 0, 0, 0, 0});
    auto single = Open('T', 6);
    EXPECT_EQ(single.Mode(), 1);
    EXPECT_EQ(single.Control(CoilCtl::Mode).Items.size(), 6u);

    // Radio 119 turns the page into a pair; 116 back into a single timer.
    single.Click(CoilCtl::FunctionPulse);
    EXPECT_TRUE(single.PairedTimer());
    EXPECT_TRUE(single.Control(CoilCtl::Value2).Visible);
    single.Click(CoilCtl::FunctionPlain);
    EXPECT_FALSE(single.PairedTimer());
    EXPECT_FALSE(single.Control(CoilCtl::Value2).Visible);

    // Choosing the T tab opens paired when T1's record is in mode 7.
    SetRecord(BlockKind::T, 1, {0x71, 0x00, 0x00, 'T', '2', 0, 0, 0, 0});
    auto q = Open('Q', 1);
    q.SelectTab(3);
    EXPECT_EQ(q.Kind(), 'T');
    EXPECT_EQ(q.Function(), 4);
    EXPECT_TRUE(q.PairedTimer());
}

TEST_F(CounterPage, HighSpeedModesTakeInputOneOrTwo)
{
    auto m = Open('C', 2);
    EXPECT_TRUE(m.Control(CoilCtl::Operand1Kind).Enabled);
    EXPECT_EQ(m.Control(CoilCtl::Operand1Group).Text, strings.text(ParamText::DirectionGroup));
    // In the high-speed modes the direction group is reused for the counting input. The letter is
    // fixed, and only the inputs 1 and 2 are accepted.
    m.Select(CoilCtl::Mode, 6);                                  // mode 7
    EXPECT_FALSE(m.Control(CoilCtl::Operand1Kind).Enabled);
    EXPECT_EQ(m.Control(CoilCtl::Operand1Group).Text, strings.text(ParamText::HighSpeedGroup));
    EXPECT_EQ(m.Control(CoilCtl::Operand1Number).Accepts, "12");
    EXPECT_EQ(m.Control(CoilCtl::Operand1Number).Text, "1");
    m.SetText(CoilCtl::Operand1Number, "2");
    m.SetText(CoilCtl::Value1, "500");
    ASSERT_TRUE(m.Ok());
    // The chosen input 2 goes into the low digit of byte 1, not into the operand bytes, which are
    // blank. The preset 000500 is split: 00 05 in bytes 2 and 3, the last pair 00 in byte 8. I1 in
    // bytes 6 and 7 is the reset operand.
    EXPECT_EQ(Bytes(BlockKind::C, 2), (Bytes9{0x72, 0x00, 0x05, ' ', ' ', 'I', '1', 0x00, 0}));
}

TEST_F(CounterPage, FrequencyModeThresholdsAndGate)
{
    auto m = Open('C', 5);
    EXPECT_FALSE(m.Control(CoilCtl::Value2).Visible);
    m.Select(CoilCtl::Mode, 7);                                  // mode 8
    EXPECT_TRUE(m.Control(CoilCtl::Value2).Visible);
    EXPECT_TRUE(m.Control(CoilCtl::GateTime).Visible);
    EXPECT_FALSE(m.Control(CoilCtl::Operand2Kind).Visible);
    EXPECT_EQ(m.Control(CoilCtl::Value2).Text, "000000");
    EXPECT_EQ(m.Control(CoilCtl::GateTime).Text, "00.00");
    m.SetText(CoilCtl::Value1, "1234");
    m.SetText(CoilCtl::Value2, "100");
    m.SetText(CoilCtl::GateTime, "1");
    ASSERT_TRUE(m.Ok());
    // The second threshold and the gate time take over bytes that hold operands in other modes.
    // 001234 is stored as 00 12 in bytes 2 and 3 with 34 in byte 6, 000100 as 00 01 in bytes 4 and
    // 5 with 00 in byte 7, and the gate time 01.00 in bytes 8 and 9.
    EXPECT_EQ(Bytes(BlockKind::C, 5), (Bytes9{0x81, 0x00, 0x12, 0x00, 0x01, 0x34, 0x00, 0x01, 0x00}));
    EXPECT_EQ(m.Control(CoilCtl::Value1).Text, "001234");
    EXPECT_EQ(m.Control(CoilCtl::GateTime).Text, "01.00");

    // Read back: the gate time from C3, then leaving mode 8 gives back the reset operand.
    auto back = Open('C', 5);
    EXPECT_EQ(back.Mode(), 8);
    back.Select(CoilCtl::GateRef, 26);                           // C3
    EXPECT_TRUE(back.Control(CoilCtl::Live3).Visible);
    EXPECT_FALSE(back.Control(CoilCtl::GateTime).Visible);
    // The gate fields and the reset operand share a place on the page, so leaving mode 8 must hide
    // both the reference and its live value before the operand can show.
    back.Select(CoilCtl::Mode, 0);
    EXPECT_FALSE(back.Control(CoilCtl::GateRef).Visible);
    EXPECT_FALSE(back.Control(CoilCtl::Live3).Visible);
    EXPECT_TRUE(back.Control(CoilCtl::Operand2Kind).Visible);
    EXPECT_TRUE(back.Control(CoilCtl::Operand1Kind).Enabled);
}

TEST_F(CounterPage, PresetsOfSixDigitsAndReferences)
{
    // The six digits are split as 98 76 in bytes 2 and 3 and 54 in byte 8, with the direction
    // operand X2 and the reset operand mC between them.
    SetRecord(BlockKind::C, 7, {0x30, 0x98, 0x76, 'X', '2', 'm', 'C', 0x54, 0});
    auto m = Open('C', 7);
    EXPECT_EQ(m.Control(CoilCtl::Value1).Text, "987654");
    EXPECT_EQ(m.Control(CoilCtl::Operand1Kind).Selection, 1);    // X
    EXPECT_EQ(m.Control(CoilCtl::Operand2Kind).Selection, 13);   // m
    m.Select(CoilCtl::Ref1, 9);                                  // T1
    run.Blocks.TimerCurrent[1] = 42;
    // The program is not running and no Tick() is called, so selecting the same entry again is
    // what makes the model read the timer value set just above. It is shown as a plain six-digit
    // count, without the timer's decimal point.
    m.Select(CoilCtl::Ref1, 9);
    EXPECT_EQ(m.Control(CoilCtl::RefLive1).Text, "000042");
    ASSERT_TRUE(m.Ok());
    // A reference needs byte 2 only. The other two preset bytes are cleared, so the digits 76 and
    // 54 do not stay behind, while both operands are kept.
    EXPECT_EQ(Bytes(BlockKind::C, 7), (Bytes9{0x30, 0xB1, 0x00, 'X', '2', 'm', 'C', 0x00, 0}));
}
