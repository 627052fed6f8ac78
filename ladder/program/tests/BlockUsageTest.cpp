/*
 * Tests the editor and program functions that depend on which blocks and rows a program uses:
 * pasting rows, replacing an operand, pairing timers and presetting counters. The paste tests fill
 * the clipboard with hold, place the cursor and let trialAndPaste compare the trial's answer with
 * what the paste then does. The counter tests run once against FakeCounters, which records each
 * write, and once against real run-time tables. A paste that fits changes the program, so tests
 * call freshProgram where a case must start clean.
 */
#include "ladder/editor/tests/EditorFixture.h"

#include "ladder/editor/RunTimeCounters.h"
#include "ladder/program/BlockUsage.h"
#include "ladder/program/PairedTimers.h"
#include "ladder/sim/CounterPresets.h"

#include <map>
#include <utility>

using namespace selvan;
using namespace selvan::test;

namespace {
// Helpers for the paste tests. commentRows and hold only prepare state; trialAndPaste acts on that
// state and on the cursor set by cursorTo.
class BlockUsage : public EditorTest {
protected:
    // A clipboard of held rows: 'c' a comment row, 'l' a ladder line with a contact, 'b' a blank line.
    void hold(const std::string& rows)
    {
        RowClipboard& clip = state.RowClip;
        // Rows are appended below, so those of an earlier hold have to go first.
        clip = RowClipboard{};
        clip.RowClipboardFull = true;
        for (char kind : rows) {
            HeldRow r;
            r.Grid.fill(' ');
            r.Flag = kind == 'c' ? 1 : 0;
            if (kind == 'c') r.Comment[0] = "held";
            // A 'b' row matches neither condition and stays a ladder line with an all-blank grid.
            if (kind == 'l') r.Grid[0] = 'M', r.Grid[1] = '7';
            clip.Rows.push_back(r);
        }
        // The clipboard's row range counts from 1: three held rows give 1..3.
        clip.ClipFirstRow = 1;
        clip.ClipLastRow = static_cast<int>(rows.size());
    }
    // Comment rows on display rows `first`.. (count of them), the ladder lines below.
    void commentRows(int first, int count)
    {
        for (int r = first; r < first + count; ++r) t->CommentRowFlags[static_cast<std::size_t>(r)] = 1;
        // The count is set, not added to, so a second call on the same program would leave more
        // flags than it says.
        t->setting(Setting::CommentRowCount) = count;
    }
    // CanPasteRows and CmPasteRows agree: a paste that fits changes the program, one
    // that does not leaves it exactly as it was.
    PasteRoom trialAndPaste()
    {
        // The trial has to come first, as the paste changes the room it judges.
        const PasteRoom room = editor.CanPasteRows();
        const auto before = std::make_unique<ProgramTables>(*t);
        // Messages of earlier pastes must not count towards the one message expected of a refused
        // paste.
        messages.shown.clear();
        editor.CmPasteRows();
        const bool unchanged = SameProgram(*before, *t);
        if (room == PasteRoom::NoRoom) {
            EXPECT_TRUE(unchanged);
            EXPECT_EQ(messages.shown.size(), 1u);
        } else {
            EXPECT_FALSE(unchanged);
            EXPECT_TRUE(messages.shown.empty());
        }
        return room;
    }
};

// Keeps what PresetCounters writes in maps keyed by counter number. A missing key means that the
// counter was never written, which a stored 0 could not tell.
class FakeCounters : public SimulatedCounters {
public:
    std::map<std::pair<char, std::uint8_t>, bool> on;
    std::map<std::uint8_t, std::int32_t> refs;
    std::map<int, std::int32_t> current, loaded;
    std::vector<std::pair<char, std::uint8_t>> asked;

    bool SimContactState(char letter, std::uint8_t number) const override
    {
        // The overridden method is const, so logging the lookup needs the cast; the test's object
        // itself is not const.
        const_cast<FakeCounters*>(this)->asked.push_back({letter, number});
        const auto it = on.find({letter, number});
        return it != on.end() && it->second;
    }
    std::int32_t ReferencedValue(std::uint8_t ref) const override { return refs.count(ref) ? refs.at(ref) : 0; }
    std::int32_t CounterRetained(int) const override { return 0; }
    void SetCounterCurrent(int n, std::int32_t v) override { current[n] = v; }
    void SetCounterLoadedPreset(int n, std::int32_t v) override { loaded[n] = v; }
};
} // namespace

