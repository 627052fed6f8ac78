/*
 * Builds program tables in memory, fills in stored screen rows and the parameter records they
 * name, renders, and compares the resulting image with literal 12-cell rows. The stored text and
 * the image are separate tables, so records and rows have to be in place before the render call,
 * and later changes need another one. Screens count from 1 while rows and cells count from 0. The
 * first tests pin down exact layouts, the later ones cover rejected arguments and the path from a
 * relay reply, and the last feeds random damage.
 */
#include "ladder/program/TextScreenRender.h"

#include "ladder/program/tests/TextScreenRows.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace selvan;
using namespace selvan::test;

namespace {

// Rows that a test does not set are expected to come out as blanks, so every screen is filled with
// spaces first.
std::unique_ptr<ProgramTables> BlankProgram()
{
    auto t = std::make_unique<ProgramTables>();
    for (auto& s : t->TextScreens) s.fill(' ');
    return t;
}

// A row must be exactly 12 characters long. ASSERT_EQ leaves this helper before the loop can index
// past a shorter string, but the calling test carries on.
void SetRow(ProgramTables& t, int n, int r, const std::string& row)
{
    ASSERT_EQ(row.size(), static_cast<std::size_t>(TextScreenColumns));
    for (int c = 0; c < TextScreenColumns; ++c)
        t.textScreen(n)[static_cast<std::size_t>(r * TextScreenColumns + c)] = static_cast<std::uint8_t>(row[static_cast<std::size_t>(c)]);
}

std::string ImageRow(const ProgramTables& t, int n, int r)
{
    const auto& image = t.TextScreenImage[static_cast<std::size_t>(n - 1)];
    return std::string(image.begin() + r * TextScreenColumns, image.begin() + (r + 1) * TextScreenColumns);
}

using RecordSetup = std::function<void(ProgramTables&)>;

// Returns a closure instead of writing at once, so that a table of cases can hold the setup and
// run it on a fresh program. The byte list is captured by copy because the parameters are gone by
// then. Each pair is a record index and its value.
RecordSetup Record(BlockKind kind, int n, std::vector<std::pair<int, std::uint8_t>> bytes)
{
    return [=](ProgramTables& t) {
        for (const auto& [i, v] : bytes) t.block(kind, n)[static_cast<std::size_t>(i)] = v;
    };
}

const std::string Up(1, static_cast<char>(LcdUpArrow));
const std::string Down(1, static_cast<char>(LcdDownArrow));

} // namespace

