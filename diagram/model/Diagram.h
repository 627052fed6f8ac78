#pragma once
// One function-block diagram, without any window: its text comments, blocks, wires and
// link table, the user glyphs of its text displays, its page count and the relay
// settings that belong to it. The document owns one; editing, the relay link, the
// simulation, the panel and printing all read and change it, and the view draws it.
#include "diagram/model/CItemList.h"
#include "diagram/model/CPin.h"
#include "diagram/model/CTextLabel.h"
#include "diagram/model/CWire.h"
#include "diagram/model/DiagramInfo.h"
#include "diagram/model/ModelChoice.h"
#include "diagram/model/NamePool.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace dorvik {

inline constexpr std::size_t UserGlyphCount = 40;
inline constexpr std::size_t UserGlyphBytes = 32;
using UserGlyph = std::array<std::uint8_t, UserGlyphBytes>;

// The relay settings kept with a diagram.
struct DeviceSettings {
    int m_nPassword = 0;         // the program password 0 to 9999, saved
    int m_bRetainCounters = 1;
    int m_nExpUnits = 0;         // expansion selection 0 to 3
    int m_bExpOption = 1;
    int m_nSysMode = 1;
    int m_bSysOption1 = 0;       // not saved
    int m_bSysOption2 = 1;
    int m_nLanguage = 1;         // the relay's menu language 1 to 7, not saved
    std::array<int, 4> m_nAnaGain{10, 10, 10, 10};
    std::array<int, 4> m_nAnaOffset{};
    std::array<int, 4> m_nAnaOffsetSign{}; // not 0: plus
};

// What an undo step restores: the lists and the page count.
struct DiagramSnapshot {
    CTextLabelList comments;
    CWireList wires;
    CItemList blocks;
    CPinList links;
    int pages = 1;
    std::array<UserGlyph, UserGlyphCount> glyphs{};
};

// The decimal number written after the first `prefixLength` characters of a label
// ("High102" after "High" is 102): it ends at the first character that is no digit, is
// 0 without digits and stops growing at the largest int.
int LabelNumberAfter(std::string_view label, std::size_t prefixLength);

// The blocks whose labels begin with `prefix` ("High", "Low", "B"), as indices into the
// list, in ascending order of the whole number after the prefix (blocks of equal number
// keep their list order). There is no limit on their count.
std::vector<std::size_t> ConstantBlocksInOrder(const CItemList& blocks, std::string_view prefix);

class Diagram {
public:
    Diagram() = default;
    Diagram(Diagram&&) noexcept = default;
    Diagram& operator=(Diagram&&) noexcept = default;

    DiagramSnapshot TakeSnapshot() const;
    // Replaces the lists, the page count and the user glyphs by copies of the snapshot's
    // (blocks cloned, each keeping its page and identity), so that one snapshot can be restored any
    // number of times.
    void Restore(const DiagramSnapshot& snapshot);

    // What every completed edit leaves behind, so that painting only reads the diagram:
    // each wire routed on the canvas (RouteWires: a first route made, a route of the
    // first kind level with its pins, every route point on the canvas) and each block
    // and comment on the page of its position, as the file stores them. The document
    // settles the diagram before it records an undo step and after it reads a file.
    void Settle();
    // The canvas on which the edits keep what they make and the wires are routed: the
    // page width by the height of the pages, reaching down to the lowest page a block or
    // comment lies on (a page count lowered under them, once the user agreed, leaves them
    // where they are, and their wires with them).
    LogicalRect Canvas() const;
    // A diagram read from a file whose wire routes run below that canvas (as a paste
    // that counted the pages by the blocks alone left them): the page count is raised to
    // the lowest page such a route point lies on, at most eight, so that the routes keep
    // their shape and are drawn. Call it before Settle, which brings what still lies
    // off the canvas onto it.
    void CoverRoutes();

    // Marks in `pool` every operand name and resource number the blocks use and
    // recounts the high-speed counters; the pool's earlier marks are kept.
    void MarkNamesInUse(CNamePool& pool);

    // The highest page on which a block, a comment or a route point lies, the whole of
    // each (a block's square reaching onto the next page lies on it too); 1 when none
    // does.
    int HighestUsedPage() const;
    // What the blocks ask of a model (for the models a diagram may change to).
    std::vector<BlockDemand> BlockDemands() const;

    CTextLabelList m_commentList;
    CItemList m_blockList;
    CWireList m_wireList;
    CPinList m_linkList;
    std::array<UserGlyph, UserGlyphCount> m_glyphs{};
    int m_nPages = 1;          // 1 to 8
    int m_nIdNumber = 0;       // the relay's station number 0 to 99
    int m_nHsCounters = 0;     // counters in the high-speed modes 6 and 7
    DeviceSettings m_settings;
    ProgramInfo m_info;        // not saved
    // The operand names and resource numbers of the current model, with the marks of
    // the names and numbers the blocks take; built by the document for its model.
    std::unique_ptr<CNamePool> m_pNamePool;
    // The simulated analog inputs and high-speed input frequencies.
    std::array<float, 8> m_fAnalog{};
    std::array<int, 2> m_nHsFreq{1, 1};
    // A password typed only to unlock the connected relay; never saved.
    std::optional<int> m_nUnlockPassword;
};

} // namespace dorvik
