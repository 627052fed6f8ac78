/*
 * Checks what LoadDefaultParams leaves in a ProgramTables: the record bytes of the blocks, the PWM
 * bytes, the grid, the link plane and the comment tables. Mode.LoadedFromFile decides the path.
 * While it is clear, the call returns true and overwrites these tables; once it is set, the call
 * returns false and the program's own contents stay. The optional panel gets its three calls
 * either way, and RecordingPanel notes them in order.
 */
#include "ladder/program/DefaultParams.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace selvan;

TEST(DefaultParams, RecordBytesOfEveryKind)
{
    struct Row { BlockKind kind; BlockRecord bytes; }; // byte 0 shown for number 1
    const Row rows[] = {
        {BlockKind::T, {0x81, 0x11, 0, 0, 0x20, 0x20, 0, 0, 0, 0}},
        {BlockKind::C, {0x81, 0x10, 0, 0, 'I', '1', 'I', '1', 0, 0}},
        {BlockKind::G, {0x81, 0x10, 0, 0, '1', '2', 'A', 'A', 0, 0}},
        {BlockKind::R, {0x81, 0x10, 7, 7, 0, 0, 0, 0, 0, 0}},
        {BlockKind::H, {0x81, 0x20, 0, 0, 0, 0, 0, 0, 0, 0}},
        {BlockKind::L, {0x81, 0x11, 'I', '1', 1, 0, 0, 0, 0, 0}},
        {BlockKind::A, {0x81, 0x00, 0x10, 0, 0, 0, 0, 0, 0, 0}},
    };
    auto t = std::make_unique<ProgramTables>();
    EXPECT_TRUE(LoadDefaultParams(*t));
    for (const Row& r : rows) {
        for (int n = 1; n <= 15; ++n) {
            BlockRecord expected = r.bytes;
            // Byte 0 is the record number with the top bit set, so number 1 gives 0x81 and number
            // 15 gives 0x8F. The other nine bytes do not depend on the number.
            expected[0] = static_cast<std::uint8_t>(0x80 + n);
            EXPECT_EQ(t->block(r.kind, n), expected) << BlockKindLetter[static_cast<int>(r.kind)] << n;
        }
    }
}

TEST(DefaultParams, PwmRecordBytes)
{
    std::vector<std::uint8_t> expected = {0x81, 1};
    // Eight groups of six bytes follow the two leading bytes, then six characters: 2 + 48 + 6 = 56
    // bytes.
    for (int k = 0; k < 8; ++k) expected.insert(expected.end(), {0, 0, 1, 0, 0, 0});
    expected.insert(expected.end(), {'I', '1', 'I', '1', 'I', '1'});
    const auto p = DefaultPwmParams();
    EXPECT_EQ(std::vector<std::uint8_t>(p.begin(), p.end()), expected);
}

namespace {
struct RecordingPanel : PanelSetup {
    std::vector<std::string> calls;
    void WritePanelTextTables() override { calls.push_back("texts"); }
    void LoadDeviceLanguageTexts() override { calls.push_back("language"); }
    void ShowHomeScreen() override { calls.push_back("home"); }
};
} // namespace

TEST(DefaultParams, NewProgramGetsBlankGridAndEveryTrailingByteReset)
{
    auto t = std::make_unique<ProgramTables>();
    t->LadderGrid.fill('Q');
    t->LinkPlane.fill(3);
    t->CommentRowFlags.fill(1);
    // A text at the far end of the table shows that the reset reaches the last row, not only the
    // first ones.
    t->CommentTexts[799][3] = "x";
    RecordingPanel panel;
    EXPECT_TRUE(LoadDefaultParams(*t, &panel));
    // ASSERT ends the test at the first wrong byte; EXPECT would report thousands of them.
    for (auto b : t->LadderGrid) ASSERT_EQ(b, ' ');
    for (auto b : t->LinkPlane) ASSERT_EQ(b, 0);
    for (auto b : t->CommentRowFlags) ASSERT_EQ(b, 0);
    EXPECT_TRUE(t->CommentTexts[799][3].empty());
    EXPECT_EQ(panel.calls, (std::vector<std::string>{"texts", "language", "home"}));
}

TEST(DefaultParams, ProgramReadFromFileKeepsEverythingButThePanel)
{
    auto t = std::make_unique<ProgramTables>();
    t->Mode.LoadedFromFile = true;
    t->LadderGrid[0] = 'I';
    t->LinkPlane[14] = 3;
    t->CommentRowFlags[0] = 1;
    // Both values differ from the defaults, 0x11 here and 1 in PwmParams[1], so their survival
    // proves that no default was written over them.
    t->block(BlockKind::T, 1)[1] = 0x73;
    t->PwmParams[1] = 5;
    RecordingPanel panel;
    EXPECT_FALSE(LoadDefaultParams(*t, &panel));
    EXPECT_EQ(t->LadderGrid[0], 'I');
    EXPECT_EQ(t->LinkPlane[14], 3);
    EXPECT_EQ(t->CommentRowFlags[0], 1);
    EXPECT_EQ(t->block(BlockKind::T, 1)[1], 0x73);
    EXPECT_EQ(t->PwmParams[1], 5);
    EXPECT_TRUE(t->Mode.LoadedFromFile);
    EXPECT_EQ(panel.calls.size(), 3u);
}
