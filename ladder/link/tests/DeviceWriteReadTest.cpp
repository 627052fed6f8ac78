// A program written to the relay and read back: whatever the write sends, the read
// takes and the relay keeps, so the program comes back as it was; what cannot come back
// is refused before the relay's program is erased. Also the relay's setting digits,
// model codes, and a stop the relay refuses.
#include "DeviceTestFixture.h"
#include "ladder/program/Junctions.h"
#include "ladder/program/Operands.h"
#include "ladder/link/DeviceDialogModels.h"
#include "ladder/link/DeviceTexts.h"
#include "ladder/link/TransferFields.h"

#include <filesystem>
#include <random>
#include <regex>

using namespace selvan;
using namespace selvan::linktest;
using platform::MessageAnswer;
using relaytest::RelayFault;

namespace {

// The shipped string table of `language` ("en", "zh-CN", "zh-TW").
platform::StringTable shippedStrings(const std::string& language)
{
    // The path is built from the source directory, so the test reads the tables that ship and not
    // a copy. A failed load is recorded with EXPECT because ASSERT cannot be used in a function
    // that returns a value; the table is handed back either way.
    platform::StringTable strings;
    const auto file = std::filesystem::path(LRT_SOURCE_DIR_DEFAULT) / "resources/selvan" / ("strings-" + language + ".txt");
    EXPECT_TRUE(strings.loadFile(file)) << file;
    return strings;
}

// The parts of the relay that hold a program and its settings.
struct RelayProgram {
    // Every member is copied out of the state, so a snapshot taken before a write stays as it was
    // while the relay changes.
    std::array<std::string, 50> lines;
    std::map<std::string, std::string> records;
    std::array<std::string, 4> scaling;
    char language;
    std::string settings, expansion;
    explicit RelayProgram(const relaytest::RelayState& s)
        : lines(s.lineBlocks), records(s.paramRecords), scaling(s.analogScaling), language(s.language),
          settings(s.settings), expansion(s.expansion)
    {
    }
    // The defaulted comparison covers each member, so a field added here takes part in the refusal
    // checks without further work.
    bool operator==(const RelayProgram&) const = default;
};

// A test calls load(), then CmWriteProgram(), keeps a copy of `t`, calls readIntoNewProgram() and
// compares with expectSameProgram(). The copy is needed because the write sends from `t` and the
// read fills the same `t`. The constructor links first, since load() only preserves a link state
// that already exists.
struct WriteRead : DeviceTest {
    WriteRead() { link(); }

