/*
 * Scans a ladder with up to eight data-link blocks and checks how bits move between operand states
 * and the 64 words of LinkWordTable. The fixture gives each block a straight line as its coil
 * drive and a count of 0, and a test then fills in the blocks it needs with link(). In mode 1 a
 * block sends into the eight words that belong to its own station, and in mode 2 it receives from
 * the word named in its record. Station number, states and words must be set before fullScan(),
 * and the results are read as strings of 0 and 1.
 */
#include "BlockFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace selvan;
using selvan::test::BlockFixture;

namespace {

// A data-link model with the data-link role; L1..L8 driven by straight lines.
struct LinkFixture : BlockFixture {
    LinkFixture()
    {
        t->setting(Setting::ModelCode) = 48;
        for (int n = 1; n <= 8; ++n) {
            const std::string coil = "L" + std::to_string(n);
            line(n - 1, "--", "--", "--", CoilPlain, coil.c_str());
            record(BlockKind::L, n)[1] = 0;               // count 0: does nothing until set
        }
    }

    void link(int n, int count, int mode, char letter, char first, std::uint8_t word)
    {
        BlockRecord& r = record(BlockKind::L, n);
        // Count and mode share one byte, so link(1, 8, 1, ...) stores 0x81. The count has four
        // bits, which makes 15 the largest a record can ask for.
        r[1] = static_cast<std::uint8_t>(count << 4 | mode);
        r[2] = static_cast<std::uint8_t>(letter);
        r[3] = static_cast<std::uint8_t>(first);
        r[4] = word;
    }

    std::string words(int first, int last) const
    {
        std::string s;
        // Works for word values 0 to 9 only, as each becomes one character.
        for (int w = first; w <= last; ++w) s += static_cast<char>('0' + run.LinkWordTable[static_cast<std::size_t>(w)]);
        return s;
    }
    std::string states(StateRow row, int first, int last)
    {
        std::string s;
        for (int n = first; n <= last; ++n) s += static_cast<char>('0' + state(row, n));
        return s;
    }
};

} // namespace

TEST(DataLink, StationTenSendsItsInputsToWords17To24)
{
    LinkFixture f;
    // Station 10 leaves 2 when divided by 8, and 2 * 8 + 1 gives W17 as the first word.
    f.t->StationId = {'1', '0'};
    f.link(1, 8, 1, 'I', '1', 0x17);
    const int inputs[8] = {1, 0, 1, 1, 0, 0, 1, 0};
    for (int i = 0; i < 8; ++i) f.setInput(i + 1, inputs[i] != 0);
    f.fullScan();
    EXPECT_EQ(f.words(17, 24), "10110010");
    EXPECT_EQ(f.words(1, 16) + f.words(25, 64), std::string(56, '0'));
    EXPECT_EQ(LinkSendFirstWord(*f.t), 17);
}

TEST(DataLink, SendingWordGroupIsEightTimesTheStationModEightPlusOne)
{
    struct Case { char tens, units; int word; };
    // Station 99 leaves 3, so 3 * 8 + 1 = 25. The pair 'x', '3' is expected to act like station
    // 03, also W25.
    const Case cases[] = {{'0', '0', 1}, {'0', '7', 57}, {'0', '8', 1}, {'1', '0', 17}, {'9', '9', 25},
                          {'x', '3', 25}};
    for (const Case& c : cases) {
        LinkFixture f;
        f.t->StationId = {c.tens, c.units};
        // The record names word 1 for each station, yet the bit must land in the station's own
        // group: a sender's word byte does not choose the target.
        f.link(1, 1, 1, 'M', '5', 0x01);
        f.state(StateRow::M, 5) = 1;
        f.fullScan();
        EXPECT_EQ(LinkSendFirstWord(*f.t), c.word) << c.tens << c.units;
        EXPECT_EQ(f.run.LinkWordTable[static_cast<std::size_t>(c.word)], 1) << c.tens << c.units;
    }
}

TEST(DataLink, ReceiveWritesTheWordsIntoTheStates)
{
    LinkFixture f;
    // Odd words are 1 and even words 0, so a shift by one word shows. L3 starts at W20 and gives
    // Q6 = 0, Q7 = 1, Q8 = 0.
    for (int w = 17; w <= 24; ++w) f.run.LinkWordTable[static_cast<std::size_t>(w)] = w % 2;
    f.link(2, 8, 2, 'M', '1', 0x17);
    f.link(3, 3, 2, 'Q', '6', 0x20);
    f.fullScan();
    EXPECT_EQ(f.states(StateRow::M, 1, 9), "101010100");
    EXPECT_EQ(f.states(StateRow::Q, 5, 8), "0010");
}

