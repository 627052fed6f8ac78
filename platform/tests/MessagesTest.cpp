/*
 * Checks that the recording sink keeps the messages it is shown and hands out prepared answers,
 * and that message texts are built by filling placeholders and then adding any appended text.
 */
#include "platform/Messages.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Messages, RecordingSinkSeesStringNumbersAndAnswersInOrder)
{
    RecordingMessageSink sink;
    sink.answers = {MessageAnswer::No};
    MessageSink& s = sink;
    EXPECT_EQ(s.show({1002, 1003, MessageIcon::Question, MessageButtons::YesNoCancel, true, {}}), MessageAnswer::No);
    // The first call used up the only prepared answer, so this one gets Ok.
    EXPECT_EQ(s.show({1015, 1011, MessageIcon::Information}), MessageAnswer::Ok);
    ASSERT_EQ(sink.shown.size(), 2u);
    EXPECT_EQ(sink.shown[0].textId, 1002);
    EXPECT_EQ(sink.shown[0].captionId, 1003);
    EXPECT_TRUE(sink.shown[0].beep);
    EXPECT_EQ(sink.shown[1].textId, 1015);
}

TEST(Messages, FormatsPlaceholdersInOrder)
{
    struct Case { const char* text; std::vector<std::string> args; const char* expected; };
    // A null `expected` marks the case whose long result is built in the loop below.
    const Case cases[] = {
        {"error %d", {"5"}, "error 5"},
        {"row %d of %s", {"3", "T1"}, "row 3 of T1"},
        {"ID: %02d", {"7"}, "ID: 07"},
        {"100%% and %d", {"1"}, "100% and 1"},
        {"no value %d", {}, "no value %d"},
        {"trailing %", {"1"}, "trailing %"},
        {"wide %99999999999999999999d.", {"7"}, nullptr},   // the width is capped, no overflow
    };
    for (const Case& c : cases) {
        if (c.expected) EXPECT_EQ(formatMessageText(c.text, c.args), c.expected) << c.text;
        else EXPECT_EQ(formatMessageText(c.text, c.args), "wide " + std::string(254, ' ') + "7.");
    }
}

TEST(Messages, AppendedTextFollowsOnItsOwnLine)
{
    Message m{5003, 1011, MessageIcon::Information};
    EXPECT_EQ(composeMessageText("Used twice:", m), "Used twice:");
    m.appendedText = "C3 ";
    EXPECT_EQ(composeMessageText("Used twice:", m), "Used twice:\nC3 ");
    // The arguments fill the main text, and the appended line still follows unchanged.
    m.args = {"7"};
    EXPECT_EQ(composeMessageText("%d used twice:", m), "7 used twice:\nC3 ");
}
