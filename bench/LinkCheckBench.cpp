// The link checker (tests/support/LinkChecker.h) at full depth: every combination of six
// fates over the first eight frames the relay hears, by both programs on the three kinds of
// relay, over the checker's sequences of requests, on every core. Prints the first
// schedules that break each check (as test cases, with their replay lines), the schedules
// run and each check's count by program and relay; the exit status is non-zero when a
// schedule breaks a check.
//
// The fates: answered, silent (from the line's side as a lost reply, and what a silent
// relay's check needs), refused '1', 3.5 s late (later than a request's tries: the replies
// behind it wait), 12 bytes too long (a good checksum), in two pieces. The suite test runs
// every fate over three frames. LRT_LINK_CHECK_DEPTH=<n> and LRT_LINK_CHECK_FATES="Answered,
// Lost, ..." (the fates as a replay line writes them) run another depth or fate list.
#include "tests/support/LinkChecker.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace relaytest;

namespace {

LinkCheckReport& report()
{
    static LinkCheckReport r;
    return r;
}

LinkCheckOptions fullDepth()
{
    LinkCheckOptions o;
    o.fates = fatesOf("Answered, Silent, Refused1, Late3500, TooLong, InPieces");
    o.depth = 8;
    if (const char* f = std::getenv("LRT_LINK_CHECK_FATES")) o.fates = fatesOf(f);
    if (const char* d = std::getenv("LRT_LINK_CHECK_DEPTH")) o.depth = std::atoi(d);
    o.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    o.printPerCheck = 1;
    return o;
}

void BM_LinkCheckFullDepth(benchmark::State& state)
{
    const LinkCheckOptions o = fullDepth();
    for (auto _ : state) report() = runLinkCheck(o);
    const CheckTally& t = report().total;
    state.counters["schedules"] = static_cast<double>(t.schedules);
    for (std::size_t c = 0; c < LinkCheckCount; ++c)
        state.counters["violated " + std::string(checkName(static_cast<LinkCheck>(c)))] = static_cast<double>(t.violated[c]);
}
BENCHMARK(BM_LinkCheckFullDepth)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (report().total.schedules == 0) return 0;
    const LinkCheckOptions o = fullDepth();
    std::printf("\n%d fates over %d frames:", static_cast<int>(o.fates.size()), o.depth);
    for (const FrameFate f : o.fates) std::printf(" %s;", std::string(fateName(f)).c_str());
    std::printf(" %zu sequences of requests\n", o.sequences.size());
    printReport(report(), stdout);
    return report().total.violations() == 0 ? 0 : 1;
}
