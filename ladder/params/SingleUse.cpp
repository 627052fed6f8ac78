/*
 * Finds out whether a coil would drive a block that another coil already drives. It counts the
 * block coils of the whole ladder grid, adds the edited coil as if it were written, takes off a
 * timer's former numbers, and reports a number that reaches two.
 */
#include "ladder/params/SingleUse.h"

#include "ladder/params/CoilKinds.h"
#include "ladder/program/Operands.h"

#include <array>
#include <string_view>

namespace selvan {

namespace {
// The position of a letter in this string is its row in the count table.
constexpr std::string_view Kinds = "TCRGHPL";

class UseCounts {
public:
    void Add(char kind, int number, int amount)
    {
        const auto k = Kinds.find(kind);
        // The check protects the table index and also drops the partner of a pair when it lies
        // past the kind's highest number.
        if (k == std::string_view::npos || number < 1 || number > CoilMaxNumber(kind)) return;
        counts_[k][static_cast<std::size_t>(number)] += amount;
    }
    int Of(char kind, int number) const
    {
        const auto k = Kinds.find(kind);
        if (k == std::string_view::npos || number < 1 || number > CoilMaxNumber(kind)) return 0;
        return counts_[k][static_cast<std::size_t>(number)];
    }

private:
    std::array<std::array<int, 16>, Kinds.size()> counts_{};
};
} // namespace

std::optional<BlockInUse> FindBlockUsedTwice(const ProgramTables& t, const CoilIdentity& edited,
                                             const std::optional<CoilIdentity>& initial)
{
    if (!IsBlockKind(edited.Kind)) return std::nullopt;
    if (initial && initial->Kind == edited.Kind && initial->Number == edited.Number &&
        initial->Function == edited.Function)
        return std::nullopt;

    UseCounts counts;
    for (int line = 0; line < LadderLineCount; ++line) {
        const auto at = static_cast<std::size_t>(line * LadderLineBytes + CoilColumn);
        const auto letter = static_cast<char>(t.LadderGrid[at + 1]);
        if (!IsBlockKind(letter)) continue;
        const auto number = hexDigitValue(t.LadderGrid[at + 2]);
        if (!number) continue;
        counts.Add(letter, *number, 1);
        // A pulse coil on a timer occupies two timers: T3 counts for T3 and T4.
        if (letter == 'T' && t.LadderGrid[at] == CoilPulse) counts.Add('T', *number + 1, 1);
    }

    const bool paired = edited.Kind == 'T' && edited.Function == 4;
    counts.Add(edited.Kind, edited.Number, 1);
    if (paired) counts.Add('T', edited.Number + 1, 1);
    // The grid still holds the coil being edited, so its old numbers come off. Moving a pair from
    // T1 to T2 raises T2 to two, once as the old partner and once as the new coil; the subtraction
    // brings it back to one and the move passes.
    if (edited.Kind == 'T' && initial && initial->Kind == 'T') {
        counts.Add('T', initial->Number, -1);
        if (initial->Function == 4) counts.Add('T', initial->Number + 1, -1);
    }

    if (counts.Of(edited.Kind, edited.Number) >= 2) return BlockInUse{edited.Kind, edited.Number};
    if (paired && counts.Of('T', edited.Number + 1) >= 2) return BlockInUse{'T', edited.Number + 1};
    return std::nullopt;
}

} // namespace selvan
