// The coil dialog as a whole: kinds per model, numbers, functions, the single-use
// check, the blank kind, the read-only rules and records from outside data.
#include "CoilFixture.h"

using namespace selvan;
using namespace selvan::test;

namespace {
// Each item is followed by a space, the last one too, which is why the expected strings below end
// in a space.
std::string joined(const std::vector<std::string>& v)
{
    std::string s;
    for (const auto& x : v) s += x + " ";
    return s;
}

struct CoilDialog : CoilFixture {};
} // namespace

TEST_F(CoilDialog, KindTabsPerModel)
{
    // Q, Y, M, T, C, R and the blank tab appear in each row; G, H, P and L depend on the model. A
    // missing tab moves the later ones up: P is at position 8 for model 4 but at 7 for model 7, so
    // a tab position means nothing without the model.
    const struct { int model; const char* tabs; } cases[] = {
        {0, "Q Y M T C R G H ' ' "},       {80, "Q Y M T C R G H ' ' "},   {2, "Q Y M T C R G ' ' "},
        {83, "Q Y M T C R G ' ' "},        {4, "Q Y M T C R G H P ' ' "},  {21, "Q Y M T C R G H P ' ' "},
        {7, "Q Y M T C R G P ' ' "},       {9, "Q Y M T C R H ' ' "},      {25, "Q Y M T C R H ' ' "},
        {10, "Q Y M T C R ' ' "},          {27, "Q Y M T C R ' ' "},       {48, "Q Y M T C R G H L ' ' "},
        {52, "Q Y M T C R G H P L ' ' "},  {99, "Q Y M T C R G H P L ' ' "},
    };
    for (const auto& c : cases) {
        t.setting(Setting::ModelCode) = c.model;
        EXPECT_EQ(joined(Open('Q', 1).TabCaptions()), c.tabs) << "model " << c.model;
    }
}

TEST_F(CoilDialog, NumberListsFunctionsAndModesPerKind)
{
    const struct { char kind; int items; const char* hint; const char* functions; int modes; } cases[] = {
        {'Q', 8, "(1~8)", "1234", 0},              {'Y', 12, "(1~9,A,B,C)", "1234", 0},
        {'M', 15, "(1~9,A,B,C,D,E,F)", "1234", 0}, {'T', 15, "(1~9,A,B,C,D,E,F)", "14", 6},
        {'C', 15, "(1~9,A,B,C,D,E,F)", "1", 8},    {'R', 15, "(1~9,A,B,C,D,E,F)", "1", 3},
        {'G', 15, "(1~9,A,B,C,D,E,F)", "1", 5},    {'H', 15, "(1~9,A,B,C,D,E,F)", "1", 2},
        {'P', 1, "(1)", "1", 0},                   {'L', 8, "(1~8)", "1", 2},
    };
    for (const auto& c : cases) {
        auto m = Open(c.kind, 1);
        EXPECT_EQ(m.Kind(), c.kind);
        EXPECT_EQ(static_cast<int>(m.Control(CoilCtl::Number).Items.size()), c.items) << c.kind;
        EXPECT_EQ(m.Control(CoilCtl::NumberHint).Text, c.hint) << c.kind;
        std::string functions;
        // The four function radios are addressed as consecutive ids starting at FunctionPlain, and
        // each enabled one adds its digit. A timer yields "14": the plain function and the pulse
        // function, with the two between them disabled.
        for (int f = 1; f <= 4; ++f)
            if (m.Control(CoilCtl::FunctionPlain + f - 1).Enabled) functions += static_cast<char>('0' + f);
        EXPECT_EQ(functions, c.functions) << c.kind;
        // A single timer offers six modes. The seventh is listed only while the timer is half of a
        // pair, so the count for T depends on function 1 being selected.
        EXPECT_EQ(static_cast<int>(m.Control(CoilCtl::Mode).Items.size()), c.modes) << c.kind;
        EXPECT_EQ(m.Control(CoilCtl::Mode).Visible, c.modes > 0) << c.kind;
        if (c.modes == 0) {
            EXPECT_EQ(m.Control(CoilCtl::ModeText).Text, strings.text(ParamText::NoModes));
        }
    }
}

