// The link checker (tests/support/LinkChecker.h) at full depth: every combination of six
// fates over the first eight frames the relay hears, by both programs on the three kinds of
// relay, over the checker's sequences of requests, on every core. Two sets of six fates,
// which together hold every fate:
// - answered, silent (from the line's side a lost reply, and what the silent relay's check
//   needs), refused '1', 3.5 s late (later than a request's tries: the replies behind it
//   wait), 12 bytes too long (a good checksum), in two pieces;
// - answered, lost, refused '4', 1.5 s late (within a request's tries), damaged, cut short.
// Prints the first schedules that break each check (as test cases, with their replay
// lines), then for each set the schedules run and each check's count by program and relay;
// the exit status is non-zero when a schedule breaks a check. The suite test runs every
// fate over three frames. LRT_LINK_CHECK_DEPTH=<n> runs another depth,
// LRT_LINK_CHECK_FATES="Answered, Lost, ..." (the fates as a replay line writes them)
// another set of fates in place of the two.
#include "tests/support/LinkChecker.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using namespace relaytest;

namespace {

// The reports by fate set, in the order run.
std::vector<std::pair<std::string, LinkCheckReport>>& reports()
{
    static std::vector<std::pair<std::string, LinkCheckReport>> r;
    return r;
}

LinkCheckOptions fullDepth(const char* fates)
{
    LinkCheckOptions o;
    o.fates = fatesOf(fates);
    o.depth = 8;
    if (const char* d = std::getenv("LRT_LINK_CHECK_DEPTH")) o.depth = std::atoi(d);
    o.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    o.printPerCheck = 1;
    return o;
}

void BM_LinkCheck(benchmark::State& state, const char* fates)
{
    if (const char* f = std::getenv("LRT_LINK_CHECK_FATES")) fates = f;
    for (const auto& [set, r] : reports())
        if (set == fates) return state.SkipWithError("this set of fates ran already");
    const LinkCheckOptions o = fullDepth(fates);
    LinkCheckReport report;
    for (auto _ : state) report = runLinkCheck(o);
    const CheckTally& t = report.total;
    state.counters["schedules"] = static_cast<double>(t.schedules);
    for (std::size_t c = 0; c < LinkCheckCount; ++c)
        state.counters["violated " + std::string(checkName(static_cast<LinkCheck>(c)))] = static_cast<double>(t.violated[c]);
    reports().emplace_back(fates, std::move(report));
}
BENCHMARK_CAPTURE(BM_LinkCheck, silent_late_too_long_in_pieces, "Answered, Silent, Refused1, Late3500, TooLong, InPieces")
    ->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LinkCheck, lost_less_late_damaged_cut_short, "Answered, Lost, Refused4, Late1500, Damaged, CutShort")
    ->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    long long violations = 0;
    for (const auto& [fates, report] : reports()) {
        const LinkCheckOptions o = fullDepth(fates.c_str());
        std::printf("\n%zu fates over %d frames (%s), %zu sequences of requests:\n", o.fates.size(), o.depth, fates.c_str(),
                    o.sequences.size());
        printReport(report, stdout);
        violations += report.total.violations();
    }
    return violations == 0 ? 0 : 1;
}
