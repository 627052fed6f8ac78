/*
 * Runs the program check on small hand-built ladder grids and compares the refusal it reports with
 * the expected one. Program() builds tables from a list of coils and counter modes;
 * ProgramCheckMessage() then yields the refusal or nothing, and CheckProgram() passes a refusal on
 * to a message sink. The table-driven test covers the rules and their order, the later ones the
 * message box with its Busy flag, odd bytes in the cells and the English texts.
 */
#include "ladder/program/ProgramCheck.h"

#include "platform/StringTable.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <memory>
#include <string>
#include <vector>

using namespace selvan;

namespace {

// A coil as it lies in the grid: three neighbouring bytes starting at the coil column. The number
// is a character, so block 11 is 'B' and block 15 is 'F'.
struct CoilCell {
    std::uint8_t code;
    char letter;
    char number;
};

struct CounterMode {
    int number;
    std::uint8_t byte1;   // mode in the high nibble, high-speed input in the low nibble
};

// Builds tables with a blank grid and one coil per row: the first coil goes to row 0, the second
// to row 1. List order is therefore grid order. A counter gets its mode byte whether or not a coil
// drives it.
std::unique_ptr<ProgramTables> Program(int model, const std::vector<CoilCell>& coils,
                                       const std::vector<CounterMode>& counters = {})
{
    auto t = std::make_unique<ProgramTables>();
    t->LadderGrid.fill(' ');
    t->setting(Setting::ModelCode) = model;
    int line = 0;
    for (const CoilCell& c : coils) {
        const auto at = static_cast<std::size_t>(ProgramTables::cellOffset(line++, CoilColumn));
        t->LadderGrid[at] = c.code;
        t->LadderGrid[at + 1] = static_cast<std::uint8_t>(c.letter);
        t->LadderGrid[at + 2] = static_cast<std::uint8_t>(c.number);
    }
    for (const CounterMode& c : counters) t->block(BlockKind::C, c.number)[1] = c.byte1;
    return t;
}

constexpr std::uint8_t Plain = CoilPlain;
// A paired coil takes its own number and the next one: paired T4 uses T4 and T5.
constexpr std::uint8_t Paired = CoilPulse;

} // namespace