TEST_F(CoilDialog, NumberCheckOnOk)
{
    // Numbers above 9 are upper-case hex digits, so 'f' is refused where 'F' would be in the list,
    // and each kind has its own upper limit: C for Y, 8 for Q and L, 1 for P. An empty text is
    // refused, while "F2" passes for R.
    const struct { char kind; const char* text; bool accepted; } cases[] = {
        {'Q', "9", false}, {'Q', "8", true},  {'M', "0", false}, {'T', "G", false},
        {'Y', "C", true},  {'Y', "D", false}, {'L', "9", false}, {'P', "2", false},
        {'C', "", false},  {'H', "f", false}, {'R', "F2", true},
    };
    for (const auto& c : cases) {
        sink.shown.clear();
        auto m = Open(c.kind, 1);
        m.SetText(CoilCtl::Number, c.text);
        EXPECT_EQ(m.Ok(), c.accepted) << c.kind << " " << c.text;
        if (!c.accepted) {
            EXPECT_EQ(LastMessage(), ParamText::CoilNumberInvalid);
            EXPECT_EQ(m.FocusRequest(), CoilCtl::Number);
        }
    }
}

TEST_F(CoilDialog, BlankKindWritesNothing)
{
    // The copy is needed because a true result from Ok() does not show whether a record was
    // touched on the way.
    const ProgramTables before = t;
    auto m = Open(' ', 0, 0);
    EXPECT_EQ(m.Control(CoilCtl::Number).Visible, false);
    EXPECT_EQ(m.Control(CoilCtl::FunctionPlain).Visible, false);
    ASSERT_TRUE(m.Ok());
    EXPECT_EQ(m.Result().Letter, ' ');
    EXPECT_EQ(m.Result().Number, 0);
    EXPECT_EQ(m.Result().Function, 0);
    EXPECT_EQ(t.BlockParamTable, before.BlockParamTable);
    EXPECT_EQ(t.PwmParams, before.PwmParams);
}

TEST_F(CoilDialog, OneBlockDrivesOneCoil)
{
    // The C3 coil is already in the grid, so opening the dialog for a new C3 must fail. The
    // message gets the letter, the number and a text as separate arguments, which the format then
    // joins to "C3" followed by the text.
    SetCoil(4, CoilPlain, 'C', '3');
    auto placed = Open('C', 3);
    EXPECT_FALSE(placed.Ok());
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].textId, ParamText::UsedMoreThanOnceFormat);
    EXPECT_EQ(sink.shown[0].args, (std::vector<std::string>{"C", "3", strings.text(ParamText::UsedMoreThanOnce)}));
    EXPECT_EQ(platform::formatMessageText("%c%X\n\n%s", sink.shown[0].args).substr(0, 4), "C3\n\n");

    // The coil itself may be opened and closed unchanged.
    auto same = Open('C', 3, 1, true);
    EXPECT_TRUE(same.Ok());

    // An existing T3 becomes T4 while T4 drives nothing.
    SetCoil(6, CoilPlain, 'T', '3');
    auto moved = Open('T', 3, 1, true);
    // List entries count from 0, so index 3 selects number 4.
    moved.Select(CoilCtl::Number, 3);
    EXPECT_TRUE(moved.Ok());

    // T3 paired needs T4 as well; a T4 coil elsewhere refuses, naming T4.
    SetCoil(8, CoilPlain, 'T', '4');
    sink.shown.clear();
    auto pair = Open('T', 3, 1, true);
    pair.Click(CoilCtl::FunctionPulse);
    EXPECT_FALSE(pair.Ok());
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].args[0], "T");
    EXPECT_EQ(sink.shown[0].args[1], "4");

    // A paired T5 (counting for T6) blocks a new T6.
    SetCoil(9, CoilPulse, 'T', '5');
    EXPECT_FALSE(Open('T', 6).Ok());
    // Q, Y and M coils may repeat.
    SetCoil(10, CoilPlain, 'Q', '1');
    EXPECT_TRUE(Open('Q', 1).Ok());
}

