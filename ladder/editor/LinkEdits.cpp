// Vertical links and the connecting line placed by a key or a palette tool.
#include "ladder/editor/CursorColumns.h"
#include "ladder/editor/LadderEditor.h"
#include "ladder/program/Junctions.h"

namespace selvan {

namespace {

// LinkPlane offset of the cursor's link position, when the cursor is on a link
// position of a ladder line other than line 0.
std::optional<std::size_t> linkOffset(const LadderEditor& editor, int cursorColumn)
{
    const auto line = editor.CursorLadderLine();
    if (!line || *line == 0 || !IsLinkColumn(cursorColumn)) return std::nullopt;
    return static_cast<std::size_t>(*line * LadderLineBytes + JunctionColumn[cursorColumn / 2]);
}
} // namespace

void LadderEditor::ToggleLinkAtCursor()
{
    const auto at = linkOffset(*this, state_.CursorColumn);
    if (!at) return;
    std::uint8_t& link = t_.LinkPlane[*at];
    link = link == 0 ? LinkStored : 0;
    t_.Mode.Modified = true;
    RebuildJunctions(t_);
}

void LadderEditor::PlaceLinkAtCursor()
{
    const auto at = linkOffset(*this, state_.CursorColumn);
    if (!at) return;
    std::uint8_t& link = t_.LinkPlane[*at];
    if (link == 0) t_.Mode.Modified = true;
    link = LinkStored;
    RebuildJunctions(t_);
}

void LadderEditor::PlaceConnectingLine()
{
    const auto offset = CursorContactOffset();
    if (!offset) return;
    const auto at = static_cast<std::size_t>(*offset);
    t_.LadderGrid[at] = '-';
    t_.LadderGrid[at + 1] = '-';
    t_.Mode.Modified = true;
    RebuildJunctions(t_);
}

} // namespace selvan
