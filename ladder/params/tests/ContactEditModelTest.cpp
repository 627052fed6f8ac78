// The contact dialog's kinds, numbers, normally-closed choice and OK check.
#include "ladder/editor/ElementPresets.h"
#include "ladder/params/ContactEditModel.h"
#include "ladder/params/ParamTexts.h"

#include <gtest/gtest.h>

using namespace selvan;

namespace {
// Puts a "|" after each entry, the last one too, so {"I", "X"} gives "I|X|" and an empty caption
// would still show as a lone bar.
std::string joined(const std::vector<std::string>& v)
{
    std::string s;
    for (const auto& x : v) s += x + "|";
    return s;
}

// GoogleTest builds a new fixture for each test, so the recorder starts empty; within one test all
// models opened here report to the same one.
struct ContactDialog : ::testing::Test {
    ContactEditModel open(int model, char letter, int number, bool nc = false)
    {
        // The tab is looked up from the letter because its position depends on the model: 'D' is
        // tab 9 for model 0 but tab 8 for model 8, which has no G.
        return ContactEditModel(model, ContactTabIndex(model, letter), number, nc, sink);
    }
    platform::RecordingMessageSink sink;
};
} // namespace

TEST_F(ContactDialog, TabsPerModelGroup)
{
    EXPECT_EQ(joined(open(0, 'I', 1).TabCaptions()), "I|X|Q|Y|M|T|C|R|G|D|'-'|' '|");
    EXPECT_EQ(joined(open(52, 'I', 1).TabCaptions()), "I|X|Q|Y|M|T|C|R|G|D|'-'|' '|");
    for (const int model : {8, 11, 24, 27})
        EXPECT_EQ(joined(open(model, 'I', 1).TabCaptions()), "I|X|Q|Y|M|T|C|R|D|-|' '|") << model;
}

TEST_F(ContactDialog, NumberListHintAndControlsPerKind)
{
    // The item count equals the highest number of the kind: the hint "(1~9,A,B,C)" stands for 9
    // digits and 3 letters, so 12 entries. 'D' has no number but can still be normally closed,
    // hence radios without a list.
    const struct { char letter; int items; const char* hint; bool radios; bool list; } cases[] = {
        {'I', 12, "(1~9,A,B,C)", true, true},         {'Q', 8, "(1~8)", true, true},
        {'M', 15, "(1~9,A,B,C,D,E,F)", true, true},   {'G', 15, "(1~9,A,B,C,D,E,F)", true, true},
        {'D', 0, "", true, false},                    {'-', 0, "", false, false},
        {' ', 0, "", false, false},
    };
    for (const auto& c : cases) {
        auto m = open(0, c.letter, 1);
        EXPECT_EQ(m.Letter(), c.letter);
        EXPECT_EQ(static_cast<int>(m.Control(ContactCtl::Number).Items.size()), c.items) << c.letter;
        EXPECT_EQ(m.Control(ContactCtl::NumberHint).Text, c.hint) << c.letter;
        EXPECT_EQ(m.Control(ContactCtl::NormallyOpen).Enabled, c.radios) << c.letter;
        EXPECT_EQ(m.Control(ContactCtl::Number).Enabled, c.list) << c.letter;
        EXPECT_EQ(m.Control(ContactCtl::Letter).Text, std::string(1, c.letter));
    }
}

TEST_F(ContactDialog, TabChangeResetsTheNumberAndKeepsNc)
{
    // Numbers above 9 are shown as letters, A for 10 to C for 12, and the selection counts from 0,
    // so 12 is entry 11.
    auto m = open(0, 'I', 12, true);
    EXPECT_EQ(m.Control(ContactCtl::Number).Text, "C");
    EXPECT_EQ(m.Control(ContactCtl::Number).Selection, 11);
    m.SelectTab(2);                                // Q
    EXPECT_EQ(m.Number(), 1);
    EXPECT_EQ(m.Control(ContactCtl::Number).Text, "1");
    m.SelectTab(0);                                // back to I: 1, not 12
    EXPECT_EQ(m.Control(ContactCtl::Number).Text, "1");
    // Neither tab change touches the contact's normally-closed choice.
    EXPECT_TRUE(m.NormallyClosed());
    EXPECT_TRUE(m.Control(ContactCtl::NormallyClosed).Checked);
}

TEST_F(ContactDialog, OkReadsTheFirstCharacterOfTheNumberText)
{
    // The limit is the kind's own: "A" is 10, which I (12) takes and Q (8) refuses. Lower case,
    // "0" and empty text are refused, and "12" counts as 1 because the second character is not
    // read.
    const struct { char letter; const char* text; bool accepted; int number; } cases[] = {
        {'I', "A", true, 10},  {'X', "C", true, 12}, {'Y', "A", true, 10}, {'Q', "A", false, 0},
        {'Q', "9", false, 0},  {'I', "a", false, 0}, {'I', "12", true, 1}, {'M', "", false, 0},
        {'T', "0", false, 0},  {'G', "F", true, 15}, {'R', "-", false, 0},
    };
    for (const auto& c : cases) {
        // The recorder is shared by the loop's cases; without clearing, the count of one message
        // below would include earlier refusals.
        sink.shown.clear();
        auto m = open(0, c.letter, 1);
        m.SetNumberText(c.text);
        EXPECT_EQ(m.Ok(), c.accepted) << c.letter << " " << c.text;
        if (c.accepted) {
            EXPECT_EQ(m.Result().Number, c.number) << c.letter << " " << c.text;
            EXPECT_TRUE(sink.shown.empty());
        } else {
            // An assertion, not an expectation, since the next lines index the first message.
            ASSERT_EQ(sink.shown.size(), 1u);
            EXPECT_EQ(sink.shown[0].textId, ParamText::ContactNumberInvalid);
            EXPECT_EQ(sink.shown[0].captionId, 1011);
            EXPECT_TRUE(sink.shown[0].beep);
            EXPECT_EQ(m.Number(), 1);                  // the state is unchanged
        }
    }
}

TEST_F(ContactDialog, ResultsOfTheNumberlessKinds)
{
    // A kind without a number is accepted with number 0, which a numbered kind refuses.
    auto d = open(0, 'D', 0);
    d.SetNormallyClosed(true);
    ASSERT_TRUE(d.Ok());
    EXPECT_EQ(d.Result().Letter, 'D');
    EXPECT_EQ(d.Result().Number, 0);
    EXPECT_TRUE(d.Result().NormallyClosed);
    for (const char letter : {'-', ' '}) {
        auto m = open(8, letter, 0);
        EXPECT_FALSE(m.Control(ContactCtl::NormallyOpen).Enabled);
        ASSERT_TRUE(m.Ok());
        EXPECT_EQ(m.Result().Letter, letter);
        EXPECT_EQ(m.Result().Number, 0);
    }
}

TEST_F(ContactDialog, PresetsFromOutsideAreHeldInRange)
{
    // A number above the kind's maximum is shown without a list entry and refused.
    auto q = open(0, 'Q', 12);
    // 12 still has a text, "C", but the list for Q ends at 8, so no entry can be selected.
    EXPECT_EQ(q.Control(ContactCtl::Number).Text, "C");
    EXPECT_EQ(q.Control(ContactCtl::Number).Selection, -1);
    EXPECT_FALSE(q.Ok());
    // A tab or number no dialog can show.
    ContactEditModel wild(0, 40, 99, false, sink);
    // The unknown tab falls back to the first, and 99 has no one-character form, so the number
    // text is empty.
    EXPECT_EQ(wild.Tab(), 0);
    EXPECT_EQ(wild.Control(ContactCtl::Number).Text, "");
}
