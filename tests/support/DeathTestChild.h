#pragma once
// The end of a death test's child that checks what it did (a child run in a process of
// its own because what it does may end that process): the parent sees its exit status
// and what it wrote to stderr, never the child's own test reports, so every failure is
// written there.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace lrt::test {

// Ends the child: status 0 when every check held, else 1 after each failure on stderr.
[[noreturn]] inline void EndChildWithItsChecks()
{
    const ::testing::TestResult& result = *::testing::UnitTest::GetInstance()->current_test_info()->result();
    bool failed = false;
    for (int i = 0; i < result.total_part_count(); ++i) {
        const ::testing::TestPartResult& part = result.GetTestPartResult(i);
        if (!part.failed()) continue;
        failed = true;
        std::fprintf(stderr, "%s:%d: %s\n", part.file_name() ? part.file_name() : "?", part.line_number(),
                     part.message());
    }
    std::fflush(stderr);
    std::_Exit(failed ? 1 : 0);
}

} // namespace lrt::test