// One field row in row 1 of screen 5, rendered with the records a case sets up.
TEST(TextScreenRender, FieldRows)
{
    // A case that needs no parameter record leaves setup empty; the loop tests for this because
    // calling an empty std::function throws.
    struct Case {
        const char* what;
        RecordSetup setup;
        std::string stored;
        std::string rendered;
    };
    // The low nibble of byte1 is the time base, which decides where the point goes in the four
    // digits of b2 and b3. With 0x12 and 0x34, base 1 shows 12.34, base 2 shows 123.4, and bases 3
    // and 4 show 1234.
    const auto T3 = [](std::uint8_t byte1, std::uint8_t b2, std::uint8_t b3) {
        return Record(BlockKind::T, 3, {{1, byte1}, {2, b2}, {3, b3}});
    };
    // A stored field row has the marker in cell 0, the kind letter in cell 1, the number in cell 2
    // and a selector in cell 4. Rendering blanks the marker, puts '=' in cell 3 and writes the
    // value from cell 4 on; cells it does not write keep their stored text, which the trailing
    // letters in some cases show. Current values appear as '#' placeholders. If the kind or number
    // is not usable, the marker alone is blanked. Inline markers turn into '#' in cells 0 to 9,
    // while those in cells 10 and 11 stay.
    const Case cases[] = {
        {"timer preset, 0.01 s", T3(0x11, 0x12, 0x34), Row(F0, "T3 1"), " T3=12.34Sec"},
        {"timer preset, 0.1 s", T3(0x12, 0x12, 0x34), Row(F0, "T3 1"), " T3=123.4Sec"},
        {"timer preset, 1 s", T3(0x13, 0x12, 0x34), Row(F0, "T3 1"), " T3=1234 Sec"},
        {"timer preset, 1 min", T3(0x14, 0x12, 0x34), Row(F0, "T3 1"), " T3=1234 Min"},
        {"timer preset, other time base", T3(0x15, 0x12, 0x34), Row(F0, "T3 1 abcdef"), " T3=12abcdef"},
        {"timer current, 0.01 s", T3(0x11, 0x12, 0x34), Row(F1, "T3 1"), " T3=##.##Sec"},
        {"timer current, 0.1 s", T3(0x12, 0, 0), Row(F1, "T3 1"), " T3=###.#Sec"},
        {"timer current, 1 s", T3(0x13, 0, 0), Row(F1, "T3 1"), " T3=#### Sec"},
        {"timer current, 1 min", T3(0x14, 0, 0), Row(F1, "T3 1"), " T3=#### Min"},
        {"timer current, time base 0", T3(0x10, 0, 0), Row(F1, "T3 1"), " T3=##      "},
        {"timer preset referring to T5", T3(0x12, 0xB5, 0), Row(F0, "T3 1"), " T3=T5   Sec"},
        {"timer preset referring to A2, minutes", T3(0x14, 0xA2, 0), Row(F0, "T3 1"), " T3=A2   Min"},
        {"counter preset, six digits", Record(BlockKind::C, 2, {{1, 0x10}, {2, 0x12}, {3, 0x34}, {8, 0x56}}),
         Row(F0, "C2 1     xy"), " C2=123456xy"},
        {"counter preset of mode 7", Record(BlockKind::C, 2, {{1, 0x72}, {2, 0x00}, {3, 0x98}, {8, 0x76}}),
         Row(F0, "C2 1"), " C2=009876  "},
        {"counter preset referring to T5", Record(BlockKind::C, 2, {{1, 0x10}, {2, 0xB5}, {8, 0x56}}),
         Row(F0, "C2 1"), " C2=T5      "},
        {"mode-8 gate time", Record(BlockKind::C, 2, {{1, 0x81}, {8, 0x12}, {9, 0x34}}), Row(F0, "C2 1"),
         " C2=12.34Sec"},
        {"mode-8 gate time referring to A3", Record(BlockKind::C, 2, {{1, 0x81}, {8, 0xA3}}), Row(F0, "C2 1"),
         " C2=A3   Sec"},
        {"mode-8 upper value", Record(BlockKind::C, 2, {{1, 0x81}, {2, 0x12}, {3, 0x34}, {6, 0x56}}),
         Row(F0, "C2 2"), " C2=123456" + Up + " "},
        {"mode-8 lower value", Record(BlockKind::C, 2, {{1, 0x81}, {4, 0x65}, {5, 0x43}, {7, 0x21}}),
         Row(F0, "C2 3"), " C2=654321" + Down + " "},
        {"mode-8 upper value referring to C7", Record(BlockKind::C, 2, {{1, 0x81}, {2, 0xC7}}), Row(F0, "C2 2"),
         " C2=C7    " + Up + " "},
        {"counter current", Record(BlockKind::C, 2, {{1, 0x10}}), Row(F1, "C2 1"), " C2=######  "},
        {"mode-8 counter current", Record(BlockKind::C, 2, {{1, 0x81}}), Row(F1, "C2 1"), " C2=###     "},
        {"comparator reference", Record(BlockKind::G, 4, {{2, 0x01}, {3, 0x23}}), Row(F0, "G4"), " G4=01.23V  "},
        {"comparator reference to A2", Record(BlockKind::G, 4, {{2, 0xA2}}), Row(F0, "G4"), " G4=A2   V  "},
        {"comparator current", Record(BlockKind::G, 4, {{2, 0x01}}), Row(F1, "G4"), " G4=        "},
        {"analog current", {}, Row(F1, "A1"), " A1=#.##V   "},
        {"analog current of channel 9", {}, Row(F1, "A9"), " A9=#.##V   "},
        {"analog preset", {}, Row(F0, "A1"), " A1=        "},
        {"input state", {}, Row(F1, "I5"), " I5=###     "},
        {"marker state", {}, Row(F1, "MF"), " MF=###     "},
        {"expansion input state", {}, Row(F1, "XC"), " XC=###     "},
        {"a RefByte that names nothing", T3(0x11, 0xE5, 0), Row(F0, "T3 1"), " T3=?5   Sec"},
        {"number '0'", T3(0x11, 0x12, 0x34), Row(F0, "T0 1"), " T0 1       "},
        {"number 'G'", T3(0x11, 0x12, 0x34), Row(F1, "TG 1"), " TG 1       "},
        {"lower-case number", T3(0x11, 0x12, 0x34), Row(F1, "Ta 1"), " Ta 1       "},
        {"unknown kind letter", {}, Row(F1, "Q1 1"), " Q1 1       "},
        {"fixed row", {}, Row(F3, "HELLO"), " HELLO      "},
        {"inline markers in cells 0..9 only", {},
         std::string{F2, 'T', '1', '#', F2, 'I', '2', F2, 'A', F2, F2, F2},
         "#T1##I2#A#" + std::string(2, F2)},
        {"a plain row stays", {}, Plain("PUMP 1 ON"), Plain("PUMP 1 ON")},
    };
    // Every case gets its own program, so records set for one cannot leak into the next. The check
    // on row 0 catches a field that writes outside its own row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto t = BlankProgram();
        if (c.setup) c.setup(*t);
        SetRow(*t, 5, 1, c.stored);
        RenderTextScreens(*t);
        EXPECT_EQ(ImageRow(*t, 5, 1), c.rendered);
        EXPECT_EQ(ImageRow(*t, 5, 0), Plain(""));
    }
}