TEST_F(CoilDialog, RunningProgramKeepsTheCoilAndLetsValuesChange)
{
    // The state is set before Open(), so the dialog starts with its live timer on and its tabs
    // fixed. What identifies the coil or changes its behaviour is locked, while the preset and its
    // reference stay editable.
    t.Mode.RunState = true;
    auto m = Open('T', 2);
    EXPECT_FALSE(m.TabsEnabled());
    EXPECT_TRUE(m.TimerRunning());
    EXPECT_TRUE(m.Control(CoilCtl::FunctionPlain).Enabled);
    EXPECT_FALSE(m.Control(CoilCtl::FunctionPulse).Enabled);
    for (const int id : {CoilCtl::Number, CoilCtl::Mode, CoilCtl::Setting1, CoilCtl::Operand2Kind, CoilCtl::Operand2Number})
        EXPECT_FALSE(m.Control(id).Enabled) << id;
    EXPECT_TRUE(m.Control(CoilCtl::Value1).Enabled);
    EXPECT_TRUE(m.Control(CoilCtl::Ref1).Enabled);
    m.SelectTab(4);                                // refused: the tabs are fixed
    EXPECT_EQ(m.Kind(), 'T');
    m.Select(CoilCtl::Mode, 2);                    // refused: the list is disabled
    EXPECT_EQ(m.Mode(), 1);

    // The live value follows the run-time tables.
    run.Blocks.TimerCurrent[2] = 345;
    m.Tick();
    EXPECT_EQ(m.Control(CoilCtl::Live1).Text, "03.45");
    m.SetText(CoilCtl::Value1, "2.5");
    ASSERT_TRUE(m.Ok());
    EXPECT_EQ(Bytes(BlockKind::T, 2)[1], 0x02);
    EXPECT_EQ(Bytes(BlockKind::T, 2)[2], 0x50);
}

TEST_F(CoilDialog, MonitoringShowsValuesOnly)
{
    t.Mode.MonitorMode = true;
    // Unlike the running state, monitoring locks the preset and its reference as well. The record
    // differs from the defaults in mode, preset and both operands, so a write of default values by
    // Ok() would be noticed.
    SetRecord(BlockKind::C, 4, {0x20, 0x00, 0x01, 'I', '2', 'M', '3', 0x50, 0});
    const Bytes9 before = Bytes(BlockKind::C, 4);
    auto m = Open('C', 4);
    for (const int id : {CoilCtl::Value1, CoilCtl::Ref1, CoilCtl::Operand1Kind, CoilCtl::Mode, CoilCtl::Number})
        EXPECT_FALSE(m.Control(id).Enabled) << id;
    run.Blocks.CounterCurrent[4] = 77;
    m.Tick();
    EXPECT_EQ(m.Control(CoilCtl::Live1).Text, "000077");
    ASSERT_TRUE(m.Ok());
    // A successful Ok() also ends the live refresh.
    EXPECT_FALSE(m.TimerRunning());
    Bytes9 after = Bytes(BlockKind::C, 4);
    after[8] = before[8];                          // byte 9 is not written
    EXPECT_EQ(after, before);
}

TEST_F(CoilDialog, OutsideDataOpensInRangeAndIsFlagged)
{
    // A coil number from a damaged cell, a wild tab and function.
    auto wild = CoilEditModel({t, &run, strings, sink}, 77, 0, 9, false);
    EXPECT_EQ(wild.Kind(), 'Q');
    EXPECT_EQ(wild.Function(), 1);
    EXPECT_EQ(wild.Control(CoilCtl::Number).Selection, -1);
    EXPECT_FALSE(wild.Ok());

    // Mode digit F, time base 9, reference 0xDD and operand letter 0x7F are all out of range. The
    // dialog opens on mode 1, the first time base and no reference, and sets the repaired flag.
    // Ok() then writes the repaired values, with blanks for the operand because mode 1 has no
    // reset.
    SetRecord(BlockKind::T, 5, {0xF9, 0xDD, 0x00, 0x7F, 0x00, 0, 0, 0, 0});
    auto timer = Open('T', 5);
    EXPECT_TRUE(timer.RecordRepaired());
    EXPECT_EQ(timer.Mode(), 1);
    EXPECT_EQ(timer.Control(CoilCtl::Setting1).Selection, 0);
    EXPECT_EQ(timer.Control(CoilCtl::Ref1).Selection, 0);
    ASSERT_TRUE(timer.Ok());
    EXPECT_EQ(Bytes(BlockKind::T, 5), (Bytes9{0x11, 0x00, 0x00, ' ', ' ', 0, 0, 0, 0}));

    auto sound = Open('T', 6);
    EXPECT_FALSE(sound.RecordRepaired());
}
