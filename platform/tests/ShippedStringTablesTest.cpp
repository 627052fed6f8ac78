// The shipped Chinese tables against the English ones: every text of a translation
// belongs to an English number and keeps what the program relies on: its printf
// conversions, line breaks, menu shortcut, filter bars, mnemonic and status-bar colon.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Keeps the texts raw: "\n" and "\t" stay as a backslash and a letter, which is the form the
// checks below search for. The last entry of a repeated number wins, a file that cannot be opened
// gives an empty table, and a key that does not start with a number makes stoi throw.
std::map<int, std::string> ReadTable(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::map<int, std::string> table;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        table[std::stoi(line.substr(0, tab))] = line.substr(tab + 1);
    }
    return table;
}

// Lists the conversions in their order, so a translation that swaps "%d" and "%s" differs from its
// source. "%%" is listed too, and since a space is a valid flag, "5 % done" yields "% d".
std::vector<std::string> Conversions(const std::string& text)
{
    static const std::regex conversion(R"(%[-+ #0]*[0-9]*(\.[0-9]+)?[a-zA-Z%])");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), conversion); it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    return found;
}

// Counts matches that do not overlap, as the search resumes behind each one. `what` must not be
// empty, or the position would never advance.
std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + what.size())) ++n;
    return n;
}

// The part from the first "\t" mark on, mark included; empty without one, so a translation may
// neither drop nor add a shortcut.
std::string Shortcut(const std::string& text)
{
    const std::size_t tab = text.find("\\t");
    return tab == std::string::npos ? std::string() : text.substr(tab);
}

} // namespace

TEST(ShippedStringTables, TranslationsKeepWhatTheProgramsRelyOn)
{
    const std::filesystem::path resources = std::filesystem::path(LRT_SOURCE_DIR_DEFAULT) / "resources";
    for (const char* program : {"selvan", "dorvik"}) {
        const auto english = ReadTable(resources / program / "strings-en.txt");
        ASSERT_FALSE(english.empty()) << program;
        for (const char* language : {"zh-CN", "zh-TW"}) {
            const std::string table = std::string(program) + "/strings-" + language + ".txt";
            const auto translated = ReadTable(resources / table);
            // Also catches a missing translation file, whose empty table would pass the loop below
            // unchecked. With 101 English texts at least 51 must be translated.
            EXPECT_GT(translated.size(), english.size() / 2) << table;
            for (const auto& [number, text] : translated) {
                const auto en = english.find(number);
                // Has to stop the test here, because the entry is dereferenced next.
                ASSERT_NE(en, english.end()) << table << ": " << number << " has no English text";
                const std::string& source = en->second;
                EXPECT_EQ(Conversions(text), Conversions(source)) << table << ": " << number;
                EXPECT_EQ(Count(text, "\\n"), Count(source, "\\n")) << table << ": " << number;
                EXPECT_EQ(Shortcut(text), Shortcut(source)) << table << ": " << number;
                EXPECT_EQ(Count(text, "|"), Count(source, "|")) << table << ": " << number;
                // Only the presence of '&' is compared, not how often or where it stands.
                EXPECT_EQ(Count(text, "&") > 0, Count(source, "&") > 0) << table << ": " << number;
                // Dorvik's status-bar labels are cut after their last ASCII colon.
                if (std::string_view(program) == "dorvik" &&
                    (number == 59141 || number == 59144 || number == 59145 || number == 59147 || number == 62194)) {
                    // A full-width Chinese colon does not count, as only the ASCII one is searched
                    // for.
                    EXPECT_NE(text.rfind(':'), std::string::npos) << table << ": " << number;
                }
            }
        }
    }
}
