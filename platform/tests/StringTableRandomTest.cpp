// Damaged string table files: any text loads without a crash, and every number gives a
// text or its placeholder.
#include "platform/StringTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

using platform::StringTable;

TEST(StringTableRandom, DamagedTablesLoadWhatTheyCan)
{
    std::ifstream in(std::filesystem::path(LRT_SOURCE_DIR_DEFAULT) / "resources/dorvik/strings-en.txt", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    const std::string valid = s.str();
    // An unreadable file stops the test here; otherwise two thirds of the rounds would only load
    // an empty text.
    ASSERT_FALSE(valid.empty());
    static constexpr std::string_view Common = "\t\n\r\\nt#-+0123456789 ";
    // The seed is fixed and the standard defines mt19937's sequence, so each run damages the texts
    // in the same way.
    std::mt19937 random(1701);
    for (int round = 0; round < 300; ++round) {
        // Every third round starts from up to 1999 characters of noise; the others start from the
        // valid file, so most of their lines still parse.
        std::string text = round % 3 == 0 ? std::string(random() % 2000, ' ') : valid;
        if (round % 3 == 0)
            for (char& c : text) c = random() % 3 == 0 ? static_cast<char>(random()) : Common[random() % Common.size()];
        // Erasing can empty the text, so that is tested before each modulo by its size.
        for (int n = static_cast<int>(random() % 30); n > 0 && !text.empty(); --n) {
            const auto pos = random() % text.size();
            if (random() % 2) text[pos] = Common[random() % Common.size()];
            else text.erase(pos, 1 + random() % 8);
        }
        StringTable table;
        std::vector<int> repeated;
        table.loadText(text, &repeated);
        for (int number : {-1, 0, 1, 7, 1015, 3103, 65535, 2147483647}) {
            const std::string t = table.text(number);
            // Damage can change the text of a number that is still present, so only absent numbers
            // have a known answer.
            if (!table.contains(number)) {
                EXPECT_EQ(t, platform::missingTextPlaceholder(number));
            }
        }
    }
}
