/*
 * Checks the text side of the ladder view in three steps: the shipped string file fills each view
 * text and keeps the labels within their widths, overlong strings are cut on loading, and the
 * character helpers count UTF-8 sequences and single bytes alike.
 */
#include "ladder/view/EditorViewTexts.h"
#include "ladder/view/ViewText.h"

#include <gtest/gtest.h>

using namespace selvan;

TEST(ViewTexts, TheShippedTextsFillEveryViewText)
{
    platform::StringTable strings;
    ASSERT_TRUE(strings.loadFile(std::string(LRT_SOURCE_DIR) + "/resources/selvan/strings-en.txt"));
    const EditorViewTexts t = LoadEditorViewTexts(strings);
    for (const std::string* s : {&t.StatusHeading, &t.FreeLabel, &t.EditCaption, &t.MonitorCaption,
                                 &t.SimulationCaption, &t.ElementLabel, &t.SymbolLabel, &t.StatusHeadingRunning}) {
        EXPECT_FALSE(s->empty());
        EXPECT_EQ(s->find('['), std::string::npos) << *s;
    }
    // The labels stay clear of the texts beside them.
    EXPECT_LE(t.FreeLabel.size(), 10u);
    EXPECT_LE(t.ElementLabel.size(), 14u);
    EXPECT_LE(t.SymbolLabel.size(), 10u);
    EXPECT_LE(t.StatusHeading.size(), 18u);
    EXPECT_LE(t.StatusHeadingRunning.size(), 18u);
}

TEST(ViewTexts, TextsAreCutToTheirBuffers)
{
    platform::StringTable strings;
    strings.set(ViewTextId::ElementLabel, std::string(40, 'e'));
    strings.set(ViewTextId::FreeLabel, std::string(40, 'f'));
    const EditorViewTexts t = LoadEditorViewTexts(strings);
    // The limits differ by text: of 40 characters the element label keeps 19 and the free label
    // 29.
    EXPECT_EQ(t.ElementLabel, std::string(19, 'e'));
    EXPECT_EQ(t.FreeLabel, std::string(29, 'f'));
}

TEST(ViewTexts, CharactersOfUtf8AndOfOtherBytes)
{
    const std::string utf8 = "Gr\xc3\xb6\xc3\x9f" "e";        // "Größe"
    EXPECT_EQ(CharacterCount(utf8), 5u);
    // Three characters take four bytes here, since the third is a two-byte sequence.
    EXPECT_EQ(FirstCharacters(utf8, 3), "Gr\xc3\xb6");
    EXPECT_EQ(PadToCharacters(utf8, 7), utf8 + "  ");
    const std::string latin1 = "Gr\xf6\xdf" "e";              // the same in one byte each
    EXPECT_EQ(CharacterCount(latin1), 5u);
    EXPECT_EQ(FirstCharacters(latin1, 3), "Gr\xf6");
    // The lead byte e2 calls for three bytes but only two are there, so the first byte alone is
    // one character.
    EXPECT_EQ(FirstCharacters("\xe2\x86", 1), "\xe2") << "a cut sequence counts byte by byte";
    // 11 prints as the hexadecimal digit B, and the four spaces of the format stay.
    EXPECT_EQ(FormatText("%c%X    ", 'T', 11), "TB    ");
}
