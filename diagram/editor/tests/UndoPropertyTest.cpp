// The undo history against a plain one of whole snapshots: random edits, undos and
// redos on a small diagram, the diagram compared to the byte after every step, and
// everything in it on the canvas of its page count.
#include "RandomEdits.h"

#include <gtest/gtest.h>

namespace dorvik::editor::test {
namespace {

TEST(UndoProperty, RandomEditsUndoAndRedoAsWholeSnapshotsDo)
{
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        const RandomEditRun run = RunRandomEdits(seed, 600);
        EXPECT_EQ(run.failure, "");
        // The run went through every kind of step that matters.
        EXPECT_GT(run.pushes, 100);
        EXPECT_GT(run.undos, 10);
        EXPECT_GT(run.redos, 5);
    }
}

} // namespace
} // namespace dorvik::editor::test
