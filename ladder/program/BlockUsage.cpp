/*
 * Works out which function blocks the coils of a ladder program drive, and whether a new coil
 * operand would collide with one already in use. The coil cell of each line is turned into an
 * optional CoilBlock, and the hits are gathered in a BlockUsageMarks table. ReplaceWouldDuplicate
 * builds that table afresh from the grid on each call, so no marks have to follow the edits.
 */
#include "ladder/program/BlockUsage.h"

#include "ladder/program/Operands.h"

namespace selvan {

std::optional<UsageKind> UsageKindOfLetter(std::uint8_t letter)
{
    for (int k = 0; k < UsageKindCount; ++k)
        if (static_cast<std::uint8_t>(UsageKindLetter[k]) == letter) return static_cast<UsageKind>(k);
    return std::nullopt;
}

int UsageKindMaxNumber(UsageKind kind)
{
    return operandMaxNumber(UsageKindLetter[static_cast<int>(kind)]);
}

std::optional<CoilBlock> CoilBlockOf(std::uint8_t code, std::uint8_t letter, std::uint8_t numberChar)
{
    const auto kind = UsageKindOfLetter(letter);
    if (!kind) return std::nullopt;
    const auto n = operandNumber(static_cast<char>(letter), numberChar);
    if (!n) return std::nullopt;
    // T14 with CoilPulse also takes T15, while T15 stays single because no record follows it.
    const bool paired = *kind == UsageKind::T && code == CoilPulse && *n < BlockRecordsPerKind;
    return CoilBlock{*kind, *n, paired};
}

std::optional<CoilBlock> CoilBlockOfLine(const std::uint8_t* line)
{
    return CoilBlockOf(line[CoilColumn], line[CoilColumn + 1], line[CoilColumn + 2]);
}

bool BlockUsageMarks::inRange(UsageKind kind, int number)
{
    return number >= 1 && number <= UsageKindMaxNumber(kind);
}

bool BlockUsageMarks::IsMarked(UsageKind kind, int number) const
{
    // The range test must come first, as it guards the index. Rows have one entry more than there
    // are records, so a number indexes directly and entry 0 stays unused.
    return inRange(kind, number) && marks_[static_cast<std::size_t>(kind)][static_cast<std::size_t>(number)];
}

void BlockUsageMarks::Mark(UsageKind kind, int number)
{
    if (inRange(kind, number)) marks_[static_cast<std::size_t>(kind)][static_cast<std::size_t>(number)] = true;
}

void BlockUsageMarks::Unmark(UsageKind kind, int number)
{
    if (inRange(kind, number)) marks_[static_cast<std::size_t>(kind)][static_cast<std::size_t>(number)] = false;
}

void BlockUsageMarks::MarkCoil(const CoilBlock& block)
{
    Mark(block.Kind, block.Number);
    if (block.Paired) Mark(block.Kind, block.Number + 1);
}

BlockUsageMarks MarkProgramBlocks(const ProgramTables& t)
{
    BlockUsageMarks marks;
    for (int line = 0; line < LadderLineCount; ++line)
        if (const auto block = CoilBlockOfLine(&t.LadderGrid[static_cast<std::size_t>(line * LadderLineBytes)]))
            marks.MarkCoil(*block);
    return marks;
}

bool ReplaceWouldDuplicate(const ProgramTables& t, std::uint8_t function, char oldLetter, int oldNumber,
                           char newLetter, int newNumber)
{
    if (oldLetter == newLetter && oldNumber == newNumber) return false;
    const auto newKind = UsageKindOfLetter(static_cast<std::uint8_t>(newLetter));
    if (!newKind || newNumber < 1 || newNumber > UsageKindMaxNumber(*newKind)) return false;

    BlockUsageMarks marks = MarkProgramBlocks(t);
    const bool pulse = function == CoilPulse;
    // The old operand gives up its marks before the new one is tested. When pulse timer T3 becomes
    // T4, marks 3 and 4 are both withdrawn; otherwise the coil would collide with its own partner.
    if (const auto oldKind = UsageKindOfLetter(static_cast<std::uint8_t>(oldLetter))) {
        marks.Unmark(*oldKind, oldNumber);
        if (*oldKind == UsageKind::T && pulse && oldNumber < BlockRecordsPerKind) marks.Unmark(*oldKind, oldNumber + 1);
    }
    if (marks.IsMarked(*newKind, newNumber)) return true;
    // A new pulse timer needs its partner free as well: T4 is refused when T5 is driven.
    return *newKind == UsageKind::T && pulse && newNumber < BlockRecordsPerKind &&
           marks.IsMarked(*newKind, newNumber + 1);
}

} // namespace selvan
