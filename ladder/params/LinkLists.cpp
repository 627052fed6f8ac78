#include "ladder/params/LinkLists.h"

#include "ladder/params/PwmLinkTextRecords.h"

#include <algorithm>
#include <cstdio>

namespace selvan {

namespace {
std::string printed(const char* format, int a, int b)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}
} // namespace

std::vector<std::string> LinkPointListItems(char letter, int first, int count)
{
    std::vector<std::string> items;
    for (const char l : LinkPointLetters) {
        if (l == letter)
            items.push_back(std::string(1, l) + printed("0%X-0%X", first, first + count - 1));
        else
            items.push_back(std::string(1, l) + printed("01-0%d", count, 0));
    }
    return items;
}

std::vector<std::string> LinkWordListItems(int count)
{
    std::vector<std::string> items;
    for (int k = 0; k < 8; ++k) items.push_back(printed("W%02d-%02d", 8 * k + 1, 8 * k + count));
    return items;
}

std::vector<std::string> LinkFirstPointItems(char letter, int count)
{
    std::vector<std::string> items;
    for (int s = 1; s <= LinkPointMax(letter) - count + 1; ++s) items.push_back(std::string(1, letter) + printed("0%X", s, 0));
    return items;
}

std::vector<std::string> LinkCountItems(char letter, int first)
{
    std::vector<std::string> items;
    const int m = std::min(8, LinkPointMax(letter) + 1 - first);
    for (int c = 1; c <= m; ++c) items.push_back(std::to_string(c));
    return items;
}

} // namespace selvan