TEST(TextScreenRender, ClockSwitchPresetTakesThreeRows)
{
    auto t = BlankProgram();
    t->DeviceLanguage = 4;
    // Bytes 2 and 3 are the first and last weekday, 1 and 5 for MO-FR. Bytes 4 to 7 are the on and
    // off times with one decimal digit per nibble, so 0x08 and 0x30 read as 08:30.
    Record(BlockKind::R, 1, {{1, 0x10}, {2, 1}, {3, 5}, {4, 0x08}, {5, 0x30}, {6, 0x17}, {7, 0x45}})(*t);
    SetRow(*t, 1, 0, Row(F0, "R1 1"));
    SetRow(*t, 1, 1, Row(F0, "R1 2"));
    SetRow(*t, 1, 2, Row(F0, "R1 3"));
    // The row below the three-row block is free for another field. A clock's current value has no
    // record data to show, so it appears as a day and time pattern.
    SetRow(*t, 1, 3, Row(F1, "R1 1"));
    RenderTextScreens(*t);
    EXPECT_EQ(ImageRow(*t, 1, 0), " R1=MO-FR   ");
    EXPECT_EQ(ImageRow(*t, 1, 1), "    08:30ON ");
    EXPECT_EQ(ImageRow(*t, 1, 2), "    17:45OFF");
    EXPECT_EQ(ImageRow(*t, 1, 3), " R1=## ##:##");
}

TEST(TextScreenRender, ClockSwitchDateFormOverwritesTheRowsBelow)
{
    auto t = BlankProgram();
    Record(BlockKind::R, 2, {{1, 0x30}, {2, 0x24}, {3, 0x25}, {4, 0x03}, {5, 0x15}, {6, 0x12}, {7, 0x31}})(*t);
    SetRow(*t, 2, 1, Row(F0, "R2 1"));
    // These two rows hold fields of their own, yet the clock preset starting in row 1 must replace
    // them completely, leaving neither their text nor their markers.
    SetRow(*t, 2, 2, Row(F1, "T1 1   text"));
    SetRow(*t, 2, 3, F2 + std::string("I1 remains "));
    SetRow(*t, 2, 0, Row(F1, "R2 1"));
    RenderTextScreens(*t);
    EXPECT_EQ(ImageRow(*t, 2, 0), " R2=##.##.##");
    EXPECT_EQ(ImageRow(*t, 2, 1), " R2=24-25   ");
    EXPECT_EQ(ImageRow(*t, 2, 2), "    03.15ON ");
    EXPECT_EQ(ImageRow(*t, 2, 3), "    12.31OFF");
}

