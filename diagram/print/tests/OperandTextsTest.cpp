// The texts of the operand-list entries: number texts, kind and mode texts, settings
// and comment rows.
#include "diagram/model/BlockClasses.h"
#include "diagram/model/BlockFactory.h"
#include "diagram/print/OperandTexts.h"
#include "diagram/sim/tests/ModeNameCases.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace dorvik {
namespace {

// Each line of the text is a number, a tab and the words. The expected strings below are built
// from these few words, so most of these tests do not depend on the shipped language file;
// EveryModePrintsTheNameOfItsRule loads that file itself.
platform::StringTable strings()
{
    platform::StringTable s;
    s.loadText("61557\tTimer\n61566\tOn delay\n61452\tTwo presets\n61471\ts\n61479\tmin\n61558\tCounter\n"
               "61552\tFrequency\n61560\tClock\n61999\tWeekly\n61458\tDate\n61483\tSun\n61489\tSat\n"
               "61559\tCompare\n61461\tA=B\n61524\tNOT\n61517\tPWM\n61516\tDisplay\n61495\tmode\n61534\toff\n");
    return s;
}

// Passes ownership from the base pointer to a pointer of the block's own class. The cast is not
// checked, so T has to be the class MakeBlock creates for that type number, as CTimer is for 20.
template <class T>
std::unique_ptr<T> make(int type)
{
    auto b = MakeBlock(type);
    return std::unique_ptr<T>(static_cast<T*>(b.release()));
}

// Keeps the texts of one row in the order the entries were produced. Comparing the result checks
// content and order, but not where a text stands across the row.
std::vector<std::string> textsOn(const std::vector<OperandEntryText>& texts, int row)
{
    std::vector<std::string> out;
    for (const auto& t : texts)
        if (t.row == row) out.push_back(t.text);
    return out;
}

TEST(OperandNumbers, TimerPresetPerTimeBase)
{
    struct Case {
        float value;
        int base;
        const char* text;
    };
    // Bases 0 and 1 keep decimals, and in base 1 their number falls as the value grows: 9.5 gives
    // "9.50" but 99.5 gives "99.5". Bases 2 and 3 cut the fraction without rounding, so 42.9 gives
    // "42".
    for (const Case& c : {Case{12.5f, 0, "12.50"}, Case{9.5f, 0, "9.50"}, Case{9.5f, 1, "9.50"}, Case{99.5f, 1, "99.5"},
                          Case{123.4f, 1, "123.4"}, Case{42.9f, 2, "42"}, Case{7.8f, 3, "7"}}) {
        EXPECT_EQ(TimerPresetText(c.value, c.base), c.text) << c.value << " base " << c.base;
    }
}

TEST(OperandTexts, TimerCounterClockAndComparatorSettings)
{
    const platform::StringTable s = strings();
    auto t = make<CTimer>(20);
    t->m_strLabel = "B01";
    // Mode 6 prints both presets, with the unit taken from the preset's own time base: base 0
    // gives "12.50s", base 3 gives "30min".
    t->m_nMode = 6;
    t->m_fPreset1 = 12.5f;
    t->m_nTimeBase1 = 0;
    t->m_fPreset2 = 30.0f;
    t->m_nTimeBase2 = 3;
    EXPECT_EQ(textsOn(OperandEntryTexts(*t, s), 0),
              (std::vector<std::string>{"Timer(Two presets):", "12.50s", "30min", "B01"}));
    // The second preset is still set to 30, but a mode with one preset must leave it out of the
    // row.
    t->m_nMode = 0;
    EXPECT_EQ(textsOn(OperandEntryTexts(*t, s), 0), (std::vector<std::string>{"Timer(On delay):", "12.50s", "B01"}));

    auto c = make<CCounter>(21);
    c->m_nMode = 7;
    c->m_fFixedTime = 1.5f;
    c->m_nUpper = 200;
    c->m_nLower = 100;
    EXPECT_EQ(textsOn(OperandEntryTexts(*c, s), 0)[1], "1.50S  200  100");

    auto r = make<CRTC>(22);
    // Day numbers count from Sunday as 0, so 0 and 6 print as "Sun-Sat". Hours and minutes get no
    // leading zero: 8 and 5 print as "8:5".
    r->m_nDayFrom = 0;
    r->m_nDayTo = 6;
    r->m_nOnHour = 8;
    r->m_nOnMinute = 5;
    r->m_nOffHour = 17;
    r->m_nOffMinute = 30;
    EXPECT_EQ(textsOn(OperandEntryTexts(*r, s), 0)[0], "Clock(Weekly)");
    EXPECT_EQ(textsOn(OperandEntryTexts(*r, s), 0)[1], "Sun-Sat  8:5  17:30");
    // In mode 2 the settings text changes from week days and times to dates, led by the two years.
    // Both "1.1" come from fields this test does not set, so their initial values are checked too.
    r->m_nMode = 2;
    r->m_strOnYear = "24";
    r->m_strOffYear = "25";
    EXPECT_EQ(textsOn(OperandEntryTexts(*r, s), 0)[1], "24-25  1.1  1.1");

    auto k = make<CComparator>(23);
    k->m_nMode = 2;
    k->m_fReference = 2.75f;
    // The label was never set, yet its entry is still there as an empty text, so the row keeps
    // three texts.
    EXPECT_EQ(textsOn(OperandEntryTexts(*k, s), 0), (std::vector<std::string>{"Compare(A=B):", "2.75V", ""}));
}

TEST(OperandTexts, KindTextsPwmRowsAndNotWithoutColon)
{
    const platform::StringTable s = strings();
    auto n = MakeBlock(31);
    EXPECT_EQ(textsOn(OperandEntryTexts(*n, s), 0)[0], "NOT");
    auto edge = MakeBlock(18);
    edge->m_strLabel = "B05";
    edge->m_strComment = "rising";
    const auto edgeTexts = OperandEntryTexts(*edge, s);
    EXPECT_EQ(textsOn(edgeTexts, 0), (std::vector<std::string>{"B05"}));
    EXPECT_EQ(textsOn(edgeTexts, 1), (std::vector<std::string>{"rising"}));

    auto p = make<CPWM>(11);
    p->m_strLabel = "P01";
    p->m_strComment = "fan";
    // Index 7 is the eighth channel and prints on row 7 as "pwm8". The eight channels fill rows 0
    // to 7, which puts the comment on row 8 and makes nine rows in all.
    p->m_nPeriod[7] = 100;
    p->m_nWidth[7] = 40;
    const auto texts = OperandEntryTexts(*p, s);
    EXPECT_EQ(textsOn(texts, 0), (std::vector<std::string>{"PWM:", "pwm1: 1 0", "P01"}));
    EXPECT_EQ(textsOn(texts, 7), (std::vector<std::string>{"pwm8: 100 40"}));
    EXPECT_EQ(textsOn(texts, 8), (std::vector<std::string>{"fan"}));
    EXPECT_EQ(OperandEntryRows(*p), 9);

    auto h = make<CHMI>(10);
    h->m_bHidden = 1;
    EXPECT_EQ(textsOn(OperandEntryTexts(*h, s), 0)[0], "Display(mode off)");
}

// The printout names each mode as the block's dialog does: a counter in mode 4 or 5 and a
// clock switch in mode 2 have names of their own, not those of mode 3 and mode 1.
TEST(OperandTexts, EveryModePrintsTheNameOfItsRule)
{
    platform::StringTable s;
    ASSERT_TRUE(s.loadFile(std::filesystem::path(LRT_SOURCE_DIR_DEFAULT) / "resources/dorvik/strings-en.txt"));
    for (const test::ModeName& name : test::ModeNames) {
        auto block = MakeBlock(name.type);
        block->m_strLabel = "B01";
        // The case's type decides which class the block has. A cast to another class gives null
        // and is skipped, so the mode is set through the matching one.
        if (auto* t = dynamic_cast<CTimer*>(block.get())) t->m_nMode = name.mode;
        if (auto* c = dynamic_cast<CCounter*>(block.get())) c->m_nMode = name.mode;
        if (auto* r = dynamic_cast<CRTC*>(block.get())) r->m_nMode = name.mode;
        if (auto* g = dynamic_cast<CComparator*>(block.get())) g->m_nMode = name.mode;
        const std::string kind = s.text(FindItemType(name.type)->kindText);
        const std::string colon = name.type == 22 ? "" : ":";
        // at(0) throws if the row came out empty, which fails the test instead of reading past the
        // end of the vector.
        EXPECT_EQ(textsOn(OperandEntryTexts(*block, s), 0).at(0), kind + "(" + std::string(name.en) + ")" + colon)
            << name.type << " mode " << name.mode;
    }
}

TEST(CommentWrapping, RowsOfSixtyCharacters)
{
    struct Case {
        std::size_t length;
        std::vector<std::size_t> rows;
    };
    // An empty comment gives no row at all, 60 characters still fit one row, and 150 split into
    // 60, 60 and 30.
    for (const Case& c : {Case{0, {}}, Case{60, {60}}, Case{61, {60, 1}}, Case{150, {60, 60, 30}}}) {
        std::vector<std::size_t> rows;
        for (const std::string& r : WrapComment(std::string(c.length, 'x'))) rows.push_back(r.size());
        EXPECT_EQ(rows, c.rows) << c.length;
    }
    // A double-width character counts two and is never cut: 59 + one such character
    // does not fit a row of 60.
    const std::string wide = std::string(59, 'x') + "\xE4\xB8\xAD" + "y";
    const auto rows = WrapComment(wide);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], std::string(59, 'x'));
    EXPECT_EQ(rows[1], "\xE4\xB8\xAD" "y");
}

} // namespace
} // namespace dorvik
