/*
 * Checks that a document loads its model tables, keeps them when a later load fails and carries
 * its name pool over a change of model, then covers the page arithmetic and the highest page a
 * diagram uses. Load errors go to a recording sink, where the test can read them. Each test builds
 * its own document or diagrams, so no state passes between them.
 */
#include "diagram/model/BlockFactory.h"
#include "diagram/model/DiagramDocument.h"
#include "diagram/model/StringIds.h"
#include "diagram/model/ViewGeometry.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace dorvik;

TEST(Document, LoadsModelsAndKeepsThemWhenAFileIsDamaged)
{
    const ModelSource shipped{std::filesystem::path(LRT_SOURCE_DIR_DEFAULT) / "resources/dorvik", "Hurvel.dll"};
    platform::RecordingMessageSink sink;
    CMirelPCDoc doc;
    // Set before the load, which must keep this index and make model 2 the current one.
    doc.m_nModelIndex = 2;
    ASSERT_TRUE(doc.LoadModelFiles(shipped, sink));
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_EQ(doc.ModelCount(), 8);
    ASSERT_NE(doc.Model(), nullptr);
    EXPECT_EQ(doc.Model()->m_nIndex, 2);
    EXPECT_EQ(doc.Model()->m_strName, doc.Tables().models[2].m_strName);
    EXPECT_EQ(doc.m_nModelCode, 4);
    EXPECT_EQ(doc.NamePool()->FreeCount(NameKind::I), 8);

    const auto dir = std::filesystem::temp_directory_path() / "dorvik-document-test";
    // A run that stops at a failed ASSERT skips the removal at the end, so leftovers are cleared
    // first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(shipped.dir / "KDV.spe", dir / "KDV.spe");
    std::ofstream(dir / "KDV.typ") << "Mode=Broken\nInput=x\n";
    EXPECT_FALSE(doc.LoadModelFiles({dir, "Hurvel.dll"}, sink));
    // The first load left the sink empty, so this single message comes from the failed one.
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].textId, StrFileMissing);
    EXPECT_NE(sink.shown[0].appendedText.find("KDV.typ, line 2"), std::string::npos);
    EXPECT_EQ(doc.ModelCount(), 8); // nothing lost
    EXPECT_EQ(doc.m_nModelIndex, 2);
    std::filesystem::remove_all(dir);
}

TEST(Document, ModelIndexIsCheckedAndChangeCarriesNames)
{
    platform::RecordingMessageSink sink;
    CMirelPCDoc doc;
    ASSERT_TRUE(doc.LoadModelFiles({std::filesystem::path(LRT_SOURCE_DIR_DEFAULT) / "resources/dorvik", "Hurvel.dll"}, sink));
    EXPECT_FALSE(doc.SetModel(8));
    EXPECT_FALSE(doc.SetModel(-1));
    ASSERT_TRUE(doc.SetModel(4));
    doc.NamePool()->MarkUsed(NameKind::I, "I03");
    ASSERT_TRUE(doc.ChangeModel(1)); // 12 inputs -> 8 inputs: I03 keeps its mark
    EXPECT_EQ(doc.m_nModelCode, 0);
    // The pool counts from 0, so I03 is entry 2; with one of the 8 names taken, 7 stay free.
    EXPECT_TRUE(doc.NamePool()->IsInUse(NameKind::I, 2));
    EXPECT_EQ(doc.NamePool()->FreeCount(NameKind::I), 7);
    doc.ResetNamePool();
    EXPECT_EQ(doc.NamePool()->FreeCount(NameKind::I), 8);
}

TEST(ViewGeometry, ScrollSizesFollowPagesAndZoom)
{
    // At scale 1 a page is 1090 by 680: 0.8 gives 872 by 544, and eight pages stack to 4352.
    EXPECT_EQ(DiagramScrollSize(1, 0.8f), (ScrollSize{872, 544}));
    EXPECT_EQ(DiagramScrollSize(8, 0.8f), (ScrollSize{872, 4352}));
    EXPECT_EQ(DiagramScrollSize(20, 1.0f), (ScrollSize{1090, 5440})); // at most 8 pages
    EXPECT_EQ(PageAt(0, 3), 1);
    // With 680 units to a page, 680 is the first position on page 2; positions past the end give
    // the last page.
    EXPECT_EQ(PageAt(680, 3), 2);
    EXPECT_EQ(PageAt(99999, 3), 3);
}

// The highest page a diagram uses counts the whole of each block and comment: a block
// whose square reaches onto the next page uses that page too, so that a smaller page
// count is asked about before it would cut the block's lower part off.
TEST(PageCount, TheHighestUsedPageHoldsTheWholeOfEachBlockAndComment)
{
    struct Case {
        const char* what;
        int blockY;   // -1: no block
        int commentY; // -1: no comment
        int highest;
    };
    // Lower edges are exclusive: a block ending exactly at PageHeight stays on page 1. A comment
    // 16 high that starts 10 above the end of page 3 puts 6 units on page 4.
    const Case cases[] = {
        {"a block wholly on page 1", PageHeight - BlockSize, -1, 1},
        {"a block reaching one unit onto page 2", PageHeight - BlockSize + 1, -1, 2},
        {"a comment's text reaching from page 3 onto page 4", -1, 3 * PageHeight - 10, 4},
        {"a comment wholly on page 3", -1, 3 * PageHeight - 16, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Diagram d;
        if (c.blockY >= 0) {
            auto b = MakeBlock(8);
            b->m_strLabel = "M01";
            b->m_y = c.blockY;
            d.m_blockList.Append(std::move(b));
        }
        if (c.commentY >= 0) {
            CTextLabel t;
            t.m_y = c.commentY;
            t.m_strText = "pump";
            t.SetMeasured({0, c.commentY}, {32, 16}, 1.0f, {32, 16});
            d.m_commentList.Append(std::move(t));
        }
        EXPECT_EQ(d.HighestUsedPage(), c.highest);
    }
}
