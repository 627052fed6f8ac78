// The link checked over every fault schedule (tests/support/LinkChecker.h): every
// combination of fates for the first frames the relay hears, over short sequences of polls
// and a user's command, by both programs on the three kinds of relay, each schedule held
// to the six checks. Then the schedules of the faults the checker was built for, each a
// test case of its own: a schedule that breaks a check prints itself (what was written,
// what each request ended with) and its replay line.
#include "tests/support/LinkChecker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

using namespace relaytest;
using namespace std::chrono_literals;
using R = LinkRequest;

namespace {

struct Kind {
    LinkProgram program;
    Takes relay;
};

void PrintTo(const Kind& k, std::ostream* os) { *os << programName(k.program) << " on " << relayName(k.relay); }

class LinkCheckOverEverySchedule : public testing::TestWithParam<Kind> {};

// Every fate over the first three frames the relay hears: some 8,000 schedules a program
// and relay, under a minute for all six with the sanitizers on one core.
TEST_P(LinkCheckOverEverySchedule, NoCheckIsViolated)
{
    LinkCheckOptions o;
    o.programs = {GetParam().program};
    o.relays = {GetParam().relay};
    o.depth = 3;
    // LRT_LINK_CHECK_DEPTH=<n>: another depth.
    if (const char* d = std::getenv("LRT_LINK_CHECK_DEPTH")) o.depth = std::atoi(d);
    const LinkCheckReport report = runLinkCheck(o);
    printReport(report, stdout);
    for (std::size_t c = 0; c < LinkCheckCount; ++c)
        EXPECT_EQ(report.total.violated[c], 0) << checkName(static_cast<LinkCheck>(c)) << ", of "
                                               << report.total.checked[c] << " checked";
}

INSTANTIATE_TEST_SUITE_P(BothProgramsEveryRelay, LinkCheckOverEverySchedule,
                         testing::Values(Kind{LinkProgram::Selvan, Takes::Piles}, Kind{LinkProgram::Selvan, Takes::OneFrame},
                                         Kind{LinkProgram::Selvan, Takes::HalfDuplex}, Kind{LinkProgram::Dorvik, Takes::Piles},
                                         Kind{LinkProgram::Dorvik, Takes::OneFrame}, Kind{LinkProgram::Dorvik, Takes::HalfDuplex}),
                         [](const testing::TestParamInfo<Kind>& i) {
                             return std::string(programName(i.param.program))
                                  + (i.param.relay == Takes::Piles      ? "Piles"
                                     : i.param.relay == Takes::OneFrame ? "OneFrame"
                                                                        : "HalfDuplex");
                         });

// Runs one schedule, prints it, and expects it to break no check.
ScheduleCheck expectKept(const LinkSchedule& s)
{
    const ScheduleCheck c = checkSchedule(s);
    std::printf("%s\n", c.text.c_str());
    for (const auto& [check, why] : c.violations) ADD_FAILURE() << checkName(check) << ": " << why;
    return c;
}

const LinkProgram BothPrograms[] = {LinkProgram::Selvan, LinkProgram::Dorvik};

// A read whose first two replies were lost and the third answered, then a relay that
// refuses every frame, fences included: the next read and the user's Stop each end,
// refused, within their frames.
TEST(LinkCheckFindings, ARelayThatRefusesEveryFrameAfterLostRepliesEndsEveryRequest)
{
    for (const LinkProgram p : BothPrograms) {
        SCOPED_TRACE(programName(p));
        expectKept({p, Takes::Piles, {R::Poll, R::SecondPoll, R::UserStop}, fatesOf("2 x Lost, Answered, 80 x Refused4")});
    }
}

// A read answered only by damaged replies, then a relay that refuses every frame: every
// later request is shown refused, never "no reply".
TEST(LinkCheckFindings, ARelayThatRefusesCleanlyIsShownRefusedAfterAReadAnsweredOnlyByNoise)
{
    for (const LinkProgram p : BothPrograms) {
        SCOPED_TRACE(programName(p));
        const ScheduleCheck c =
            expectKept({p, Takes::Piles, {R::Poll, R::SecondPoll, R::UserStop}, fatesOf("3 x Damaged, 40 x Refused4")});
        EXPECT_EQ(c.ended[1], "refused");
        EXPECT_EQ(c.ended[2], "refused");
    }
}

// A relay that goes silent: every request costs the rules' three tries, the one after a
// request without reply too (no fences waited out first).
TEST(LinkCheckFindings, ASilentRelayCostsThreeTriesAnExchange)
{
    for (const LinkProgram p : BothPrograms) {
        SCOPED_TRACE(programName(p));
        expectKept({p, Takes::Piles, {R::Poll, R::SecondPoll, R::OtherRead, R::UserStop}, fatesOf("30 x Silent")});
    }
}

// Replies too long (the station and command named, a good checksum) to a read's sends and
// to the frames after them, then a reply in two pieces: that reply is taken by the request
// whose frame drew it. (Dorvik's value read while monitoring has one try, which a pause of
// 60 ms within its reply ends: the user's Stop after the polls draws it there.)
TEST(LinkCheckFindings, RepliesTooLongInARowLeaveTheNextReadItsReplyInPieces)
{
    for (const LinkProgram p : BothPrograms) {
        SCOPED_TRACE(programName(p));
        const std::vector<LinkRequest> requests = p == LinkProgram::Selvan
            ? std::vector<LinkRequest>{R::Poll, R::SecondPoll, R::OtherRead, R::UserStop}
            : std::vector<LinkRequest>{R::Poll, R::SecondPoll, R::UserStop};
        const ScheduleCheck c = expectKept({p, Takes::Piles, requests, fatesOf("6 x TooLong, InPieces")});
        const auto inPieces = std::ranges::find_if(c.written, [](const ScheduleCheck::Written& w) {
            return w.own && w.fate == FrameFate::InPieces;
        });
        ASSERT_NE(inPieces, c.written.end()) << "no request's own frame drew the reply in two pieces";
        EXPECT_EQ(c.ended[inPieces->request], "accepted") << "request " << inPieces->request;
    }
}

// No frame written into a reply on a relay that takes one frame at a time: the user's
// command of the very frame of the poll under way, and a Stop right after a poll whose last
// reply came in two pieces.
TEST(LinkCheckFindings, NoFrameIsWrittenIntoAReplyOnARelayThatTakesOneFrameAtATime)
{
    for (const Takes relay : {Takes::OneFrame, Takes::HalfDuplex}) {
        SCOPED_TRACE(relayName(relay));
        for (const LinkProgram p : BothPrograms) {
            SCOPED_TRACE(programName(p));
            expectKept({p, relay, {R::Poll, R::SecondPoll, R::UserSameFrame}, fatesOf("2 x Answered"), true});
        }
        expectKept({LinkProgram::Dorvik, relay, {R::Poll, R::SecondPoll, R::UserStop}, fatesOf("Answered, 2 x Lost, InPieces")});
    }
}

// The poll's frame refused as damaged ('1'): the user's command of that very frame, made
// while the poll waits, takes its own answer, never the poll's refusal.
TEST(LinkCheckFindings, TheUserIsNeverShownThePollsRefusal)
{
    const ScheduleCheck c = expectKept({LinkProgram::Selvan, Takes::Piles, {R::Poll, R::SecondPoll, R::UserSameFrame},
                                        fatesOf("Answered, Refused1"), true});
    EXPECT_EQ(c.ended[2], "accepted");
}

// A relay that answered late twice, then lost frames and a refusal: no request outlasts
// its budget (4.14 s and three tries of 4.14 s) however long the relay has shown it takes.
TEST(LinkCheckFindings, NoRequestOutlastsItsBudgetOnARelayThatShowedItIsSlow)
{
    expectKept({LinkProgram::Selvan, Takes::Piles, {R::Poll, R::SecondPoll, R::OtherRead, R::UserWrite},
                fatesOf("2 x Late1500, 3 x Lost, Refused4, 4 x Lost")});
}

// One lost reply, then a relay that refuses every frame: every request is shown refused.
// Where the order cannot tell whose a refusal is (a retry of the request before may still
// be answered), Selvan sends its frame once more and no more; Dorvik's tries stay three.
TEST(LinkCheckFindings, ARefusedFrameIsSentNoMoreOftenAfterOneLostReply)
{
    for (const LinkProgram p : BothPrograms) {
        SCOPED_TRACE(programName(p));
        const std::vector<LinkRequest> requests{R::Poll, R::SecondPoll, R::OtherRead, R::UserStop};
        const ScheduleCheck lost = expectKept({p, Takes::Piles, requests, fatesOf("Answered, Lost, 12 x Refused4")});
        const ScheduleCheck clean = expectKept({p, Takes::Piles, requests, fatesOf("Answered, 12 x Refused4")});
        for (const std::size_t i : {1u, 2u, 3u}) {
            // (Dorvik's value read while monitoring is skipped after its one try.)
            if (p == LinkProgram::Selvan || i != 2) {
                EXPECT_EQ(lost.ended[i], "refused") << "request " << i;
            }
            EXPECT_LE(lost.sends[i], p == LinkProgram::Selvan ? clean.sends[i] + 1 : 3) << "request " << i;
        }
    }
}

} // namespace
