/*
 * Checks a typed title against its field, testing for a line feed or zero byte before the length,
 * so a text with both problems reports LineBreak.
 */
#include "ladder/print/PrintTitleText.h"

#include "ladder/program/ProgramTables.h"

namespace selvan {

int PrintTitleBytes(int index) { return PrintTitleCapacity[index] - 1; }

TitleFit PrintTitleFit(int index, std::string_view text)
{
    if (text.find_first_of(std::string_view("\n\0", 2)) != std::string_view::npos) return TitleFit::LineBreak;
    if (text.size() > static_cast<std::size_t>(PrintTitleBytes(index))) return TitleFit::TooLong;
    return TitleFit::Fits;
}

} // namespace selvan
