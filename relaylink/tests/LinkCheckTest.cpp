// The link checked over every fault schedule (tests/support/LinkChecker.h): every
// combination of fates for the first frames the relay hears, over short sequences of
// polls and a user's command, by both programs on the three kinds of relay, each
// schedule held to the six checks. And the schedules that show the faults the checker was
// built for, each as a test case of its own.
#include "tests/support/LinkChecker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace relaytest;

namespace {

struct Case {
    LinkProgram program;
    Takes relay;
};

class LinkCheckOverEverySchedule : public testing::TestWithParam<Case> {};

TEST_P(LinkCheckOverEverySchedule, NoCheckIsViolated)
{
    LinkCheckOptions o;
    o.programs = {GetParam().program};
    o.relays = {GetParam().relay};
    // LRT_LINK_CHECK_DEPTH=<n>: another depth.
    if (const char* d = std::getenv("LRT_LINK_CHECK_DEPTH")) o.depth = std::atoi(d);
    const LinkCheckReport report = runLinkCheck(o);
    printReport(report, stdout);
    for (std::size_t c = 0; c < LinkCheckCount; ++c)
        EXPECT_EQ(report.total.violated[c], 0) << checkName(static_cast<LinkCheck>(c)) << " of "
                                               << report.total.checked[c] << " checked";
}

INSTANTIATE_TEST_SUITE_P(BothProgramsEveryRelay, LinkCheckOverEverySchedule,
                         testing::Values(Case{LinkProgram::Selvan, Takes::Piles}, Case{LinkProgram::Selvan, Takes::OneFrame},
                                         Case{LinkProgram::Selvan, Takes::HalfDuplex}, Case{LinkProgram::Dorvik, Takes::Piles},
                                         Case{LinkProgram::Dorvik, Takes::OneFrame}, Case{LinkProgram::Dorvik, Takes::HalfDuplex}),
                         [](const testing::TestParamInfo<Case>& i) {
                             return std::string(i.param.program == LinkProgram::Selvan ? "Selvan" : "Dorvik")
                                  + (i.param.relay == Takes::Piles ? "Piles" : i.param.relay == Takes::OneFrame ? "OneFrame" : "HalfDuplex");
                         });

} // namespace
