/*
 * Builds the entry texts of the data-link lists from a letter, a first point and a count; nothing
 * is kept between calls.
 */
#include "ladder/params/LinkLists.h"

#include "ladder/program/PwmLinkTextRecords.h"

#include <algorithm>
#include <cstdio>

namespace selvan {

namespace {
// Formats with one placeholder get a dummy 0 as b, which snprintf ignores.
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
        std::string item(1, l);
        // Letter I, first 5, count 8 gives "I05-0C", the last point being 5 + 8 - 1 in hex; X then
        // reads "X01-08".
        item += l == letter ? printed("0%X-0%X", first, first + count - 1) : printed("01-0%d", count, 0);
        items.push_back(std::move(item));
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
    // Stops where the last point, s + count - 1, reaches the letter's maximum; a larger count
    // gives an empty list.
    for (int s = 1; s <= LinkPointMax(letter) - count + 1; ++s) {
        std::string item(1, letter);
        item += printed("0%X", s, 0);
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<std::string> LinkCountItems(char letter, int first)
{
    std::vector<std::string> items;
    // With first at the letter's maximum only "1" remains; beyond it the list is empty.
    const int m = std::min(8, LinkPointMax(letter) + 1 - first);
    for (int c = 1; c <= m; ++c) items.push_back(std::to_string(c));
    return items;
}

} // namespace selvan
