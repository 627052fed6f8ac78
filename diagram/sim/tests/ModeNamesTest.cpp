// Each mode of a timer, counter, clock switch and comparator is named for what its rule
// does: a row per mode runs the rule in a simulation and reads the name the dialogs, the
// block list, the screen editor and the printout show, in every shipped language. The
// same holds for the values the screen editor puts on a text display: each setting is
// named for what it sets in its mode's rule.
#include "diagram/dialogs/screens/ScreenEditor.h"
#include "diagram/dialogs/screens/tests/EveryDisplayableBlock.h"
#include "diagram/model/ItemType.h"
#include "diagram/sim/tests/ModeNameCases.h"
#include "diagram/sim/tests/SimFixture.h"
#include "platform/StringTable.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace dorvik::test {
namespace {

using Trace = std::vector<int>;

// A timer B01 fed by I01 and, where the mode has it, I02; one entry per 0.4 s step.
Trace TimerTrace(int mode, float preset1, float preset2, const Trace& in1, const Trace& in2 = {})
{
    SimFixture f;
    f.Add(2, "I01");
    f.Add(2, "I02");
    auto& t = f.Add<CTimer>(20, "B01", mode);
    t.m_nTimeBase1 = t.m_nTimeBase2 = 1;
    t.m_fPreset1 = preset1;
    t.m_fPreset2 = preset2;
    f.Link("I01", "B01", 1);
    if (mode == 1 || mode == 2 || mode == 3 || mode == 5) f.Link("I02", "B01", 2);
    f.Start();
    Trace out;
    for (std::size_t k = 0; k < in1.size(); ++k) {
        f.SetInput("I01", in1[k]);
        f.SetInput("I02", k < in2.size() ? in2[k] : 0);
        if (k > 0) f.sim.OnTimerBlocksTick();
        f.Scan();
        out.push_back(f.Value("B01"));
    }
    return out;
}

// A counter of preset 3 counting I01, direction from I02, kept over a stop when the mode
// keeps counts: the count after five pulses up, the output one scan after a pulse down,
// and the count after the simulation stopped and started again.
Trace CounterTrace(int mode)
{
    SimFixture f;
    f.diagram.m_settings.m_bRetainCounters = 1;
    f.Add(2, "I01");
    f.Add(2, "I02");
    auto& c = f.Add<CCounter>(21, "B01", mode);
    c.m_nPreset = 3;
    f.Link("I01", "B01", 1);
    f.Link("I02", "B01", 2);
    f.Start();
    f.Scan(); // the count input starts off, so that its first rise counts
    const auto pulse = [&](int down) {
        f.SetInput("I02", down);
        for (int v : {1, 0}) {
            f.SetInput("I01", v);
            f.Scan();
        }
    };
    for (int i = 0; i < 5; ++i) pulse(0);
    Trace out{f.RunOf(c).m_nCount};
    pulse(1);
    f.Scan();
    out.push_back(f.Value("B01"));
    f.SetInput("I02", 0);
    f.sim.OnSimulation();
    f.Start();
    f.Scan();
    out.push_back(f.RunOf(c).m_nCount);
    return out;
}

// A counter of preset 3 whose input 1 is a high-speed input of `frequency`, enabled by I02:
// the output of each scan, the gate time of 1 s, the limits 100 and 200.
Trace HighSpeedTrace(int mode, const Trace& frequencies)
{
    SimFixture f;
    f.Add(2, "I02");
    auto& hs = f.Add<CHSInput>(4, "HS-I01");
    auto& c = f.Add<CCounter>(21, "B01", mode);
    c.m_nPreset = 3;
    c.m_fFixedTime = 1.0f;
    c.m_nLower = 100;
    c.m_nUpper = 200;
    f.Link("HS-I01", "B01", 1);
    f.Link("I02", "B01", 2);
    f.Start();
    f.SetInput("I02", 1);
    f.Scan();
    Trace out;
    for (int frequency : frequencies) {
        hs.m_nFrequency = frequency;
        f.sim.OnGateTick();
        f.sim.OnGateTick();
        f.Scan();
        out.push_back(f.Value("B01"));
    }
    return out;
}

// A clock switch on from Monday 22:00 to Friday 06:00, on the dates 26-12-24 to 27-01-02:
// on at Wednesday noon, Wednesday 23:00 and Sunday 26-12-25 noon.
Trace ClockTrace(int mode)
{
    Trace out;
    for (const ClockReading now : {ClockReading{26, 6, 10, 3, 12, 0}, ClockReading{26, 6, 10, 3, 23, 0},
                                   ClockReading{26, 12, 25, 0, 12, 0}}) {
        SimFixture f;
        f.Add(14, "High01");
        auto& r = f.Add<CRTC>(22, "B01", mode);
        r.m_nDayFrom = 1;
        r.m_nDayTo = 5;
        r.m_nOnHour = 22;
        r.m_nOffHour = 6;
        r.m_strOnYear = "26";
        r.m_nOnMonth = 12;
        r.m_nOnDay = 24;
        r.m_strOffYear = "27";
        r.m_nOffMonth = 1;
        r.m_nOffDay = 2;
        f.Link("High01", "B01", 1);
        f.clock.now = now;
        f.Start();
        f.Scan();
        out.push_back(f.Value("B01"));
    }
    return out;
}

// A comparator enabled, Ax and Ay from two analog inputs: (2, 3, R 0.5), (3, 2, R 1.5),
// (1, 1, R 2) and (3, 1, R 0.5), in volts.
Trace ComparatorTrace(int mode)
{
    Trace out;
    for (const auto [x, y, r] : {std::array{2.0f, 3.0f, 0.5f}, std::array{3.0f, 2.0f, 1.5f},
                                 std::array{1.0f, 1.0f, 2.0f}, std::array{3.0f, 1.0f, 0.5f}}) {
        SimFixture f;
        f.Add(14, "High01");
        f.Add<CAinput>(3, "Ai01").m_fValue = x;
        f.Add<CAinput>(3, "Ai02").m_fValue = y;
        auto& c = f.Add<CComparator>(23, "B01", mode);
        c.m_fReference = r;
        f.Link("High01", "B01", 1);
        f.Link("Ai01", "B01", 2);
        if (mode <= 2) f.Link("Ai02", "B01", 3);
        f.Start();
        f.Scan();
        out.push_back(f.Value("B01"));
    }
    return out;
}

struct Rule {
    int type;
    int mode;
    std::function<Trace()> run;
    Trace expected;
    const char* what;
};

const std::vector<Rule>& Rules()
{
    static const std::vector<Rule> rules{
        {20, 0, [] { return TimerTrace(0, 1.0f, 0, {1, 1, 1, 1, 1, 0}); }, {0, 0, 0, 1, 1, 0},
         "on after the preset while input 1 stays on, off with it"},
        {20, 1, [] { return TimerTrace(1, 1.0f, 0, {1, 1, 0, 0, 1, 1}); }, {0, 0, 0, 0, 0, 1},
         "the time input 1 was on adds up over its gaps"},
        {20, 2, [] { return TimerTrace(2, 0.8f, 0, {1, 1, 0, 0, 0, 0}); }, {1, 1, 1, 1, 0, 0},
         "on with input 1 and for the preset after it falls"},
        {20, 3, [] { return TimerTrace(3, 0.8f, 0, {1, 1, 0, 0, 0, 0}); }, {0, 0, 1, 1, 0, 0},
         "one pulse of the preset once input 1 falls"},
        {20, 4, [] { return TimerTrace(4, 0.8f, 0, {1, 1, 1, 1, 1, 1, 0}); }, {1, 1, 0, 0, 1, 1, 0},
         "flashes while input 1 is on"},
        {20, 5, [] { return TimerTrace(5, 0.8f, 0, {1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1}); }, {1, 1, 0, 0, 1, 0},
         "flashes from a touch of input 1 until input 2"},
        {20, 6, [] { return TimerTrace(6, 0.8f, 1.2f, {1, 1, 1, 1, 1, 1, 1, 1}); }, {1, 1, 1, 0, 0, 0, 1, 1},
         "on for preset 1, off for preset 2"},
        // The count after five up, the output after one down, the count after a restart.
        {21, 0, [] { return CounterTrace(0); }, {3, 0, 0}, "stops at the preset, not kept"},
        {21, 1, [] { return CounterTrace(1); }, {5, 0, 0}, "counts past the preset, not kept"},
        {21, 2, [] { return CounterTrace(2); }, {3, 0, 2}, "stops at the preset, kept"},
        {21, 3, [] { return CounterTrace(3); }, {5, 0, 4}, "counts past the preset, kept"},
        {21, 4, [] { return CounterTrace(4); }, {5, 1, 0}, "on at or above the preset both ways, not kept"},
        {21, 5, [] { return CounterTrace(5); }, {5, 1, 4}, "on at or above the preset both ways, kept"},
        {21, 6, [] { return HighSpeedTrace(6, {0, 0, 0}); }, {0, 1, 1}, "counts the fast input up to the preset"},
        {21, 7, [] { return HighSpeedTrace(7, {150, 250, 150, 50}); }, {0, 1, 1, 0},
         "the pulses of a gate time against the limits"},
        {22, 0, [] { return ClockTrace(0); }, {0, 1, 0}, "22:00 to 06:00 on each day Monday to Friday"},
        {22, 1, [] { return ClockTrace(1); }, {1, 1, 0}, "from Monday 22:00 through to Friday 06:00"},
        {22, 2, [] { return ClockTrace(2); }, {0, 0, 1}, "from 26-12-24 to 27-01-02"},
        {23, 0, [] { return ComparatorTrace(0); }, {0, 1, 1, 0}, "Ax within R of Ay"},
        {23, 1, [] { return ComparatorTrace(1); }, {1, 0, 1, 0}, "Ax not above Ay"},
        {23, 2, [] { return ComparatorTrace(2); }, {0, 1, 1, 1}, "Ax not below Ay"},
        {23, 3, [] { return ComparatorTrace(3); }, {0, 0, 1, 0}, "Ax not above R"},
        {23, 4, [] { return ComparatorTrace(4); }, {1, 1, 0, 1}, "Ax not below R"},
    };
    return rules;
}

platform::StringTable Shipped(const char* file)
{
    platform::StringTable s;
    EXPECT_TRUE(s.loadFile(std::filesystem::path(LRT_SOURCE_DIR_DEFAULT) / "resources/dorvik" / file)) << file;
    return s;
}

TEST(ModeNames, EachModeIsNamedForWhatItsRuleDoesInEveryLanguage)
{
    const platform::StringTable en = Shipped("strings-en.txt");
    const platform::StringTable cn = Shipped("strings-zh-CN.txt");
    const platform::StringTable tw = Shipped("strings-zh-TW.txt");
    ASSERT_EQ(Rules().size(), ModeNames.size());
    for (std::size_t i = 0; i < ModeNames.size(); ++i) {
        const ModeName& name = ModeNames[i];
        const Rule& rule = Rules()[i];
        ASSERT_EQ(rule.type, name.type);
        ASSERT_EQ(rule.mode, name.mode);
        const std::string where = "type " + std::to_string(name.type) + " mode " + std::to_string(name.mode) + ": ";
        EXPECT_EQ(rule.run(), rule.expected) << where << rule.what;
        const int id = ModeNameText(name.type, name.mode);
        ASSERT_NE(id, 0) << where;
        EXPECT_EQ(en.text(id), name.en) << where << rule.what;
        EXPECT_EQ(cn.text(id), name.zhCN) << where << rule.what;
        EXPECT_EQ(tw.text(id), name.zhTW) << where << rule.what;
    }
    // No mode beyond the last has a name, and no two modes of a block share one.
    for (const int type : {20, 21, 22, 23}) {
        std::set<int> ids;
        int modes = 0;
        for (const ModeName& name : ModeNames)
            if (name.type == type) {
                ids.insert(ModeNameText(type, name.mode));
                ++modes;
            }
        EXPECT_EQ(static_cast<int>(ids.size()), modes) << type;
        EXPECT_EQ(ModeNameText(type, modes), 0) << type;
        EXPECT_EQ(ModeNameText(type, -1), 0) << type;
    }
    EXPECT_EQ(ModeNameText(24, 0), 0);
}

// What a timer's setting sets in its mode's rule, read off the output in 0.4 s steps.
enum class Timing { OnDelay, OffDelay, Pulse, FlashOn, FlashOff };

// Input 1 of the delays and the pulse is on from step 0 to step Fall, longer than any
// preset of the test.
constexpr std::size_t Fall = 6;

// The lengths of the output's runs of equal states, from step 0.
std::vector<std::pair<int, int>> Runs(const Trace& out)
{
    std::vector<std::pair<int, int>> runs; // state, length
    for (int v : out) {
        if (runs.empty() || runs.back().first != v) runs.push_back({v, 0});
        ++runs.back().second;
    }
    return runs;
}

std::optional<int> Measure(Timing what, const Trace& out)
{
    const auto firstFrom = [&](std::size_t from, int state) -> std::optional<int> {
        for (std::size_t k = from; k < out.size(); ++k)
            if (out[k] == state) return static_cast<int>(k - from);
        return std::nullopt;
    };
    switch (what) {
    case Timing::OnDelay: // off when input 1 rises, on a delay later
        if (out[0] != 0) return std::nullopt;
        return firstFrom(0, 1);
    case Timing::OffDelay: // on when input 1 falls, off a delay later
        if (out[Fall - 1] != 1) return std::nullopt;
        return firstFrom(Fall, 0);
    case Timing::Pulse: { // off while input 1 is on; on for a time once it fell
        for (std::size_t k = 0; k < Fall; ++k)
            if (out[k] != 0) return std::nullopt;
        const auto start = firstFrom(Fall, 1);
        if (!start) return std::nullopt;
        return firstFrom(Fall + static_cast<std::size_t>(*start), 0);
    }
    case Timing::FlashOn:
    case Timing::FlashOff: { // the second on run and the off run before it: whole phases
        const auto runs = Runs(out);
        const std::size_t firstOn = runs.front().first == 1 ? 0 : 1;
        if (runs.size() < firstOn + 4) return std::nullopt;
        return runs[firstOn + (what == Timing::FlashOn ? 2 : 1)].second;
    }
    }
    return std::nullopt;
}

// The output of a timer of `mode` with its presets, on the inputs that show its timings.
Trace TimingTrace(int mode, float preset1, float preset2)
{
    if (mode == 4 || mode == 6) return TimerTrace(mode, preset1, preset2, Trace(30, 1));
    if (mode == 5) {
        Trace touch(30, 0);
        touch[0] = 1;
        return TimerTrace(mode, preset1, preset2, touch);
    }
    Trace in(Fall + 12, 0);
    std::fill(in.begin(), in.begin() + Fall, 1);
    return TimerTrace(mode, preset1, preset2, in);
}

struct SettingName {
    int mode;
    int value; // its row in the screen editor's value list
    std::vector<Timing> sets;
    std::string_view en, zhCN, zhTW;
};

const std::vector<SettingName>& TimerSettingNames()
{
    static const std::vector<SettingName> names{
        {0, 0, {Timing::OnDelay}, "On-Delay Time", "接通延时时间", "接通延遲時間"},
        {1, 0, {Timing::OnDelay}, "On-Delay Time", "接通延时时间", "接通延遲時間"},
        {2, 0, {Timing::OffDelay}, "Off-Delay Time", "断开延时时间", "斷開延遲時間"},
        {3, 0, {Timing::Pulse}, "Pulse Time", "脉冲时间", "脈衝時間"},
        {4, 0, {Timing::FlashOn, Timing::FlashOff}, "Flash On/Off Time", "闪烁通断时间", "閃爍通斷時間"},
        {5, 0, {Timing::FlashOn, Timing::FlashOff}, "Flash On/Off Time", "闪烁通断时间", "閃爍通斷時間"},
        {6, 0, {Timing::FlashOn}, "Flash On Time", "闪烁接通时间", "閃爍接通時間"},
        {6, 1, {Timing::FlashOff}, "Flash Off Time", "闪烁断开时间", "閃爍斷開時間"},
    };
    return names;
}

// Every setting row the screen editor offers for a timer, in every mode: the preset it
// shows sets the timing its name says (two presets 0.8 s apart move that timing by two
// steps, the other preset moves it not at all), and the name reads so in every language.
TEST(ValueNames, EachTimerSettingIsNamedForWhatItSetsInItsModesRule)
{
    const platform::StringTable tables[] = {Shipped("strings-en.txt"), Shipped("strings-zh-CN.txt"),
                                            Shipped("strings-zh-TW.txt")};
    std::size_t checked = 0;
    for (int mode = 0; mode <= 6; ++mode) {
        Diagram d;
        auto timer = std::make_unique<CTimer>();
        timer->m_strLabel = "B01";
        timer->m_nMode = mode;
        timer->m_nTimerNo1 = 1;
        timer->m_nTimerNo2 = 2;
        d.m_blockList.Append(std::move(timer));
        ScreenEditor e(d, nullptr);
        e.SelectBlock(0);
        const std::vector<ValueEntry> entries = e.ValueEntries();
        for (int v = 0; v < static_cast<int>(entries.size()); ++v) {
            e.SetCursor(0);
            ASSERT_TRUE(e.InsertValue(v)) << "mode " << mode << " value " << v;
            if (e.Current().m_chCells[0] != 0xF0) continue; // a current value
            const bool second = e.Current().m_chCells[2] == '2';
            const std::string where = "mode " + std::to_string(mode) + " value " + std::to_string(v) + ": ";
            const auto row = std::find_if(TimerSettingNames().begin(), TimerSettingNames().end(),
                                          [&](const SettingName& n) { return n.mode == mode && n.value == v; });
            ASSERT_NE(row, TimerSettingNames().end()) << where << "a setting the test does not know";
            ++checked;
            const auto trace = [&](float own, float other) {
                return second ? TimingTrace(mode, other, own) : TimingTrace(mode, own, other);
            };
            for (const Timing timing : row->sets) {
                const auto shortTime = Measure(timing, trace(0.8f, 1.2f));
                const auto longTime = Measure(timing, trace(1.6f, 1.2f));
                ASSERT_TRUE(shortTime && longTime) << where << "the rule shows no such timing";
                EXPECT_EQ(*longTime - *shortTime, 2) << where << "the timing does not follow this preset";
                EXPECT_EQ(Measure(timing, trace(1.2f, 0.8f)), Measure(timing, trace(1.2f, 1.6f)))
                    << where << "the timing follows the other preset";
            }
            const ValueEntry& name = entries[static_cast<std::size_t>(v)];
            if (name.stringId == 0) {
                ADD_FAILURE() << where << "\"" << name.literal << "\" is no text of the tables";
                continue;
            }
            EXPECT_EQ(tables[0].text(name.stringId), row->en) << where;
            EXPECT_EQ(tables[1].text(name.stringId), row->zhCN) << where;
            EXPECT_EQ(tables[2].text(name.stringId), row->zhTW) << where;
        }
    }
    EXPECT_EQ(checked, TimerSettingNames().size());
}

// Every value the screen editor lists, of every displayable block in every mode, as rows
// and as inline fields, is a text of all three tables; only a symbol of a rule ("Ax",
// "A5") is the same in every language.
TEST(ValueNames, EveryValueIsNamedInEveryLanguage)
{
    const platform::StringTable tables[] = {Shipped("strings-en.txt"), Shipped("strings-zh-CN.txt"),
                                            Shipped("strings-zh-TW.txt")};
    Diagram d;
    const CModelInfo model = OneOperandOfEachKind();
    AddEveryDisplayableBlock(d, 1);
    ScreenEditor e(d, &model);
    ASSERT_EQ(e.BlockRows().size(), d.m_blockList.Count());
    for (int row = 0; row < static_cast<int>(e.BlockRows().size()); ++row) {
        e.SelectBlock(row);
        for (const bool rows : {true, false}) {
            e.SetRowField(rows);
            for (const ValueEntry& v : e.ValueEntries()) {
                const std::string where = e.BlockRows()[static_cast<std::size_t>(row)].label +
                                          (rows ? " row " : " field ") + std::to_string(v.stringId) + v.literal;
                if (v.stringId == 0) {
                    EXPECT_TRUE(v.literal.size() == 2 && v.literal[0] == 'A') << where;
                    continue;
                }
                for (const platform::StringTable& t : tables) EXPECT_TRUE(t.contains(v.stringId)) << where;
            }
        }
    }
}

} // namespace
} // namespace dorvik::test
