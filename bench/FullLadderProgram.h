#pragma once
// The full ladder program the Selvan benchmarks open.
#include "ladder/program/Junctions.h"
#include "ladder/program/Operands.h"
#include "ladder/program/ProgramTables.h"

namespace benchsupport {

// A full program: three contacts and a coil on each of the 200 lines; every timer,
// counter, clock switch, comparator and text display and every data link has its one
// coil, the other lines drive outputs and markers.
inline void fillProgram(selvan::ProgramTables& t)
{
    using namespace selvan;
    const char contacts[] = "IiXxQqYyMmRrCcTtGg";
    constexpr struct {
        char kind;
        int count;
    } blocks[] = {{'T', 15}, {'C', 15}, {'R', 15}, {'G', 15}, {'H', 15}, {'L', 8}};
    for (int line = 0; line < LadderLineCount; ++line) {
        auto cell = [&](int column) -> std::uint8_t& {
            return t.LadderGrid[static_cast<std::size_t>(ProgramTables::cellOffset(line, column))];
        };
        for (int c = 0; c < 3; ++c) {
            cell(ContactColumn[c]) = static_cast<std::uint8_t>(contacts[(line * 3 + c) % 18]);
            cell(ContactColumn[c] + 1) = static_cast<std::uint8_t>(numberCharacter(1 + (line + c) % 8));
        }
        char kind = "QMY"[line % 3];
        int number = 1 + line % 8;
        for (int first = 0; const auto& b : blocks) {
            if (line >= first && line < first + b.count) {
                kind = b.kind;
                number = line - first + 1;
            }
            first += b.count;
        }
        cell(CoilColumn) = CoilPlain;
        cell(CoilColumn + 1) = static_cast<std::uint8_t>(kind);
        cell(CoilColumn + 2) = static_cast<std::uint8_t>(numberCharacter(number));
        if (line % 3 != 0)
            t.LinkPlane[static_cast<std::size_t>(ProgramTables::cellOffset(line, JunctionColumn[line % 3]))] = LinkStored;
    }
    RebuildJunctions(t);
}

} // namespace benchsupport
