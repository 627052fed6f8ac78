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
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(shipped.dir / "KDV.spe", dir / "KDV.spe");
    std::ofstream(dir / "KDV.typ") << "Mode=Broken\nInput=x\n";
    EXPECT_FALSE(doc.LoadModelFiles({dir, "Hurvel.dll"}, sink));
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
    EXPECT_TRUE(doc.NamePool()->IsInUse(NameKind::I, 2));
    EXPECT_EQ(doc.NamePool()->FreeCount(NameKind::I), 7);
    doc.ResetNamePool();
    EXPECT_EQ(doc.NamePool()->FreeCount(NameKind::I), 8);
}

TEST(ViewGeometry, ScrollSizesFollowPagesAndZoom)
{
    EXPECT_EQ(DiagramScrollSize(1, 0.8f), (ScrollSize{872, 544}));
    EXPECT_EQ(DiagramScrollSize(8, 0.8f), (ScrollSize{872, 4352}));
    EXPECT_EQ(DiagramScrollSize(20, 1.0f), (ScrollSize{1090, 5440})); // at most 8 pages
    EXPECT_EQ(PageAt(0, 3), 1);
    EXPECT_EQ(PageAt(680, 3), 2);
    EXPECT_EQ(PageAt(99999, 3), 3);
}