TEST(ProgramCheck, RefusalsCarryTheirTextAndArgument)
{
    struct Case {
        const char* what;
        int model;
        std::vector<CoilCell> coils;
        std::vector<CounterMode> counters;
        int textId;                 // 0: the program passes
        // Values for the placeholders in the text; refusal 6018 passes the letter of the block
        // kind.
        std::vector<std::string> args;
        // Text put behind the message; refusal 5003 lists the blocks here, with a blank after each
        // name.
        std::string appended;
    };
    // Duplicates are reported ahead of the other refusals. They are sorted by kind (T, C, R, G, H,
    // P, L) and then by number, so coils entered from L8 to T2 come out as "T2 TB C1 R3 G4 HA P1
    // L8 ". For high-speed inputs, 0x71 is mode 7 on I1 and 0x82 is mode 8 on I2; 0x70 counts for
    // I1 and 0x83 for I2, while modes 1 and 6 do not count. Model 10 lacks both G and H, and G is
    // the one named.
    const Case cases[] = {
        {"empty program", 0, {}, {}, 0, {}, ""},
        {"T3 once, C3 twice", 0, {{Plain, 'T', '3'}, {Plain, 'C', '3'}, {CoilSet, 'C', '3'}}, {}, 5003, {}, "C3 "},
        {"paired T4 and plain T5 use T5 twice", 0, {{Paired, 'T', '4'}, {Plain, 'T', '5'}}, {}, 5003, {}, "T5 "},
        {"paired T15 has no partner", 0, {{Paired, 'T', 'F'}}, {}, 0, {}, ""},
        {"duplicates listed by kind, then number", 52,
         {{Plain, 'L', '8'}, {Plain, 'L', '8'}, {Plain, 'P', '1'}, {Plain, 'P', '1'}, {Plain, 'H', 'A'},
          {Plain, 'H', 'A'}, {Plain, 'G', '4'}, {Plain, 'G', '4'}, {Plain, 'R', '3'}, {Plain, 'R', '3'},
          {Plain, 'C', '1'}, {Plain, 'C', '1'}, {Plain, 'T', 'B'}, {Plain, 'T', 'B'}, {Plain, 'T', '2'},
          {Plain, 'T', '2'}},
         {}, 5003, {}, "T2 TB C1 R3 G4 HA P1 L8 "},
        {"G on model 8", 8, {{Plain, 'G', '1'}}, {}, 6018, {"G"}, ""},
        {"G and H on model 2 report H", 2, {{Plain, 'G', '1'}, {Plain, 'H', '1'}}, {}, 6018, {"H"}, ""},
        {"G and H both refused report G", 10, {{Plain, 'G', '1'}, {Plain, 'H', '1'}}, {}, 6018, {"G"}, ""},
        {"P on a model without PWM", 0, {{Plain, 'P', '1'}}, {}, 6018, {"P"}, ""},
        {"P on a PWM model", 4, {{Plain, 'P', '1'}}, {}, 0, {}, ""},
        {"L on a model without data links", 4, {{Plain, 'L', '1'}}, {}, 6018, {"L"}, ""},
        {"L on a data-link model", 48, {{Plain, 'L', '8'}}, {}, 0, {}, ""},
        {"duplicates come before the model check", 8, {{Plain, 'G', '1'}, {Plain, 'G', '1'}}, {}, 5003, {}, "G1 "},
        {"two counters on I1, one on I2", 0,
         {{Plain, 'C', '1'}, {Plain, 'C', '2'}, {Plain, 'C', '3'}},
         {{1, 0x71}, {2, 0x71}, {3, 0x82}}, 5003, {}, "\nI1:C1 C2 "},
        {"both inputs shared", 0,
         {{Plain, 'C', '4'}, {Plain, 'C', '1'}, {Plain, 'C', '2'}, {Plain, 'C', 'F'}},
         {{1, 0x72}, {2, 0x82}, {4, 0x70}, {15, 0x83}}, 5003, {}, "\nI1:C4 CF \nI2:C1 C2 "},
        {"one counter per input passes", 0, {{Plain, 'C', '1'}, {Plain, 'C', '2'}}, {{1, 0x71}, {2, 0x82}}, 0, {}, ""},
        {"counters in other modes are no high-speed users", 0, {{Plain, 'C', '1'}, {Plain, 'C', '2'}},
         {{1, 0x11}, {2, 0x61}}, 0, {}, ""},
        {"a counter driven twice is only a duplicate", 0,
         {{Plain, 'C', '1'}, {Plain, 'C', '1'}, {Plain, 'C', '2'}}, {{1, 0x71}, {2, 0x71}}, 5003, {}, "C1 "},
        {"numbers outside a kind's range count nothing", 0,
         {{Plain, 'L', '9'}, {Plain, 'L', '9'}, {Plain, 'P', '2'}, {Plain, 'P', '2'}, {Plain, 'T', 'G'},
          {Plain, 'T', 'G'}, {Plain, 'C', '0'}, {Plain, 'C', '0'}, {Plain, 'H', 'a'}, {Plain, 'H', 'a'},
          {Plain, 'G', 0}, {Plain, 'G', 0}},
         {}, 0, {}, ""},
        {"lower-case and operand coils are no blocks", 0,
         {{Plain, 't', '1'}, {Plain, 't', '1'}, {Plain, 'Q', '1'}, {Plain, 'Q', '1'}, {Plain, 'M', '1'}, {Plain, 'M', '1'}},
         {}, 0, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto t = Program(c.model, c.coils, c.counters);
        const auto message = ProgramCheckMessage(*t);
        if (c.textId == 0) {
            EXPECT_FALSE(message.has_value());
            continue;
        }
        ASSERT_TRUE(message.has_value());
        EXPECT_EQ(message->textId, c.textId);
        EXPECT_EQ(message->args, c.args);
        EXPECT_EQ(message->appendedText, c.appended);
    }
}

namespace {
// Records each message together with the Busy flag seen while it was open.
struct BusyWatchingSink : platform::RecordingMessageSink {
    explicit BusyWatchingSink(const ProgramTables& t) : tables(t) {}
    platform::MessageAnswer show(const platform::Message& m) override
    {
        busyWhileShown.push_back(tables.Mode.Busy);
        return RecordingMessageSink::show(m);
    }
    // A reference, so that the flag is read live; the tables must outlive the sink.
    const ProgramTables& tables;
    std::vector<bool> busyWhileShown;
};
} // namespace

// Model 8 has no G blocks, so one G coil is enough for refusal 6018. CheckProgram() returns 1
// after showing it, and Busy must be false again by then.
TEST(ProgramCheck, ShowsOneInformationBoxWithBeepWhileBusy)
{
    const auto t = Program(8, {{Plain, 'G', '1'}});
    BusyWatchingSink sink(*t);
    EXPECT_EQ(CheckProgram(*t, sink), 1);
    ASSERT_EQ(sink.shown.size(), 1u);
    const platform::Message& m = sink.shown[0];
    EXPECT_EQ(m.textId, 6018);
    EXPECT_EQ(m.captionId, 1011);
    EXPECT_EQ(m.icon, platform::MessageIcon::Information);
    EXPECT_EQ(m.buttons, platform::MessageButtons::Ok);
    EXPECT_TRUE(m.beep);
    EXPECT_EQ(sink.busyWhileShown, std::vector<bool>{true});
    EXPECT_FALSE(t->Mode.Busy);
    EXPECT_EQ(platform::composeMessageText("The model has no %c blocks.", m), "The model has no G blocks.");
}

TEST(ProgramCheck, PassingProgramShowsNothing)
{
    const auto t = Program(0, {{Plain, 'T', '1'}, {Plain, 'C', '1'}, {Plain, 'G', '1'}, {Plain, 'H', '1'}});
    platform::RecordingMessageSink sink;
    EXPECT_EQ(CheckProgram(*t, sink), 0);
    EXPECT_TRUE(sink.shown.empty());
}

TEST(ProgramCheck, EveryByteValueInTheCoilCellsIsSafe)
{
    // Grids come from files and the relay: every letter and number byte is checked
    // before it counts (the sanitizers catch an index outside the counts).
    for (int letter = 0; letter < 256; ++letter) {
        // The characters lie on and around the limits of '1' to '9' and 'A' to 'F', and 0xFF turns
        // negative where char is signed. The paired coil also reaches for the next number: 'F'
        // leads to 16, one past the last timer.
        for (int number : {0, int{'0'}, int{'1'}, int{'9'}, int{'A'}, int{'F'}, int{'G'}, int{'a'}, 0xFF}) {
            const auto t = Program(0, {{Paired, static_cast<char>(letter), static_cast<char>(number)},
                                       {Plain, static_cast<char>(letter), static_cast<char>(number)}});
            (void)ProgramCheckMessage(*t);
        }
    }
}

TEST(ProgramCheck, ShippedEnglishTextsExist)
{
    platform::StringTable strings;
    ASSERT_TRUE(strings.loadFile(std::filesystem::path(LRT_SOURCE_DIR_DEFAULT) / "resources/selvan/strings-en.txt"));
    for (int id : {ProgramCheckText::UsedMoreThanOnce, ProgramCheckText::ModelLacksKind, ProgramCheckText::Caption})
        EXPECT_TRUE(strings.contains(id)) << id;
    const auto t = Program(8, {{Plain, 'G', '1'}});
    const auto message = ProgramCheckMessage(*t);
    ASSERT_TRUE(message.has_value());
    const std::string shown = platform::composeMessageText(strings.text(message->textId), *message);
    // The search fails if the shipped text has lost its placeholder or has it glued to a word.
    EXPECT_NE(shown.find(" G "), std::string::npos) << shown;
}