TEST(TextScreenRender, ClockSwitchPresetThatWouldNotFitIsNotRendered)
{
    // The preset needs its own row and two more, so it fits only from row 0 or 1. Starting at row
    // 2 it would reach row 4, past the end of the screen. The marker is still removed, and the
    // other rows must stay blank.
    for (int r : {2, 3}) {
        auto t = BlankProgram();
        Record(BlockKind::R, 1, {{1, 0x10}, {2, 1}, {3, 5}})(*t);
        SetRow(*t, 3, r, Row(F0, "R1 1"));
        RenderTextScreens(*t);
        EXPECT_EQ(ImageRow(*t, 3, r), " R1 1       ") << r;
        for (int other = 0; other < 4; ++other)
            if (other != r) {
                EXPECT_EQ(ImageRow(*t, 3, other), Plain("")) << r;
            }
    }
}

TEST(TextScreenRender, ClockSwitchPresetOtherSelectorOnlyLosesItsMarker)
{
    auto t = BlankProgram();
    // Selector 2 does not draw anything by itself; the on time comes from the row with selector 1
    // above it. Standing alone, the row keeps its text.
    SetRow(*t, 1, 0, Row(F0, "R1 2  xy"));
    RenderTextScreens(*t);
    EXPECT_EQ(ImageRow(*t, 1, 0), " R1 2  xy   ");
}

TEST(TextScreenRender, WeekdayNames)
{
    struct Case { int language; int day; const char* name; };
    // Both 0 and 7 mean Sunday. Language numbers outside the known range, such as -1 and 99, still
    // give a name, whereas a day outside 0 to 7 gives none.
    const Case cases[] = {
        {0, 1, "MO"}, {0, 0, "SU"}, {0, 7, "SU"}, {1, 3, "ME"}, {1, 7, "DI"}, {2, 4, "JU"}, {3, 4, "GI"},
        {4, 2, "DI"}, {5, 1, "SG"}, {5, 5, "SX"}, {6, 1, "MO"}, {-1, 1, "MO"}, {99, 0, "SU"},
    };
    for (const Case& c : cases) EXPECT_EQ(WeekdayName(c.language, c.day), c.name) << c.language << " " << c.day;
    EXPECT_FALSE(WeekdayName(0, 8).has_value());
    EXPECT_FALSE(WeekdayName(0, -1).has_value());

    // A weekday value above 7 leaves its two cells as stored.
    auto t = BlankProgram();
    // Day 9 has no name, so cells 4 and 5 keep "1a". Only the low nibble of 0x17 counts, giving 7
    // and SU. The dash and the second name replace "bcd", and "efg" remains.
    Record(BlockKind::R, 1, {{1, 0x10}, {2, 9}, {3, 0x17}})(*t);
    SetRow(*t, 1, 0, Row(F0, "R1 1abcdefg"));
    RenderTextScreens(*t);
    EXPECT_EQ(ImageRow(*t, 1, 0), " R1=1a-SUefg");
}

TEST(TextScreenRender, RenderTextScreenWritesImageAndPanelBuffer)
{
    auto t = BlankProgram();
    // Block 15 is written as the digit F in the row, so this also checks that the number is read
    // beyond 9.
    Record(BlockKind::T, 15, {{1, 0x13}, {2, 0x00}, {3, 0x42}})(*t);
    SetRow(*t, 15, 3, Row(F0, "TF 1"));
    TextScreenCellsArray rendered{};
    EXPECT_TRUE(RenderTextScreen(*t, 15, rendered));
    EXPECT_EQ(ImageRow(*t, 15, 3), " TF=0042 Sec");
    EXPECT_EQ(rendered, t->TextScreenImage[14]);

    TextScreenCellsArray untouched{};
    // The fill makes a write to the output visible: a rejected screen number must leave the
    // caller's array and the whole image as they were.
    untouched.fill('x');
    const auto before = t->TextScreenImage;
    for (int bad : {0, 16, -1}) {
        EXPECT_FALSE(RenderTextScreen(*t, bad, untouched));
        EXPECT_EQ(untouched[0], 'x');
        EXPECT_EQ(t->TextScreenImage, before);
    }
}

