#pragma once
// Texts by number. Each language is one UTF-8 file of lines "number<TAB>text";
// "\n" and "\t" in a text stand for a line break and a tab. Lines starting with '#'
// and blank lines are ignored. A number that has no text gives a visible
// placeholder "[number]" so that a missing entry shows up instead of crashing.
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

class StringTable {
public:
    StringTable() = default;

    // Reads a table file; entries already present are overwritten by the file's.
    // Returns false (and keeps the table as it was) when the file cannot be read.
    bool loadFile(const std::filesystem::path& file, std::string* error = nullptr);
    // Parses the text of a table file; malformed lines are skipped. Numbers that the
    // text holds more than once (the last one wins) are added to `repeated`.
    void loadText(std::string_view text, std::vector<int>* repeated = nullptr);

    void set(int number, std::string text) { texts_[number] = std::move(text); }
    bool contains(int number) const { return texts_.count(number) != 0; }
    std::string text(int number) const;
    std::size_t size() const { return texts_.size(); }

private:
    std::unordered_map<int, std::string> texts_;
};

// "[1015]": what a missing text shows.
std::string missingTextPlaceholder(int number);

} // namespace platform
