#pragma once
// The list entries of the data-link page: the point ranges, the network-word groups,
// the first points and the point counts.
#include <string>
#include <vector>

namespace selvan {

// Five entries in the order I, X, Q, Y, M: the chosen letter's reads "I0%X-0%X" (first
// point, last point), the others "I01-0%d" with the count.
std::vector<std::string> LinkPointListItems(char letter, int first, int count);
// Eight entries "W01-%02d", "W09-%02d", .. "W57-%02d" with 8k + count as the last word.
std::vector<std::string> LinkWordListItems(int count);
// "I0%X" for the first points 1 .. LinkPointMax(letter) - count + 1.
std::vector<std::string> LinkFirstPointItems(char letter, int count);
// "1".."m", m = min(8, LinkPointMax(letter) + 1 - first).
std::vector<std::string> LinkCountItems(char letter, int first);

} // namespace selvan