TEST(DataLink, CountsPastEightOrPastTheOperandsOrTheWordsAreBounded)
{
    // Station 07 sends to W57..W64. Before the scan: sends see M1..M15 and Q1..Q8 on
    // except M11 and Q5; receives see W57..W64 all 1 and every state off.
    struct Case {
        const char* what;
        int count, mode;
        char letter, first;
        std::uint8_t word;
        StateRow row;
        int from;                  // first operand checked; nullptr states: not checked
        const char* states;
        const char* words;         // W57..W64
    };
    // First numbers above 9 are letters: 'C' is 12 and 'A' is 10. A receive of two bits at W58
    // would still fit in the table, but it must do nothing because it starts beyond W57, the first
    // word of the last group.
    const Case cases[] = {
        {"send 15 bits from M12: M12..M15 only", 15, 1, 'M', 'C', 0x01, StateRow::M, 0, nullptr, "11110000"},
        {"send 8 bits from Q6: Q6..Q8 only", 8, 1, 'Q', '6', 0x01, StateRow::Q, 0, nullptr, "11100000"},
        {"receive 15 bits at W57 into M1: eight", 15, 2, 'M', '1', 0x57, StateRow::M, 1, "111111110000000", "11111111"},
        {"receive 8 bits into Y10: Y10..Y12 only", 8, 2, 'Y', 'A', 0x57, StateRow::Y, 9, "0111000", "11111111"},
        {"receive at W58: past the last group, nothing", 2, 2, 'M', '1', 0x58, StateRow::M, 1, "000", "11111111"},
        {"receive at W00: nothing", 2, 2, 'M', '1', 0x00, StateRow::M, 1, "000", "11111111"},
        {"a letter that is not I, M, Q, X, Y", 2, 2, 'T', '1', 0x57, StateRow::T, 1, "000", "11111111"},
        {"a first number that is no operand", 2, 2, 'M', '0', 0x57, StateRow::M, 1, "000", "11111111"},
    };
    for (const Case& c : cases) {
        LinkFixture f;
        f.t->StationId = {'0', '7'};
        if (c.mode == 1) {
            // M11 and Q5 lie just below the first operand sent, so a send that starts one too
            // early puts a 0 in W57.
            for (int n = 1; n <= 15; ++n) f.state(StateRow::M, n) = n == 11 ? 0 : 1;
            for (int n = 1; n <= 8; ++n) f.state(StateRow::Q, n) = n == 5 ? 0 : 1;
        } else {
            for (int w = 57; w <= 64; ++w) f.run.LinkWordTable[static_cast<std::size_t>(w)] = 1;
        }
        f.link(1, c.count, c.mode, c.letter, c.first, c.word);
        f.fullScan();
        if (c.states != nullptr) {
            const std::string expected = c.states;
            EXPECT_EQ(f.states(c.row, c.from, c.from + static_cast<int>(expected.size()) - 1), expected) << c.what;
        }
        EXPECT_EQ(f.words(57, 64), c.words) << c.what;
        // Nothing may spill into the words below the group, whichever way the bits move.
        EXPECT_EQ(f.words(1, 56), std::string(56, '0')) << c.what;
    }

    LinkFixture f;
    // Station 07 has the last group, with no words after it. Station 03 has neighbours on both
    // sides, so a ninth bit would show up in W33.
    f.t->StationId = {'0', '3'};                              // W25..W32
    for (int n = 1; n <= 15; ++n) f.state(StateRow::M, n) = 1;
    f.link(1, 15, 1, 'M', '1', 0x01);
    f.fullScan();
    EXPECT_EQ(f.words(17, 40), "000000001111111100000000") << "15 bits from M1 send eight, in the own group";
}

TEST(DataLink, RunsOnlyWithTheDataLinkRoleAndTheCoilOn)
{
    struct Case { const char* what; int role; int model; bool coil; bool sends; };
    const Case cases[] = {
        {"role 1 on model 48", 1, 48, true, true},
        {"role 1 on model 52", 1, 52, true, true},
        {"role 2", 2, 48, true, false},
        {"another model", 1, 16, true, false},
        {"coil off", 1, 48, false, false},
    };
    for (const Case& c : cases) {
        LinkFixture f;
        f.t->DeviceOptions[0] = c.role;
        f.t->setting(Setting::ModelCode) = c.model;
        f.link(1, 1, 1, 'I', '1', 0x01);
        // Blanks the first contact of L1's line, which cuts the coil's drive while the record
        // stays as it was.
        if (!c.coil) f.contact(0, 0, "  ");
        f.setInput(1, true);
        f.fullScan();
        EXPECT_EQ(f.run.LinkWordTable[1], c.sends ? 1 : 0) << c.what;
    }
}