TEST_F(BlockUsage, PasteTrialAt599And600CommentRows)
{
    commentRows(0, 599);
    hold("c");
    cursorTo(700);
    EXPECT_EQ(trialAndPaste(), PasteRoom::Fits);              // exactly one more
    EXPECT_EQ(t->CommentRowCount(), 600);
    EXPECT_EQ(comment(700), "held");

    // The clipboard and cursor are still those of the first paste, and the program now has 600
    // comment rows.
    EXPECT_EQ(trialAndPaste(), PasteRoom::NoRoom);            // the 601st
    EXPECT_EQ(messages.shown[0].textId, 6001);

    freshProgram();
    commentRows(0, 599);
    // 599 + 2 = 601, one over the limit, although the first of the two would still fit.
    hold("cc");
    cursorTo(700);
    EXPECT_EQ(trialAndPaste(), PasteRoom::NoRoom);            // two do not fit: nothing is pasted
    EXPECT_EQ(t->CommentRowCount(), 599);
}

TEST_F(BlockUsage, PasteTrialWithALinkInLine199)
{
    setLine(199, "     |");                                   // only a vertical link at column 5
    hold("l");
    cursorTo(20);
    EXPECT_EQ(trialAndPaste(), PasteRoom::NoRoom);
    // No fresh program is needed: trialAndPaste has just checked that the refused paste changed
    // nothing.
    hold("b");
    EXPECT_EQ(trialAndPaste(), PasteRoom::NoRoom);            // a blank line needs the room too
    hold("c");
    EXPECT_EQ(trialAndPaste(), PasteRoom::Fits);              // a comment row moves no line
}

TEST_F(BlockUsage, PasteTrialAnswersWhatThePasteDoes)
{
    // With commentsAtEnd = 3 the comment rows are 200..202, below the ladder lines in rows 0..199;
    // with 0, row 199 is the last.
    struct Case { const char* what; const char* held; int commentsAtEnd; int cursor; PasteRoom room; };
    const Case cases[] = {
        {"three lines in the middle", "lll", 0, 50, PasteRoom::Fits},
        {"one line at the last row", "l", 0, 199, PasteRoom::Fits},
        {"two lines at the last row", "ll", 0, 199, PasteRoom::NoRoom},
        {"two blank lines at the last row", "bb", 0, 199, PasteRoom::NoRoom},
        {"a line and a comment at the last row", "lc", 0, 199, PasteRoom::NoRoom},
        {"lines when the last row is a comment", "l", 3, 50, PasteRoom::NoRoom},
        {"comments when the last row is a comment", "cc", 3, 50, PasteRoom::Fits},
        {"comment then line onto a comment row", "cl", 3, 201, PasteRoom::NoRoom},
        {"mixed rows on the first row", "clcl", 0, 0, PasteRoom::Fits},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshProgram();
        // Has to follow freshProgram, since the flags and the count belong to the program.
        if (c.commentsAtEnd > 0) commentRows(200, c.commentsAtEnd);
        hold(c.held);
        cursorTo(c.cursor);
        EXPECT_EQ(trialAndPaste(), c.room);
    }
}

TEST_F(BlockUsage, PastedRowsGoOneBelowTheOther)
{
    hold("clcl");
    cursorTo(5);
    editor.CmPasteRows();
    // Rows 4 to 9: the comments lie in 5 and 7, the ladder lines in 6 and 8, in the order they
    // were held.
    EXPECT_EQ(flags(4, 9), "010100");
    EXPECT_EQ(lineText(LadderLineOfRow(*t, 6)).substr(0, 2), "M7");
    EXPECT_EQ(lineText(LadderLineOfRow(*t, 8)).substr(0, 2), "M7");
}

