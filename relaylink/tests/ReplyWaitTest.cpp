// When a reply's bytes are in at the latest, judged from the looks a reader took at them.
#include "relaylink/ReplyWait.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

using namespace relaylink;
using namespace std::chrono_literals;

namespace {

constexpr std::chrono::nanoseconds Byte = 520833ns;   // one byte at 19200 baud
const ArrivalBound::Clock::time_point T0{std::chrono::seconds(100)};

} // namespace

TEST(ArrivalBound, TheEarliestStartSeenTimesTheRestOfTheReply)
{
    struct Look {
        std::size_t count;                 // bytes in at the look
        std::chrono::nanoseconds at;       // when, from T0
    };
    struct Case {
        const char* name;
        std::vector<Look> looks;
        std::chrono::nanoseconds thirteenthIn;   // when byte 13 is in at the latest, from T0
    };
    const Case cases[] = {
        {"one byte seen: the rest follow at the line's pace", {{1, 0ns}}, 12 * Byte},
        // A reader that slept through most of the reply and woke late saw many bytes,
        // which says only that they came before it woke: the first look still holds.
        {"a late look does not push the bound later", {{1, 0ns}, {10, 9 * Byte + 300us}}, 12 * Byte},
        // The first look came late (the reader woke 400 us after the first byte); a look
        // taken just after the fifth byte came pins the line's pace closer.
        {"a timely look narrows the bound", {{1, 400us}, {5, 4 * Byte + 10us}}, 12 * Byte + 10us},
        {"several bytes in at the first look", {{3, 2 * Byte + 50us}}, 12 * Byte + 50us},
        {"a look that saw nothing counts for nothing", {{0, -1s}, {1, 0ns}}, 12 * Byte},
    };
    for (const Case& c : cases) {
        ArrivalBound bound(Byte);
        for (const Look& look : c.looks) bound.seen(look.count, T0 + look.at);
        const auto in = bound.inBy(13);
        ASSERT_TRUE(in.has_value()) << c.name;
        EXPECT_EQ(*in - T0, c.thirteenthIn) << c.name;
        EXPECT_EQ(*bound.inBy(1) - T0, c.thirteenthIn - 12 * Byte) << c.name;
    }
}

TEST(ArrivalBound, KnowsNothingBeforeALookOrAfterANewReply)
{
    ArrivalBound bound(Byte);
    EXPECT_FALSE(bound.inBy(13).has_value());
    bound.seen(0, T0);
    EXPECT_FALSE(bound.inBy(13).has_value());
    bound.seen(4, T0);
    EXPECT_TRUE(bound.inBy(13).has_value());
    EXPECT_FALSE(bound.inBy(0).has_value());
    // A new exchange: the last reply's timing says nothing of the next one's.
    bound.reset();
    EXPECT_FALSE(bound.inBy(13).has_value());
    bound.seen(1, T0 + 1s);
    EXPECT_EQ(*bound.inBy(2), T0 + 1s + Byte);
}

// The pace a reply kept so far: the line's byte time at the least, the relay's own when it
// hands its bytes over slower.
TEST(ArrivalBound, APaceSlowerThanTheLinesIsLearntFromTheReplySoFar)
{
    ArrivalBound bound(Byte);
    EXPECT_EQ(bound.pace(5, T0), Byte) << "nothing seen yet";
    bound.seen(1, T0);
    EXPECT_EQ(bound.pace(1, T0 + 1ms), Byte) << "one byte says no pace";
    EXPECT_EQ(bound.pace(5, T0 + 4 * Byte), Byte) << "on the line's pace";
    EXPECT_EQ(bound.pace(5, T0 + 2 * Byte), Byte) << "never faster than the line";
    EXPECT_EQ(bound.pace(5, T0 + 8ms), 2ms) << "a relay handing over a byte every 2 ms";
}

// When a relay begins its replies: known once its last replies all began within two byte
// times of each other (the latest of them, so that a reply read then is whole), unknown
// before that many were seen, after one that began much sooner or later, and for a line
// opened again, until as many steady ones were seen again.
TEST(ReplyLead, TheLatestLeadOfTheLastRepliesWhereTheyWereSteady)
{
    ReplyLead lead(Byte);
    const auto seenAll = [&](std::initializer_list<std::chrono::nanoseconds> leads) {
        for (const auto l : leads) lead.seen(l);
    };
    EXPECT_FALSE(lead.steady().has_value());
    seenAll({4ms, 4ms + Byte, 4ms, 4ms + 2 * Byte, 4ms, 4ms, 4ms});
    EXPECT_FALSE(lead.steady().has_value()) << "seven replies";
    lead.seen(4ms + Byte);
    EXPECT_EQ(lead.steady(), 4ms + 2 * Byte);
    lead.seen(4ms + 2 * Byte + 1us);
    EXPECT_FALSE(lead.steady().has_value()) << "spread over two byte times";
    seenAll({4ms, 4ms, 4ms, 4ms, 4ms, 4ms, 4ms});
    EXPECT_FALSE(lead.steady().has_value()) << "the odd one is among the last replies";
    lead.seen(4ms);
    EXPECT_EQ(lead.steady(), 4ms);
    lead.seen(30ms);
    EXPECT_FALSE(lead.steady().has_value()) << "a relay that began much later";
    seenAll({30ms, 30ms, 30ms, 30ms, 30ms, 30ms, 30ms});
    EXPECT_EQ(lead.steady(), 30ms) << "and stayed so";
    seenAll({-1ms, -1ms, -1ms, -1ms, -1ms, -1ms, -1ms, -1ms});
    EXPECT_EQ(lead.steady(), -1ms) << "a line that hands over a reply before the frame's wire time is over";
    lead.forget();
    EXPECT_FALSE(lead.steady().has_value());
}
