#include "diagram/dialogs/BlockDialogModels.h"
#include "diagram/model/ItemType.h"

#include "platform/StringTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using namespace dorvik;

// Every text the block dialogs, the block list and the name grid show is in the shipped
// English table (a missing one would show its number in brackets).
TEST(DialogTexts, EveryNumberIsInTheEnglishTable)
{
    platform::StringTable en;
    ASSERT_TRUE(en.loadFile(std::filesystem::path(LRT_SOURCE_DIR_DEFAULT) / "resources/dorvik/strings-en.txt"));
    std::vector<int> numbers = {MsgHsFrequencyRange, MsgLinkRange, MsgRtcDate, MsgRtcTime, MsgNoFreeTimer,
                                MsgPwmRange,         MsgIntegerRange, MsgNotANumber, 62241, 62234, 62235};
    for (int m = 0; m < 8; ++m) {
        if (m < 7) numbers.push_back(ModeNameText(ItemType::Timer, m));
        numbers.push_back(ModeNameText(ItemType::Counter, m));
        if (m < 5) numbers.push_back(ModeNameText(ItemType::Comparator, m));
        if (m < 3) numbers.push_back(ModeNameText(ItemType::Rtc, m));
    }
    // Type names, captions and the lines of the block list's descriptions.
    for (int n : {61514, 61515, 61516, 61517, 61518, 61519, 61520, 61521, 61522, 61523, 61524, 61525, 61526, 61527,
                  61557, 61558, 61559, 61560, 61561, 61562, 61563, 61571, 62139, 62143, 62144, 62145, 62146, 62169,
                  62232, 61533, 61534, 61467, 61468, 61469, 61470, 61471, 61479, 61480, 61482, 61490, 61535, 61536,
                  61537, 61538, 61539, 61550, 61551, 62136, 62137, 62138, 62140, 62141, 62142, 62170, 62171, 61570,
                  62205, 62208, 62236, 40111, 40117, 40156, 40157, 40158, 40159})
        numbers.push_back(n);
    for (int n = 61483; n <= 61489; ++n) numbers.push_back(n); // weekdays
    for (int n = 61540; n <= 61544; ++n) numbers.push_back(n); // link operand kinds
    for (int n = 40120; n <= 40161; ++n)
        if (n != 40156 && n != 40157 && n != 40158 && n != 40159) numbers.push_back(n); // field captions
    for (int n : numbers) EXPECT_TRUE(en.contains(n)) << n;
}
