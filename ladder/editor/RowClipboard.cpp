/*
 * Copies display rows out of a program together with the parameter records of the blocks their
 * coils drive, and later writes those records into a program. The marks in Used tie the two halves
 * together: filling sets a mark whenever it stores a record, and writing back visits only marked
 * blocks. The rows themselves are not written back here.
 */
#include "ladder/editor/RowClipboard.h"

#include "ladder/program/BlockRecords.h"
#include "ladder/program/DisplayRows.h"

#include <algorithm>

namespace selvan {

namespace {
// The block record kind of a usage kind; P has the PWM record instead.
BlockKind recordKind(UsageKind kind)
{
    switch (kind) {
    case UsageKind::T: return BlockKind::T;
    case UsageKind::C: return BlockKind::C;
    case UsageKind::R: return BlockKind::R;
    case UsageKind::G: return BlockKind::G;
    case UsageKind::H: return BlockKind::H;
    case UsageKind::L: return BlockKind::L;
    case UsageKind::P: break;
    }
    return BlockKind::T; // not reached for P: the callers handle the PWM record
}

HeldRecord& heldRecord(RowClipboard& clip, UsageKind kind, int number)
{
    // Block numbers start at 1 and the array at 0, so a number below 1 must not get here.
    return clip.Records[static_cast<std::size_t>(kind)][static_cast<std::size_t>(number - 1)];
}

// Mark and record are set together, as the write-back relies on the mark alone. Two coils driving
// the same block just store the same bytes twice.
void holdBlock(const ProgramTables& t, RowClipboard& clip, UsageKind kind, int number)
{
    clip.Used.Mark(kind, number);
    if (kind == UsageKind::P) {
        std::ranges::copy(ParamBytes(t.PwmParams), clip.Pwm.begin());
        return;
    }
    std::ranges::copy(ParamBytes(t.block(recordKind(kind), number)), heldRecord(clip, kind, number).begin());
}
} // namespace

void FillRowClipboard(const ProgramTables& t, RowClipboard& clip, int firstRow, int lastRow)
{
    firstRow = std::max(firstRow, 1);
    // LastDisplayRow is 0-based and the range 1-based: a last index of 11 allows rows up to 12.
    lastRow = std::min(lastRow, LastDisplayRow(t) + 1);
    clip.RowClipboardFull = true;
    clip.ClipFirstRow = firstRow;
    clip.ClipLastRow = lastRow;
    clip.Rows.clear();
    // Marks left from an earlier copy would make the write-back overwrite blocks that the new rows
    // do not drive.
    clip.Used.Clear();
    clip.Records = {};
    clip.Pwm = {};

    for (int r = firstRow - 1; r <= lastRow - 1; ++r) {
        HeldRow held;
        held.Flag = IsCommentRow(t, r) ? 1 : 0;
        if (held.Flag == 1) {
            held.Comment = t.CommentTexts[static_cast<std::size_t>(r)];
        } else {
            const int line = LadderLineOfRow(t, r);
            // Such a row is dropped, so Rows can be shorter than the span from ClipFirstRow to
            // ClipLastRow.
            if (line < 0 || line >= LadderLineCount) continue;
            const auto at = static_cast<std::ptrdiff_t>(line * LadderLineBytes);
            std::copy_n(t.LadderGrid.begin() + at, LadderLineBytes, held.Grid.begin());
            std::copy_n(t.LinkPlane.begin() + at, LadderLineBytes, held.Links.begin());
            if (const auto block = CoilBlockOf(held.Grid[CoilColumn], held.Grid[CoilColumn + 1], held.Grid[CoilColumn + 2])) {
                holdBlock(t, clip, block->Kind, block->Number);
                if (block->Paired) holdBlock(t, clip, block->Kind, block->Number + 1);
            }
        }
        clip.Rows.push_back(held);
    }
}

// Overwrites the records of marked blocks without testing whether the program uses them;
// CheckPasteBlocks makes that test, so it belongs before this call.
void WriteBackHeldBlocks(const RowClipboard& clip, ProgramTables& t)
{
    for (int k = 0; k < UsageKindCount; ++k) {
        const auto kind = static_cast<UsageKind>(k);
        for (int n = 1; n <= UsageKindMaxNumber(kind); ++n) {
            if (!clip.Used.IsMarked(kind, n)) continue;
            if (kind == UsageKind::P) {
                std::ranges::copy(clip.Pwm, ParamBytes(t.PwmParams).begin());
                continue;
            }
            const HeldRecord& held = clip.Records[static_cast<std::size_t>(k)][static_cast<std::size_t>(n - 1)];
            std::ranges::copy(held, ParamBytes(t.block(recordKind(kind), n)).begin());
        }
    }
}

} // namespace selvan