TEST(TextScreenRender, StoreTextScreenStoresBlanksForZeroAnd255)
{
    auto t = BlankProgram();
    Record(BlockKind::G, 1, {{2, 0x04}, {3, 0x56}})(*t);
    // The 48 screen cells start at byte 11 of the reply and end at byte 58, so 62 bytes leave a
    // tail that must be ignored. The 'z' filler shows which cells were copied.
    std::vector<std::uint8_t> reply(62, 'z');
    const std::string row0 = Row(F0, "G1");
    for (int c = 0; c < 12; ++c) reply[static_cast<std::size_t>(11 + c)] = static_cast<std::uint8_t>(row0[static_cast<std::size_t>(c)]);
    reply[11 + 12] = 0;
    reply[11 + 13] = 255;
    reply[11 + 47] = 'E';
    reply[59] = 'Q';   // beyond the screen

    EXPECT_TRUE(StoreTextScreen(*t, 7, reply));
    // No render call comes before this line: storing a screen has to refresh its image as well.
    EXPECT_EQ(ImageRow(*t, 7, 0), " G1=04.56V  ");
    EXPECT_EQ(ImageRow(*t, 7, 1), "  zzzzzzzzzz");
    EXPECT_EQ(ImageRow(*t, 7, 3), "zzzzzzzzzzzE");
    EXPECT_EQ(t->textScreen(7)[12], ' ');
    EXPECT_EQ(t->textScreen(7)[13], ' ');

    const auto screens = t->TextScreens;
    EXPECT_FALSE(StoreTextScreen(*t, 0, reply));
    EXPECT_FALSE(StoreTextScreen(*t, 16, reply));
    // The last cell is byte 58, so a reply needs at least 59 bytes. One of 58 is refused as a
    // whole instead of being stored in part.
    EXPECT_FALSE(StoreTextScreen(*t, 7, std::span(reply).first(58)));
    EXPECT_EQ(t->TextScreens, screens);
}

TEST(TextScreenRender, ScreenWithoutMarkersIsCopiedUnchanged)
{
    auto t = BlankProgram();
    // The fixed seed makes a failure repeatable. Taking the values modulo 0xF0 keeps them at 0xEF
    // or below, out of the marker range, so rendering has nothing to replace. Zero bytes are
    // copied too, unlike in StoreTextScreen.
    std::mt19937 random(7);
    for (auto& screen : t->TextScreens)
        for (int i = 0; i < TextScreenCells; ++i)
            screen[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(random() % 0xF0);
    RenderTextScreens(*t);
    for (int n = 1; n <= TextScreenCount; ++n)
        EXPECT_TRUE(std::equal(t->TextScreenImage[static_cast<std::size_t>(n - 1)].begin(),
                               t->TextScreenImage[static_cast<std::size_t>(n - 1)].end(), t->textScreen(n).begin()));
}

TEST(TextScreenRender, DamagedScreensNeverLeaveAMarkerAtARowStart)
{
    // Screens and records as a damaged file or the relay may hold them: every row
    // renders inside its 12 cells (the sanitizers watch) and no row starts with a marker.
    std::mt19937 random(11);
    // Evenly random bytes would seldom form a field. Drawing from markers, kind letters and
    // numbers makes most rounds reach the field code, including with numbers that do not exist.
    const std::uint8_t interesting[] = {F0, F1, static_cast<std::uint8_t>(F2), F3, 'T', 'C', 'R', 'G', 'A', 'I', 'M', 'X', '1', '2', '3', 'F', '0', ' '};
    for (int round = 0; round < 200; ++round) {
        auto t = BlankProgram();
        // Gives -1 to 7, so languages without a name table of their own are covered too.
        t->DeviceLanguage = static_cast<int>(random() % 9) - 1;
        for (auto& kind : t->BlockParamTable)
            for (auto& rec : kind)
                for (auto& b : rec) b = static_cast<std::uint8_t>(random());
        for (auto& screen : t->TextScreens)
            for (auto& b : screen) b = interesting[random() % std::size(interesting)];
        RenderTextScreens(*t);
        for (const auto& image : t->TextScreenImage)
            for (int r = 0; r < TextScreenRows; ++r) {
                // Cell 0 alone is checked, because an inline marker in cell 10 or 11 may rightly
                // stay.
                const std::uint8_t first = image[static_cast<std::size_t>(r * TextScreenColumns)];
                EXPECT_TRUE(first < F0 || first > F3) << "round " << round << " row " << r;
            }
    }
}