    // Puts `program` into the tables, keeping the link state, station and model.
    void load(const ProgramTables& program)
    {
        // Assigning the whole program would overwrite the flags that link() set, so they are
        // carried across the assignment.
        const ModeFlags mode = t.Mode;
        t = program;
        t.Mode = mode;
        t.StationId = {'0', '1'};
        // Model 4 agrees with the relay's model code "04"; the two have to be kept in step when a
        // test changes one of them.
        t.setting(Setting::ModelCode) = 4;
    }
    // Reads the relay's program into a new program; the result of the read.
    DeviceResult readIntoNewProgram()
    {
        // Starting from a new program makes a field that the read does not fill show up as a
        // difference, where leftovers of the written program would hide it.
        load(*NewProgram());
        relay.clearRecording();
        const DeviceResult r = ops.CmReadProgram();
        // The read leaves the junction glyphs blank and stores links in the link plane alone.
        // expectSameProgram() compares the whole grid, glyph columns included, so it would fail
        // without this call.
        RebuildJunctions(t);                   // what the editor does on ecRebuildJunctions
        return r;
    }
    // What a read must give back of a written program.
    static void expectSameProgram(const ProgramTables& read, const ProgramTables& written)
    {
        EXPECT_EQ(read.LadderGrid, written.LadderGrid);
        // Only the three junction columns of each line are compared in the link plane; the other
        // bytes of that plane are not part of the promise.
        for (int line = 0; line < LadderLineCount; ++line)
            for (int j : JunctionColumn) {
                const auto i = static_cast<std::size_t>(line * LadderLineBytes + j);
                EXPECT_EQ(read.LinkPlane[i], written.LinkPlane[i]) << "line " << line << " junction " << j;
            }
        // Kinds count from 0 and records from 1. Unused records are compared too, so a read that
        // writes into the wrong record is noticed.
        for (int k = 0; k < BlockKindCount; ++k)
            for (int n = 1; n <= BlockRecordsPerKind; ++n)
                EXPECT_EQ(read.block(static_cast<BlockKind>(k), n), written.block(static_cast<BlockKind>(k), n))
                    << "kind " << k << " record " << n;
        EXPECT_EQ(read.PwmParams, written.PwmParams);
        // randomProgram() puts a 0 in about one of eight cells, and a read may give a blank for
        // it, so both sides are mapped before they are compared.
        const auto cell = [](std::uint8_t c) { return c == 0 ? std::uint8_t{' '} : c; };   // 0 shows as a blank
        for (int n = 1; n <= TextScreenCount; ++n)
            for (std::size_t i = 0; i < TextScreenCells; ++i)
                EXPECT_EQ(cell(read.textScreen(n)[i]), cell(written.textScreen(n)[i])) << "screen " << n << " cell " << i;
        EXPECT_EQ(read.DeviceOptions, written.DeviceOptions);
        EXPECT_EQ(read.DeviceLanguage, written.DeviceLanguage);
    }
    bool sent(std::string_view letters) const
    {
        const auto c = commands();
        return std::find(c.begin(), c.end(), letters) != c.end();
    }
    // The write was refused before anything changed the relay.
    void expectRefusedBeforeTheErase(const RelayProgram& before)
    {
        // The commands and the contents are both checked: a write that happened to send what the
        // relay already held would leave the snapshot equal, but its letters would be in the list.
        for (const char* letters : {"SW", "XW", "CL", "LW", "FW", "AW", "PA"}) EXPECT_FALSE(sent(letters)) << letters;
        EXPECT_EQ(RelayProgram(relay.state), before);
        // This must be an ASSERT, because back() on an empty list is undefined.
        ASSERT_FALSE(messages.shown.empty());
        EXPECT_EQ(messages.shown.back().textId, DeviceText::WriteRefused);
    }
};

// Each nibble is one decimal digit, so the digits 4 and 7 give 0x47 and no nibble exceeds 9.
std::uint8_t bcd(std::mt19937& r) { return static_cast<std::uint8_t>((r() % 10) << 4 | (r() % 10)); }

// A RefByte: analog input A1..A8, timer T1..TF or counter C1..CF.
std::uint8_t refByte(std::mt19937& r)
{
    // The high nibble tells the kind and the low nibble the number. The ranges stop short of a
    // carry: 0xB1 + 14 is 0xBF, timer F, and never reaches the counters at 0xC1.
    switch (r() % 3) {
    case 0: return static_cast<std::uint8_t>(0xA1 + r() % 8);
    case 1: return static_cast<std::uint8_t>(0xB1 + r() % 15);
    default: return static_cast<std::uint8_t>(0xC1 + r() % 15);
    }
}

// A value in BCD bytes at `places`, or a RefByte in the first place and zeros in the others.
void value(BlockRecord& rec, std::mt19937& r, std::initializer_list<std::size_t> places)
{
    // One draw decides for all the places together, so a value is either digits throughout or a
    // reference followed by zeros, not a mixture. One value in four is a reference.
    const bool ref = r() % 4 == 0;
    bool firstPlace = true;
    for (std::size_t i : places) {
        rec[i] = ref ? (firstPlace ? refByte(r) : 0) : bcd(r);
        firstPlace = false;
    }
}

// An operand letter of `letters` with a valid number character.
std::pair<std::uint8_t, std::uint8_t> operand(std::mt19937& r, std::string_view letters)
{
    const char letter = letters[r() % letters.size()];
    // Numbers run from 1 to the letter's own maximum; 0 is left out because a zero number is
    // refused when a line is decoded.
    const int n = 1 + static_cast<int>(r() % static_cast<unsigned>(operandMaxNumber(letter)));
    return {static_cast<std::uint8_t>(letter), static_cast<std::uint8_t>(numberCharacter(n))};
}

void putOperand(BlockRecord& rec, std::size_t at, std::mt19937& r, std::string_view letters)
{
    // std::tie binds the two bytes by reference, so the letter lands at `at` and the number
    // character at `at + 1`. The caller has to leave room for both.
    std::tie(rec[at], rec[at + 1]) = operand(r, letters);
}

// A record of kind `k` in a random mode (0: not in use), as the editors leave it.
BlockRecord randomRecord(BlockKind k, int n, std::mt19937& r)
{
    // All bytes start at zero, so what a mode does not use below stays 0 and compares equal after
    // the read.
    BlockRecord rec{};
    // The first byte is the record number with the top bit set: record 4 becomes 0x84.
    rec[0] = static_cast<std::uint8_t>(0x80 | n);
    switch (k) {
    case BlockKind::T: {
        const int mode = static_cast<int>(r() % 8);
        // The mode is in the high nibble and the time base, 1 to 4, in the low one: mode 3 with
        // base 2 is 0x32. Mode 0 gets base 0, so the whole byte is 0.
        rec[1] = static_cast<std::uint8_t>(mode << 4 | (mode == 0 ? 0 : 1 + r() % 4));
        value(rec, r, {2, 3});
        // These modes take no operand. The empty places are blanks and not zeros, because a read
        // gives blanks back and a zero would count as a difference.
        if (mode == 0 || mode == 1 || mode == 5) rec[4] = rec[5] = ' ';
        else putOperand(rec, 4, r, ContactOperandLetters);
        break;
    }
    case BlockKind::C: {
        const int mode = static_cast<int>(r() % 9);
        // Only modes 7 and 8 carry something in the low nibble, 0 to 2, so mode 7 gives 0x70 to
        // 0x72.
        rec[1] = static_cast<std::uint8_t>(mode << 4 | (mode >= 7 ? r() % 3 : 0));
        // Mode 8 fills bytes 2 to 9 with three values and has no operands. It must leave the case
        // here, or the code below would put operand letters over bytes 4 to 7.
        if (mode == 8) {
            value(rec, r, {2, 3, 6});
            value(rec, r, {4, 5, 7});
            value(rec, r, {8, 9});
            break;
        }
        // In the other modes the third byte of the value is at 8, since 6 and 7 hold the second
        // operand.
        value(rec, r, {2, 3, 8});
        // Mode 7 lacks only the operand at 4, while mode 0 lacks both; that is why the two
        // conditions differ.
        if (mode == 0 || mode == 7) rec[4] = rec[5] = ' ';
        else putOperand(rec, 4, r, ContactOperandLetters);
        if (mode == 0) rec[6] = rec[7] = ' ';
        else putOperand(rec, 6, r, ContactOperandLetters);
        break;
    }
    case BlockKind::G: {
        rec[1] = static_cast<std::uint8_t>((r() % 6) << 4);
        value(rec, r, {2, 3});
        // The two operands are stored crosswise: numbers in bytes 4 and 5, letters in 6 and 7. For
        // i = 1 a T3 puts 'T' in byte 7 and '3' in byte 5, so putOperand() cannot be used here.
        for (std::size_t i = 0; i < 2; ++i) {
            const char letter = "ATC"[r() % 3];
            rec[6 + i] = static_cast<std::uint8_t>(letter);
            // Analog inputs end at 8, whereas timers and counters go up to 15.
            rec[4 + i] = static_cast<std::uint8_t>(numberCharacter(1 + static_cast<int>(r() % (letter == 'A' ? 8 : 15))));
        }
        break;
    }
    case BlockKind::R: {
        const int mode = static_cast<int>(r() % 4);
        rec[1] = static_cast<std::uint8_t>(mode << 4);
        for (std::size_t i = 2; i <= 7; ++i) rec[i] = bcd(r);
        // The loop has filled bytes 2 to 7 with BCD pairs. Except in mode 3, bytes 2 and 3 are
        // then narrowed to 1 to 7, so this has to follow the loop.
        if (mode != 3) {
            rec[2] = static_cast<std::uint8_t>(1 + r() % 7);
            rec[3] = static_cast<std::uint8_t>(1 + r() % 7);
        }
        break;
    }
    // The low nibble stays 0 because it does not travel; a random one would come back changed.
    case BlockKind::H: rec[1] = static_cast<std::uint8_t>((r() % 3) << 4); break;
    case BlockKind::L: {
        rec[1] = static_cast<std::uint8_t>((r() % 9) << 4 | r() % 3);
        putOperand(rec, 2, r, LinkPointLetters);
        rec[4] = bcd(r);
        break;
    }
    case BlockKind::A:
        // Unlike the other kinds, the mode is not shifted here: it is the plain number 0 to 9.
        rec[1] = static_cast<std::uint8_t>(r() % 10);
        rec[2] = bcd(r);
        // The sign byte is either 0x10 or 0; a value such as 0x01 makes the write stop.
        rec[3] = r() % 2 ? 0x10 : 0;
        rec[4] = bcd(r);
        break;
    }
    return rec;
}

// A program with random lines, records of every kind, screens, options and language.
// Now and then a screen holds a byte that cannot come back (a control byte, 255).
std::unique_ptr<ProgramTables> randomProgram(std::mt19937& r)
{
    auto p = NewProgram();
    // The same line may be drawn more than once. Its coil is then replaced, while a contact
    // skipped the second time keeps what the first draw put there.
    for (int i = 0; i < 12; ++i) {
        const int line = static_cast<int>(r() % LadderLineCount);
        for (int c : ContactColumn) {
            if (r() % 3 == 0) continue;
            const auto [letter, number] = operand(r, ContactOperandLetters);
            Put(*p, line, c, static_cast<char>(letter), static_cast<char>(number));
        }
        static constexpr std::uint8_t Coils[] = {CoilPlain, CoilSet, CoilReset, CoilPulse};
        p->LadderGrid[static_cast<std::size_t>(line * LadderLineBytes + CoilColumn)] = Coils[r() % 4];
        const auto [letter, number] = operand(r, "QMYTCRGHL");
        Put(*p, line, CoilColumn + 1, static_cast<char>(letter), static_cast<char>(number));
        // Links are put only on lines that are not the first of their group, and at most one per
        // draw.
        if (line % GroupLines != 0 && r() % 2)
            p->LinkPlane[static_cast<std::size_t>(line * LadderLineBytes + JunctionColumn[r() % 3])] = LinkStored;
    }
    // The glyphs are derived from the link plane once all links are set. The encoder takes its
    // link digits from the glyphs, so links without this step would not be sent.
    RebuildJunctions(*p);
    for (int k = 0; k < BlockKindCount; ++k) {
        const auto kind = static_cast<BlockKind>(k);
        // Data links and analog scalings are filled only up to 8 and 4; the relay state has just
        // four scaling strings. Records not drawn stay as NewProgram() made them.
        const int count = kind == BlockKind::L ? 8 : kind == BlockKind::A ? 4 : BlockRecordsPerKind;
        for (int n = 1; n <= count; ++n)
            if (r() % 2) p->block(kind, n) = randomRecord(kind, n, r);
    }
    for (int n = 1; n <= TextScreenCount; ++n) {
        if (r() % 2) continue;
        // Cells are 0 or 32 to 243 (32 + 211), so this loop yields no control byte and no 255.
        // Bytes that get a program refused come only from the step below.
        for (int i = 0; i < TextScreenCells; ++i)
            p->textScreen(n)[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(r() % 8 == 0 ? 0 : 32 + r() % 212);
        // With half of the screens skipped, a screen has a chance of 1 in 20 to hold such a byte,
        // and a single one is enough to have the whole write refused.
        if (r() % 10 == 0) {
            static constexpr std::uint8_t Unsendable[] = {0x02, 0x03, 0xFF};
            p->textScreen(n)[r() % TextScreenCells] = Unsendable[r() % 3];
        }
    }
    p->PwmParams[1] = static_cast<std::uint8_t>(r() % 9);
    // Eight groups of six bytes start at byte 2: the last one begins at 2 + 42 = 44 and ends at
    // 49, just before the operand pairs at 50.
    for (int k = 0; k < 8; ++k) {
        const auto s = static_cast<std::size_t>(2 + 6 * k);
        p->PwmParams[s] = static_cast<std::uint8_t>(r() % 4);
        p->PwmParams[s + 1] = bcd(r);
        p->PwmParams[s + 2] = bcd(r);
        p->PwmParams[s + 3] = static_cast<std::uint8_t>(r() % 4);
        p->PwmParams[s + 4] = bcd(r);
        p->PwmParams[s + 5] = bcd(r);
    }
    // Bytes 50 to 55 are three operands, each a letter followed by its number character.
    for (std::size_t s = 50; s < 56; s += 2) std::tie(p->PwmParams[s], p->PwmParams[s + 1]) = operand(r, AnyOperandLetters);
    // Each option travels as a single digit, so 9 is the largest that can be sent.
    for (int& o : p->DeviceOptions) o = static_cast<int>(r() % 10);
    p->DeviceLanguage = static_cast<int>(r() % 7);
    return p;
}

} // namespace

TEST_F(WriteRead, RandomProgramsComeBackWholeOrAreRefusedBeforeTheErase)
{
    // The fixed seed repeats the same programs on every run. Adding or removing a draw in the
    // generators shifts everything drawn after it, and with it which rounds are refused.
    std::mt19937 random(1616);
    int written = 0, refused = 0;
    for (int round = 0; round < 120; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The state is built anew because a successful write of the round before has replaced the
        // relay's program.
        relay.state = relaytest::RelayState();
        relay.state.modelCode = "04";
        relay.state.settings = "01100";
        // Without something in the relay beforehand, an erase would leave the snapshot unchanged
        // and go unnoticed.
        relay.state.lineBlocks[3] = std::string(39, 'x');    // an old program in the relay
        relay.state.paramRecords["T01"] = "old";
        relay.clearRecording();
        messages.shown.clear();
        load(*randomProgram(random));
        const RelayProgram before(relay.state);

        const DeviceResult w = ops.CmWriteProgram();
        if (w != DeviceResult::Done) {
            // Stopped is the only failure allowed here: the relay has no faults injected, so
            // another result would mean the program was let through and then failed on the way.
            ASSERT_EQ(w, DeviceResult::Stopped);
            expectRefusedBeforeTheErase(before);
            ++refused;
            continue;
        }
        ++written;
        // The copy is made from `t` and not from the random program, because load() has changed
        // station and model and the read is about to replace `t`.
        const auto sentProgram = std::make_unique<ProgramTables>(t);
        ASSERT_EQ(readIntoNewProgram(), DeviceResult::Done);
        expectSameProgram(t, *sentProgram);
        // Later rounds are skipped after a mismatch, which keeps the output to the first program
        // that differs.
        if (HasFailure()) break;
    }
    // Both outcomes occur with this seed.
    EXPECT_GT(written, 0);
    // The two counts guard the test itself: should the generators drift so that one outcome no
    // longer occurs, half of the checks would silently stop running.
    EXPECT_GT(refused, 0);
}

TEST_F(WriteRead, RecordsTheFileAcceptsComeBackAsTheyWere)
{
    struct Case {
        const char* name;
        // Plain function pointers are enough because these lambdas capture nothing.
        void (*change)(ProgramTables&);
        void (*expected)(ProgramTables&);   // how the read gives it back, when not byte for byte
    };
    const Case cases[] = {
        {"a timer not in use",
         [](ProgramTables& p) { p.block(BlockKind::T, 4) = {0x84, 0x00, 0x12, 0x34, ' ', ' ', 0, 0, 0, 0}; }, nullptr},
        {"a text display in mode 0 holding text",
         [](ProgramTables& p) {
             p.block(BlockKind::H, 3)[1] = 0x00;
             // The screen is filled although its display is in mode 0: the text has to travel
             // whatever the mode says.
             p.textScreen(3).fill('A');
         },
         nullptr},
        {"PWM step byte 0", [](ProgramTables& p) { p.PwmParams[1] = 0; }, nullptr},
        {"a counter in mode 7 without its input",
         [](ProgramTables& p) { p.block(BlockKind::C, 6) = {0x86, 0x70, 0x00, 0x01, ' ', ' ', 'I', '2', 0x00, 0}; }, nullptr},
        {"device option [0] of 0 and other digits", [](ProgramTables& p) { p.DeviceOptions = {0, 9, 0, 7, 9, 8}; }, nullptr},
        // The low nibble of a text display's byte 1 does not travel: a new program's stays.
        {"a text display with a low nibble", [](ProgramTables& p) { p.block(BlockKind::H, 5)[1] = 0x13; },
         [](ProgramTables& p) { p.block(BlockKind::H, 5)[1] = 0x10; }},
        // An empty operand held as 0 comes back as a blank.
        {"a timer with zero operand bytes",
         [](ProgramTables& p) { p.block(BlockKind::T, 2) = {0x82, 0x11, 0x00, 0x05, 0, 0, 0, 0, 0, 0}; },
         [](ProgramTables& p) { p.block(BlockKind::T, 2) = {0x82, 0x11, 0x00, 0x05, ' ', ' ', 0, 0, 0, 0}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto program = FullProgram();
        c.change(*program);
        load(*program);
        ASSERT_EQ(ops.CmWriteProgram(), DeviceResult::Done);
        auto sentProgram = std::make_unique<ProgramTables>(t);
        // The expectation is applied to the copy only after the write, so the relay has received
        // the original bytes. For H5 the byte sent is 0x13, and the copy is then set to the 0x10
        // that a new program holds.
        if (c.expected) c.expected(*sentProgram);
        ASSERT_EQ(readIntoNewProgram(), DeviceResult::Done);
        expectSameProgram(t, *sentProgram);
    }
}

TEST_F(WriteRead, WhatCannotComeBackStopsTheWriteBeforeTheErase)
{
    strings = shippedStrings("en");   // the details are texts of the tables
    struct Case {
        const char* name;
        void (*change)(ProgramTables&);
        const char* names;    // what the message names
    };
    const Case cases[] = {
        {"ETX in a text screen", [](ProgramTables& p) { p.textScreen(3)[16] = 0x03; }, "text display H3: row 2, column 5"},
        {"STX in a text screen", [](ProgramTables& p) { p.textScreen(15)[0] = 0x02; }, "text display H15: row 1, column 1"},
        {"255 in a text screen", [](ProgramTables& p) { p.textScreen(1)[47] = 0xFF; }, "text display H1: row 4, column 12"},
        {"a time base of 12", [](ProgramTables& p) { p.block(BlockKind::T, 9)[1] = 0x1C; }, "timer T9"},
        {"a clock switch in mode 5", [](ProgramTables& p) { p.block(BlockKind::R, 2)[1] = 0x50; }, "clock switch R2"},
        {"a PWM digit above 9", [](ProgramTables& p) { p.PwmParams[3] = 0x1A; }, "pulse-width block P1"},
        {"an ETX as a data-link point", [](ProgramTables& p) { p.block(BlockKind::L, 2)[2] = 0x03; }, "data link L2"},
        {"an ETX in a ladder line", [](ProgramTables& p) { Put(p, 9, 0, '\x03', '1'); }, "ladder lines 9 to 12"},
        {"an analog sign byte of 1", [](ProgramTables& p) { p.block(BlockKind::A, 3)[3] = 0x01; }, "analog scaling A3"},
        {"a device option of 10", [](ProgramTables& p) { p.DeviceOptions[3] = 10; }, "device setting 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The known old record gives the snapshot something to lose. The rest of the relay need
        // not be reset between cases, since a refused write leaves it alone.
        relay.state.paramRecords["T01"] = "old";
        relay.clearRecording();
        messages.shown.clear();
        auto program = FullProgram();
        c.change(*program);
        load(*program);
        const RelayProgram before(relay.state);
        EXPECT_EQ(ops.CmWriteProgram(), DeviceResult::Stopped);
        expectRefusedBeforeTheErase(before);
        ASSERT_EQ(messages.shown.back().args.size(), 1u);
        // Only a part of the detail is looked for, so the wording after the place named may change
        // without touching this test.
        EXPECT_NE(messages.shown.back().args[0].find(c.names), std::string::npos) << messages.shown.back().args[0];
    }
}

// The details inside the messages of a refused write and of a damaged reply (which byte of
// which record, which field, which setting) are texts of the string tables: a Chinese
// user reads all of the message in Chinese, with no English word in it.
TEST_F(WriteRead, TheDetailsOfTransferMessagesAreInTheUsersLanguage)
{
    // The pattern finds Latin letters ending in at least three lower-case ones. "timer" is caught,
    // while "MR", "FRT05", "H3" and "A4" pass, as they belong in a Chinese message too.
    const std::regex englishWord("[A-Za-z]*[a-z]{3,}");
    struct Case {
        const char* name;
        // std::function is needed here, because the steps capture the fixture and run later, once
        // for each language.
        std::function<DeviceResult()> run;
        int textId;
        std::map<std::string, std::string> names;   // what the message names, by language
    };
    const auto refusedWrite = [this](void (*change)(ProgramTables&)) {
        // `change` is captured by value: the outer call has long returned when the step runs.
        return [this, change] {
            // The unknown-model case leaves "A4" in the relay, and the table is run a second time
            // for the other language, so each step sets the code again.
            relay.state.modelCode = "04";
            auto program = FullProgram();
            change(*program);
            load(*program);
            return ops.CmWriteProgram();
        };
    };
    const auto damagedRead = [this](std::function<void()> damage) {
        return [this, damage] {
            relay.state.modelCode = "04";
            load(*FullProgram());
            // A failed preparation is reported as Done on purpose. The loop expects anything but
            // Done, so the case fails instead of passing on the wrong error.
            if (ops.CmWriteProgram() != DeviceResult::Done) return DeviceResult::Done;
            damage();
            return ops.CmReadProgram();
        };
    };
    const Case cases[] = {
        {"ETX in a text screen", refusedWrite([](ProgramTables& p) { p.textScreen(3)[16] = 0x03; }),
         DeviceText::WriteRefused, {{"zh-CN", "文本显示 H3：第 2 行第 5 列"}, {"zh-TW", "文字顯示 H3：第 2 列第 5 欄"}}},
        {"a time base of 12", refusedWrite([](ProgramTables& p) { p.block(BlockKind::T, 9)[1] = 0x1C; }),
         DeviceText::WriteRefused, {{"zh-CN", "定时器 T9：时基（第 13 字节）超出范围"}, {"zh-TW", "計時器 T9：時基（第 13 位元組）超出範圍"}}},
        {"a device option of 10", refusedWrite([](ProgramTables& p) { p.DeviceOptions[3] = 10; }),
         DeviceText::WriteRefused, {{"zh-CN", "设备设置 4 为 10"}, {"zh-TW", "設備設定 4 為 10"}}},
        {"a menu language of 9", refusedWrite([](ProgramTables& p) { p.DeviceLanguage = 9; }),
         DeviceText::WriteRefused, {{"zh-CN", "菜单语言 9"}, {"zh-TW", "選單語言 9"}}},
        {"a timer mode of 9 read", damagedRead([this] {
             // The record the relay holds after the write is changed in one character, so all
             // other fields are valid and the mode is the only thing to complain about. Index 5 of
             // the record is byte 15 of the frame, an offset of 10.
             std::string record = relay.state.paramRecord('T', 5);
             record.at(5) = '9';   // the mode digit, frame byte 15
             relay.state.paramRecords["T05"] = record;
         }),
         DeviceText::DamagedReply, {{"zh-CN", "FRT05：模式（第 15 字节）超出范围"}, {"zh-TW", "FRT05：模式（第 15 位元組）超出範圍"}}},
        {"an unknown model code", damagedRead([this] { relay.state.modelCode = "A4"; }),
         DeviceText::DamagedReply, {{"zh-CN", "MR：型号代码“A4”"}, {"zh-TW", "MR：型號代碼「A4」"}}},
    };
    for (const std::string language : {"zh-CN", "zh-TW"}) {
        // The table has to be in place before the step runs, because the details are taken from it
        // while the message is being made.
        strings = shippedStrings(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(language + ": " + c.name);
            messages.shown.clear();
            EXPECT_NE(c.run(), DeviceResult::Done);
            ASSERT_FALSE(messages.shown.empty());
            const platform::Message& m = messages.shown.back();
            EXPECT_EQ(m.textId, c.textId);
            // The text is composed with its arguments as the user sees it, so an English word in
            // either the template or the detail is found.
            const std::string shown = platform::composeMessageText(strings.text(m.textId), m);
            EXPECT_FALSE(std::regex_search(shown, englishWord)) << shown;
            EXPECT_NE(shown.find(c.names.at(language)), std::string::npos) << shown;
        }
    }
}

TEST_F(WriteRead, AWriteThatFailsAfterTheEraseSaysTheRelayMustBeWrittenAgain)
{
    load(*FullProgram());
    // "FW" comes after the erase, so the old program is already gone when the relay refuses. The
    // refusal code '4' shows as text 3005, and the note is appended to it.
    relay.injectFault("FW", RelayFault::refuse('4'));
    EXPECT_EQ(ops.CmWriteProgram(), DeviceResult::Refused);
    EXPECT_EQ(messages.shown.back().textId, 3005);
    EXPECT_EQ(messages.shown.back().appendedText, "[3113]");

    messages.shown.clear();
    // The count -1 keeps the fault in force for every try, so repeating the command cannot get
    // past it.
    relay.injectFault("LW", RelayFault::silence(-1));
    EXPECT_EQ(ops.CmWriteProgram(), DeviceResult::NoReply);
    EXPECT_EQ(messages.shown.back().textId, DeviceText::NoReply);
    EXPECT_EQ(messages.shown.back().appendedText, "[3113]");

    // Before the erase the relay still holds its program: no such note. (The relay refuses
    // every try: the first refusal comes while the lost "LW" may still be answered, and is
    // nobody's.)
    relay.clearFaults();
    messages.shown.clear();
    relay.injectFault("SW", RelayFault::refuse('4', -1));
    EXPECT_EQ(ops.CmWriteProgram(), DeviceResult::Refused);
    EXPECT_TRUE(messages.shown.back().appendedText.empty());

    // Unless the user had the relay cleared in place of its password.
    relay.state.password = 1234;
    relay.state.unlocked = true;           // this relay takes the erase
    ui.passwords = {PasswordEntry{0, true}};
    messages.shown.clear();
    // The fault on "SW" is still in force, so the write fails at the same command as before. This
    // time the relay was cleared beforehand in place of the password, and the note has to appear.
    EXPECT_EQ(ops.CmWriteProgram(), DeviceResult::Refused);
    EXPECT_TRUE(state.ClearInsteadChosen);
    EXPECT_EQ(messages.shown.back().appendedText, "[3113]");
}

TEST_F(WriteRead, SettingDigitsOfTheRelayAreReadAndSentBackUnchanged)
{
    using Options = std::array<std::int32_t, 6>;
    // The two strings are the extremes of a digit. The first character is the edit mode, the other
    // four are options, and the two expansion digits make up the six options.
    for (const char* settings : {"00000", "99999"}) {
        SCOPED_TRACE(settings);
        const int d = settings[1] - '0';
        relay.state.settings = settings;
        relay.state.expansion = std::string(settings, 2);
        messages.shown.clear();

        // The search button reads them all.
        t.DeviceOptions = {1, 1, 0, 0, 0, 0};
        ui.idDialog = 103;
        ops.CmDeviceId();
        EXPECT_EQ(t.DeviceOptions, (Options{d, d, d, d, d, d}));
        EXPECT_TRUE(messages.shown.empty());

        // A read takes the relay's options; an edit mode of 9 is no ladder relay.
        const DeviceResult read = readIntoNewProgram();
        if (settings[0] == '0') {
            ASSERT_EQ(read, DeviceResult::Done);
            EXPECT_EQ(t.DeviceOptions, (Options{d, d, d, d, d, d}));
        } else {
            EXPECT_EQ(read, DeviceResult::Stopped);
            EXPECT_EQ(shownTexts().back(), DeviceText::NotLadderMode);
            // Only the edit mode is set back to 0; the option digits remain 9, which shows that
            // the refusal came from the mode and not from them.
            relay.state.settings = "09999";
            ASSERT_EQ(readIntoNewProgram(), DeviceResult::Done);
            EXPECT_EQ(t.DeviceOptions, (Options{d, d, d, d, d, d}));
        }

        // Written back as they are.
        relay.state.settings = "01100";
        relay.state.expansion = "00";
        ASSERT_EQ(ops.CmWriteProgram(), DeviceResult::Done);
        // `settings + 1` skips the edit mode: "99999" gives "0" + "9999". The relay was set to
        // other digits just before, so the match can only come from the write.
        EXPECT_EQ(relay.state.settings, std::string("0") + (settings + 1));
        EXPECT_EQ(relay.state.expansion, std::string(settings, 2));
    }
    // The settings dialog shows the nearest of its choices.
    t.setting(Setting::ModelCode) = 48;
    t.DeviceOptions = {9, 9, 9, 9, 9, 9};
    // For the first option, 9 is shown as 3 and 0 as 1, while the last option shows 0 for a 9: the
    // choice depends on the option, not on one common limit.
    EXPECT_EQ(MakeIdDialogSetup(t).options[0], 3);
    EXPECT_EQ(MakeIdDialogSetup(t).options[5], 0);
    t.DeviceOptions[0] = 0;
    EXPECT_EQ(MakeIdDialogSetup(t).options[0], 1);
}

TEST_F(WriteRead, ModelCodesThatAreNoKnownModelAreProtocolErrors)
{
    // The code is read as hex with capital letters: "1a" is refused although "1A" is accepted
    // below as 26. "0C" is well formed, but 12 is no known model.
    for (const char* code : {"A4", "f4", "1a", "0C"}) {
        SCOPED_TRACE(code);
        relay.state.modelCode = code;
        messages.shown.clear();
        load(*FullProgram());
        const auto before = std::make_unique<ProgramTables>(t);
        EXPECT_NE(ops.CmReadProgram(), DeviceResult::Done);
        EXPECT_EQ(t.ModelCode(), 4);
        // The parameter tables must be untouched: the read has to give up on the model code before
        // it takes any record.
        EXPECT_EQ(t.BlockParamTable, before->BlockParamTable);
        ASSERT_FALSE(messages.shown.empty());
        EXPECT_EQ(messages.shown.back().textId, DeviceText::DamagedReply);
        // at(0) throws when the message has no argument, which fails the test instead of reading
        // past the end.
        EXPECT_NE(messages.shown.back().args.at(0).find(code), std::string::npos);
    }
    relay.state.modelCode = "1A";   // 26 is a known model
    load(*NewProgram());
    EXPECT_EQ(ops.CmReadProgram(), DeviceResult::Done);
    EXPECT_EQ(t.ModelCode(), 26);
}

TEST_F(WriteRead, ARefusedStopLeavesRunAndMonitorStateAndShowsTheRefusal)
{
    messages.answers = {MessageAnswer::No};   // no read before monitoring
    ops.DeviceRun();
    // The test cannot go on unless all three flags are set, since the check after the refused stop
    // would prove nothing.
    ASSERT_TRUE(t.Mode.MonitorMode && t.Mode.RunState && t.Mode.DeviceRunning);
    messages.shown.clear();
    relay.injectFault("ST", RelayFault::refuse('2'));
    ops.DeviceStop();
    EXPECT_TRUE(t.Mode.MonitorMode && t.Mode.RunState && t.Mode.DeviceRunning);
    EXPECT_TRUE(relay.state.running);
    // Exactly one message is expected: the refusal itself, code '2' as text 3003, with no second
    // one about the state.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, 3003);
    EXPECT_EQ(ui.panes[DevicePane::Mode], "[1018]");

    // The injected refusal was used up by the first stop, so this one is taken and all three flags
    // drop together.
    ops.DeviceStop();
    EXPECT_FALSE(t.Mode.MonitorMode || t.Mode.RunState || t.Mode.DeviceRunning);
    EXPECT_FALSE(relay.state.running);
}
