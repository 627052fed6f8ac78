/*
 * Parses numbered texts into a map and looks them up. loadFile reads the whole file before handing
 * it to loadText, which undoes the escapes of each entry as it stores it.
 */
#include "platform/StringTable.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

std::string unescape(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Skipping the second character keeps an escaped backslash from starting another escape:
        // two backslashes and an 'n' give one backslash and 'n', not a line break. Unknown escapes
        // and a lone backslash at the end stay as written.
        if (s[i] == '\\' && i + 1 < s.size()) {
            const char next = s[i + 1];
            if (next == 'n') { out += '\n'; ++i; continue; }
            if (next == 't') { out += '\t'; ++i; continue; }
            if (next == '\\') { out += '\\'; ++i; continue; }
        }
        out += s[i];
    }
    return out;
}

} // namespace

std::string missingTextPlaceholder(int number)
{
    std::string text = "[";
    text += std::to_string(number);
    text += ']';
    return text;
}

bool StringTable::loadFile(const std::filesystem::path& file, std::string* error)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + file.string();
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    loadText(buffer.str());
    return true;
}

void StringTable::loadText(std::string_view text, std::vector<int>* repeated)
{
    // Holds the numbers of this text only, so replacing an entry from an earlier load is not
    // reported as a repeat. A number found three times is reported twice.
    std::unordered_map<int, bool> seen;
    // Skip a UTF-8 byte order mark.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    while (!text.empty()) {
        const auto eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        // A last line without a line feed is still parsed; the text then becomes empty and ends
        // the loop.
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        const auto tab = line.find('\t');
        if (tab == std::string_view::npos) continue;
        int number = 0;
        const auto key = line.substr(0, tab);
        const auto [ptr, ec] = std::from_chars(key.data(), key.data() + key.size(), number);
        // The key must be a number up to the tab, so "12 " with a trailing space is skipped.
        if (ec != std::errc{} || ptr != key.data() + key.size()) continue;
        if (repeated && seen[number]) repeated->push_back(number);
        seen[number] = true;
        texts_[number] = unescape(line.substr(tab + 1));
    }
}

std::string StringTable::text(int number) const
{
    const auto it = texts_.find(number);
    return it == texts_.end() ? missingTextPlaceholder(number) : it->second;
}

} // namespace platform
