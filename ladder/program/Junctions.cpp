/*
 * Derives the junction glyphs in LadderGrid from the link bytes and occupancy marks in LinkPlane,
 * then uses those glyphs to find the comment rows that a vertical link crosses. For each window
 * the marks must be refreshed before the glyphs, since a glyph depends on the mark to its left.
 * MarkLinksAcrossComments reads the finished glyphs, so it has to run after the junctions were
 * rebuilt.
 */
#include "ladder/program/Junctions.h"

#include "ladder/program/DisplayRows.h"

#include <stdexcept>

namespace selvan {

std::uint8_t ChooseConnectorCode(std::uint8_t own, std::uint8_t below, std::uint8_t left)
{
    if (own == 0 && below != LinkStored && left == 1) return GlyphHorizontal;
    if (own != LinkStored && below == LinkStored) return GlyphLinkDown;
    if (own == LinkStored && below == LinkStored) return GlyphLinkThrough;
    if (own == LinkStored && below != LinkStored) return GlyphLinkUp;
    // Reached only when neither this junction nor the one below holds a stored link, and no
    // horizontal wire was chosen; the byte passes through unchanged.
    return own;
}

namespace {
void checkWindow(int windowLine)
{
    if (windowLine < 0 || windowLine > LastGroupOffsetValue || windowLine % LadderLineBytes != 0)
        throw std::out_of_range("LCD window line out of range");
}
} // namespace

void MarkLcdWindowCells(ProgramTables& t, int windowLine)
{
    checkWindow(windowLine);
    if (windowLine == 0) {
        for (int c : JunctionColumn) t.LinkPlane[static_cast<std::size_t>(c)] = 0;
    }
    // The junction columns are left out so that occupancy marks never overwrite stored links.
    static constexpr int cellColumns[] = {0, 1, 3, 4, 6, 7, 9, 10};
    for (int j = 0; j < GroupLines * LadderLineBytes; j += LadderLineBytes) {
        for (int c : cellColumns) {
            const auto i = static_cast<std::size_t>(windowLine + j + c);
            t.LinkPlane[i] = t.LadderGrid[i] != ' ' ? 1 : 0;
        }
    }
}

void UpdateLcdWindowConnectors(ProgramTables& t, int windowLine)
{
    checkWindow(windowLine);
    for (int j = 0; j < GroupLines * LadderLineBytes; j += LadderLineBytes) {
        const int line = (windowLine + j) / LadderLineBytes;
        for (int c : JunctionColumn) {
            const auto a = static_cast<std::size_t>(windowLine + j + c);
            const std::uint8_t own = t.LinkPlane[a];
            // Nothing lies below line 199.
            const std::uint8_t below = line + 1 < LadderLineCount ? t.LinkPlane[a + LadderLineBytes] : 0;
            // The byte before a junction is the number cell's occupancy mark, which
            // MarkLcdWindowCells has set.
            const std::uint8_t left = t.LinkPlane[a - 1];
            t.LadderGrid[a] = ChooseConnectorCode(own, below, left);
        }
    }
}

void RebuildJunctions(ProgramTables& t)
{
    for (int w = 0; w <= LastGroupOffsetValue; w += LadderLineBytes) {
        MarkLcdWindowCells(t, w);
        UpdateLcdWindowConnectors(t, w);
    }
}

void MarkLinksAcrossComments(const ProgramTables& t, CommentLinkFlagArrays& flags)
{
    for (auto& f : flags) f.fill(0);
    // Remembers for each junction whether the last ladder line above links downward. Comment rows
    // leave it unchanged, so two comment rows in succession below such a line are both flagged.
    bool carry[3] = {false, false, false};
    const int lastRow = LastDisplayRow(t);
    for (int r = 0; r <= lastRow; ++r) {
        if (t.CommentRowFlags[static_cast<std::size_t>(r)] == 0) {
            const int line = LadderLineOfRow(t, r);
            if (line < 0 || line >= LadderLineCount) continue;
            for (int k = 0; k < 3; ++k) {
                const std::uint8_t g = t.LadderGrid[static_cast<std::size_t>(line * LadderLineBytes + JunctionColumn[k])];
                carry[k] = g == GlyphLinkDown || g == GlyphLinkThrough;
            }
        } else {
            for (int k = 0; k < 3; ++k)
                if (carry[k]) flags[static_cast<std::size_t>(k)][static_cast<std::size_t>(r)] = 1;
        }
    }
}

} // namespace selvan
