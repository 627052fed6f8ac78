#pragma once
// The editor's own clipboard, one for the whole program: the application owns it and
// every diagram window copies into it and pastes from it, also between diagrams of
// different device models. It holds clones of the copied blocks, their pins with every
// link cleared, the copied comments and wires, the user glyphs of the last Copy, and
// which split blocks and wires a paste recreates.
#include "diagram/editor/Selection.h"
#include "diagram/model/Diagram.h"
#include "diagram/model/StringIds.h"
#include "platform/Messages.h"

#include <array>
#include <optional>
#include <vector>

namespace dorvik::editor {

inline constexpr int MaxFunctionBlocks = 99;
inline constexpr int MaxHsCounters = 2;

class DiagramClipboard {
public:
    // Copy: replaces the contents with the selection; the user glyphs too when blocks
    // are selected. Cut takes the glyphs of the last Copy (so call with copyGlyphs off).
    void Copy(const Diagram& d, const Selection& sel, bool copyGlyphs = true);

    // Moves the contents (blocks, pins, comments and wire routes) by (dx, dy), clamped
    // so that the blocks and comments stay inside the page width and the eight pages,
    // and contents larger than that keep their top-left corner on the canvas. The routes
    // go as far; a paste brings those that leave the canvas back onto it.
    void Offset(int dx, int dy);
    // The top-left corner of the blocks and comments, which Paste Here puts on its point;
    // nothing when it holds neither blocks nor comments.
    std::optional<LogicalPoint> TopLeft() const;

    bool HasData() const { return m_bHasData; }

    bool m_bHasData = false;
    CItemList m_blocks;
    CPinList m_pins;
    CTextLabelList m_comments;
    CWireList m_wires;
    std::array<UserGlyph, UserGlyphCount> m_glyphs{};
    std::vector<int> m_copyableSplits; // indices into m_blocks
    std::vector<int> m_copyableWires;  // indices into m_wires

    bool IsSplitBlockCopyable(int index) const;
    bool IsWireCopyable(int index) const;
};

// The number of function blocks (types 16 to 31) of a diagram.
int CountFunctionBlocks(const Diagram& d);

// What a paste did.
enum class PasteResult { Nothing, Pasted, Refused };

// Pastes the clipboard's contents (after moving them) into the diagram: every block a
// new name from the diagram's name pool or a new "B", "High" or "Low" label, new pin
// ids, the copyable split pairs and wires re-linked between the pasted blocks, and all
// of it selected; the page count follows the contents, route points included (up to
// eight pages). A paste that needs more names,
// resources, function blocks or high-speed counters than the diagram has free shows
// message 61564 and pastes nothing. `mergeGlyphs`: the diagram's zero glyph bytes take
// the clipboard's. `highSpeedAllowed`: the model takes high-speed counters. No undo step.
PasteResult PasteClipboard(Diagram& d, Selection& sel, DiagramClipboard& clip, bool mergeGlyphs,
                           bool highSpeedAllowed, platform::MessageSink& messages);

} // namespace dorvik::editor