// All cases ask about the same lines, in which T2, T3, T5 and C4 are in use. A target that is no
// block or is out of range is not refused here: the answer concerns duplicates only.
TEST_F(BlockUsage, ReplaceWouldDuplicateCases)
{
    setLine(0, "I1       =T5");
    setLine(1, "I1       PT2");                    // the pair T2 and T3
    setLine(2, "I1       =C4");
    struct Case { const char* what; std::uint8_t f; char oldL; int oldN; char newL; int newN; bool refused; };
    const Case cases[] = {
        {"the same operand", CoilPlain, 'T', 2, 'T', 2, false},
        {"onto a used timer", CoilPlain, 'T', 2, 'T', 5, true},
        {"onto a free timer", CoilPlain, 'T', 5, 'T', 6, false},
        {"paired T2 to T3: its own marks are withdrawn", CoilPulse, 'T', 2, 'T', 3, false},
        {"paired T2 to T4: T5 is used", CoilPulse, 'T', 2, 'T', 4, true},
        {"plain coil onto the partner T3", CoilPlain, 'C', 4, 'T', 3, true},
        {"counter onto a used counter", CoilPlain, 'Q', 1, 'C', 4, true},
        {"not a block", CoilPlain, 'T', 5, 'Q', 5, false},
        {"paired T15 has no T16", CoilPulse, 'T', 5, 'T', 15, false},
        {"L9 is out of range", CoilPlain, 'C', 4, 'L', 9, false},
        {"P2 is out of range", CoilPlain, 'C', 4, 'P', 2, false},
        {"T16 is out of range", CoilPlain, 'C', 4, 'T', 16, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(editor.ReplaceWouldDuplicate(c.f, c.oldL, c.oldN, c.newL, c.newN), c.refused) << c.what;

    // 'F' is timer 15. It has no partner, yet its own coil still makes T15 used.
    setLine(3, "I1       PTF");
    EXPECT_TRUE(editor.ReplaceWouldDuplicate(CoilPlain, 'C', 4, 'T', 15));
}

TEST_F(BlockUsage, PairedCoilsAreCheckedForBothTimersWhenPasting)
{
    setLine(0, "I1       PT3");
    RowClipboard clip;
    FillRowClipboard(*t, clip, 1, 1);
    freshProgram();
    state.RowClip = clip;
    // T3 itself is free here, so the refusal can come only from the partner, and the message must
    // name T4.
    setLine(0, "I1       =T4");                    // the partner is taken
    cursorTo(5);
    editor.CmPasteRows();
    // Stops the test when there is no message, as the next lines index the first one.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, 6002);
    EXPECT_EQ(messages.shown[0].args, std::vector<std::string>{"T4 "});
}

// Checks both directions: timers with a pulse coil become a pair in mode 7, and timers left in
// mode 7 without a valid pair go back to mode 1.
TEST_F(BlockUsage, ApplyPairedTimerMode)
{
    timer(5)[1] = 0x73;                                  // a stale pair
    timer(5)[2] = 0x12;
    timer(15)[1] = 0x72;
    setLine(0, "I1       PT3");
    // T4 is already the partner of T3, so it must not start a pair with T5.
    setLine(1, "I1       PT4");                        // its mark is passed over
    setLine(2, "I1       PTF");                        // pairs nothing
    // Different time bases, to show that pairing replaces only the mode: 0x12 becomes 0x72 and
    // 0x13 becomes 0x73.
    timer(3)[1] = 0x12;
    timer(4)[1] = 0x13;
    ApplyPairedTimerMode(*t);
    EXPECT_EQ(timer(3)[1], 0x72);
    EXPECT_EQ(timer(4)[1], 0x73);
    EXPECT_EQ(timer(3)[4], 'T');
    EXPECT_EQ(timer(3)[5], '4');
    // Both records of the pair name T4; the second does not point back to T3.
    EXPECT_EQ(timer(4)[5], '4');
    // Mode 1 with time base 1, a cleared preset and a blank operand: the stale 0x12 in byte 2 is
    // gone too.
    const BlockRecord mode1 = {0x85, 0x11, 0, 0, ' ', ' ', 0, 0, 0, 0};
    EXPECT_EQ(timer(5), mode1);
    EXPECT_EQ(timer(15)[1], 0x11);
}

TEST_F(BlockUsage, PresetCountersUseTheSixDigitPreset)
{
    BlockRecord& c1 = t->block(BlockKind::C, 1);
    c1[1] = 0x20;                                        // mode 2, first operand I1 on, second I2 off
    c1[2] = 0x12, c1[3] = 0x34, c1[8] = 0x56;
    c1[6] = 'I', c1[7] = '2';
    BlockRecord& c2 = t->block(BlockKind::C, 2);
    c2 = c1, c2[0] = 0x82, c2[1] = 0x30;                 // mode 3: starts from the retained value
    BlockRecord& c3 = t->block(BlockKind::C, 3);
    // The first preset byte is now a reference, and the other two are 0 as the layout asks.
    c3 = c1, c3[0] = 0x83, c3[2] = 0xB2, c3[3] = 0, c3[8] = 0;   // preset: timer T2's value
    BlockRecord& c4 = t->block(BlockKind::C, 4);
    c4 = c1, c4[0] = 0x84, c4[6] = 'I', c4[7] = '1';     // second operand on: left alone
    BlockRecord& c5 = t->block(BlockKind::C, 5);
    c5 = c1, c5[0] = 0x85, c5[1] = 0x70;                 // mode 7: left alone
    BlockRecord& c6 = t->block(BlockKind::C, 6);
    c6 = c1, c6[0] = 0x86, c6[4] = 'I', c6[5] = 'F';     // IF is no input: off
    BlockRecord& c7 = t->block(BlockKind::C, 7);
    c7 = c3, c7[0] = 0x87;

    FakeCounters sim;
    sim.on[{'I', '1'}] = true;
    sim.refs[0xB2] = 1234567;                            // above the 6-digit range
    PresetCounters(*t, sim);

    EXPECT_EQ(sim.current[1], 123456);
    EXPECT_EQ(sim.loaded[1], 123456);
    // FakeCounters gives 0 as the retained value, so the current value is 0 while the preset is
    // still loaded in full.
    EXPECT_EQ(sim.current[2], 0);
    EXPECT_EQ(sim.loaded[2], 123456);
    // The referenced 1234567 is cut to the largest six-digit value.
    EXPECT_EQ(sim.current[3], 999999);
    // Counters 4, 5 and 6 have no entry at all, so they were not even set to 0.
    EXPECT_EQ(sim.current.count(4), 0u);
    EXPECT_EQ(sim.current.count(5), 0u);
    EXPECT_EQ(sim.current.count(6), 0u);
    for (const auto& [letter, number] : sim.asked) EXPECT_NE(number, 'F') << "an invalid operand was looked up";

    EXPECT_EQ(CounterPresetDigits(c1), 123456);
    // A reference has no digits of its own, hence nullopt and not 0.
    EXPECT_EQ(CounterPresetDigits(c3), std::nullopt);
    BlockRecord damaged = c1;
    // Nibbles above 9 count with their value: 900000 + 150000 + 15000 + 1500 + 150 + 15 = 1066665,
    // which is then limited to 999999.
    damaged[2] = 0x9F, damaged[3] = 0xFF, damaged[8] = 0xFF;
    EXPECT_EQ(CounterPresetDigits(damaged), 999999);
}

TEST_F(BlockUsage, PresetCountersOverTheRunTimeTables)
{
    BlockRecord& c1 = t->block(BlockKind::C, 1);         // mode 1, I1 on, I2 off, preset 002500
    c1[1] = 0x10, c1[2] = 0x00, c1[3] = 0x25, c1[6] = 'I', c1[7] = '2';
    BlockRecord& c2 = t->block(BlockKind::C, 2);         // mode 2, preset from A3
    c2 = c1, c2[0] = 0x82, c2[1] = 0x20, c2[2] = 0xA3, c2[3] = 0;
    BlockRecord& c3 = t->block(BlockKind::C, 3);         // mode 4: retained value
    c3 = c1, c3[0] = 0x83, c3[1] = 0x40, c3[4] = 'i', c3[5] = '1';   // first operand off (I1 is on)
    // The value that the reference 0xA3 in C2 must resolve to.
    t->setting(Setting::SimA3) = 731;
    auto run = std::make_unique<RunTimeTables>();
    *run->state(StateRow::I, 1) = 1;
    // Retained and current value differ, so the 17 expected below can only have come from the
    // retained one.
    run->Blocks.CounterRetained[3] = 17;
    run->Blocks.CounterCurrent[3] = 99;

    // Works on the same tables that the checks below read, in place of FakeCounters.
    RunTimeCounters counters(*t, *run);
    editor.PresetCounters(counters);
    EXPECT_EQ(run->Blocks.CounterCurrent[1], 2500);
    EXPECT_EQ(run->Blocks.CounterLoadedPreset[1], 2500);
    EXPECT_EQ(run->Blocks.CounterCurrent[2], 731);
    EXPECT_EQ(run->Blocks.CounterCurrent[3], 17);
    // C3 copied the preset 2500 from C1, but with its first operand off the loaded preset stays 0.
    EXPECT_EQ(run->Blocks.CounterLoadedPreset[3], 0);
}
