/*
 * Copies a selection out of a diagram and builds it anew in the same or another diagram. Copy
 * clones blocks, pins, comments and wires, clears the links in the pins, and then notes which
 * split pairs and wires are complete enough to be recreated. PasteClipboard first checks that
 * everything fits, then lets Paster give each block a new label and each pin a new id, redirecting
 * working copies of the wires as it goes. Wires come last, because they restore the links from
 * those new ids. The clipboard itself is not changed by a paste, so it can be pasted again.
 */
#include "diagram/editor/DiagramClipboard.h"

#include "diagram/editor/EditorSupport.h"
#include "diagram/editor/MoveAlign.h"
#include "diagram/editor/SplitBlocks.h"
#include "diagram/model/BlockClasses.h"
#include "diagram/model/ItemType.h"

#include <algorithm>
#include <map>

namespace dorvik::editor {

namespace {

constexpr int AllPagesHeight = MaxPages * PageHeight;

bool HasBlock(const CItemList& blocks, std::string_view label)
{
    return blocks.FindLabel(label) >= 0;
}

// Looks for a wire that starts at the label (byFrom) or ends at it.
bool HasWire(const CWireList& wires, std::string_view label, bool byFrom)
{
    for (const CWire& w : wires) {
        if ((byFrom ? w.m_strFrom : w.m_strTo) == label) return true;
    }
    return false;
}

std::string TargetOf(const std::string& comment)
{
    // The first half of a split pair stores its target block, then a slash and more text: "B07/2"
    // gives "B07". Without a slash, find returns npos and the whole comment is the result.
    return comment.substr(0, comment.find('/'));
}

// The pasting of one clipboard into one diagram.
class Paster {
public:
    // Keeps references to all three arguments, and its label map and reserved labels belong to one
    // paste, so a new object is needed for each.
    Paster(Diagram& d, Selection& sel, const DiagramClipboard& clip) : d_(d), sel_(sel), clip_(clip) {}

    // The counts a paste needs against what the diagram has free.
    bool Fits(bool highSpeedAllowed) const
    {
        // Without a pool, only contents that need no names and no numbers fit.
        const CNamePool* pool = d_.m_pNamePool.get();
        std::array<int, NameKindCount> names{};
        std::array<int, NumberKindCount> numbers{};
        // The two totals start from what the diagram already holds: 97 function blocks and 3 more
        // make 100, which is over the limit of 99.
        int functionBlocks = CountFunctionBlocks(d_);
        int hs = d_.m_nHsCounters;
        for (const CItemBase& b : clip_.m_blocks) {
            // A timer in mode 6 takes two numbers of its kind, so it must count double or the pool
            // could run out in the middle of a paste.
            if (const auto kind = NameKindOfItemType(b.m_nType)) ++names[static_cast<std::size_t>(*kind)];
            if (const auto kind = NumberKindOfItemType(b.m_nType))
                numbers[static_cast<std::size_t>(*kind)] += (b.m_nType == ItemType::Timer && BlockMode(b) == 6) ? 2 : 1;
            if (b.m_nType == ItemType::Counter && BlockAs<CCounter>(&b)->IsHighSpeed()) ++hs;
            if (InFamily(b.m_nType, family::FunctionBlock)) ++functionBlocks;
        }
        for (std::size_t k = 0; k < NameKindCount; ++k)
            if (names[k] > 0 && (!pool || names[k] > pool->FreeCount(static_cast<NameKind>(k)))) return false;
        for (std::size_t k = 0; k < NumberKindCount; ++k)
            if (numbers[k] > 0 && (!pool || numbers[k] > pool->FreeCount(static_cast<NumberKind>(k)))) return false;
        // Where high-speed counters are not allowed, the ones already in the diagram count against
        // the paste too.
        return functionBlocks <= MaxFunctionBlocks && hs <= MaxHsCounters && (highSpeedAllowed || hs == 0);
    }

    void PasteBlocks()
    {
        // Working copies: wire ends and split comments are rewritten in these while the clipboard
        // keeps the old labels and ids. CloneAll has to keep the order, since the copyable lists
        // are indices into the originals.
        pasteWires_ = clip_.m_wires;
        pasteBlocks_ = clip_.m_blocks.CloneAll();
        // Every pasted block's new label first, so that each old label maps to its new
        // one exactly once, whatever the kind of block.
        std::vector<std::unique_ptr<CItemBase>> pasted;
        for (const CItemBase& from : clip_.m_blocks) {
            // Split blocks are numbered as pairs and follow in PasteSplitBlocks.
            if (from.m_nType == SplitBlockType) continue;
            auto block = from.Clone();
            const std::string label = TakeNames(*block);
            newLabels_[from.m_strLabel] = label;
            // The block joins the diagram only in the second loop, so its label must be reserved
            // until then. With B01 in the diagram, two pasted blocks get B02 and B03; without the
            // reservation both would get B02.
            reserved_.push_back(label);
            pasted.push_back(std::move(block));
        }
        // Needs the complete label map, and must come before the split blocks are cloned from
        // pasteBlocks_.
        RewriteSplitComments();
        for (auto& block : pasted) {
            // A copy, because SetLabel replaces the label while the old one is still the key for
            // the pins and the map.
            const std::string old = block->m_strLabel;
            PastePins(old, newLabels_[old]);
            block->SetLabel(newLabels_[old]);
            Append(std::move(block));
        }
        PasteSplitBlocks();
    }

    void PasteWires()
    {
        for (int index : clip_.m_copyableWires) {
            const CWire* w = pasteWires_.At(index);
            // Only a wire whose both ends were given pasted pins: an old id could name
            // an unrelated pin of this diagram.
            const int oldMax = clip_.m_pins.GetMaxId();
            if (!w || w->m_nStartPin <= oldMax || w->m_nEndPin <= oldMax) continue;
            CWire wire = *w;
            wire.m_bSelected = 0;
            // Copy set the fan-out to zero and cleared the drivers. Counting one for each pasted
            // wire makes the output's fan-out match the wires that really came along.
            if (CPin* start = FirstPinById(d_.m_linkList, wire.m_nStartPin)) ++start->FanOut;
            if (CPin* end = FirstPinById(d_.m_linkList, wire.m_nEndPin)) {
                end->m_bConnected = 1;
                end->DriverLabel = wire.m_strFrom;
                end->m_nDriverPin = wire.m_nStartPin;
            }
            d_.m_wireList.Append(std::move(wire));
            SelectWire(d_, sel_, static_cast<int>(d_.m_wireList.Count()) - 1);
        }
    }

private:
    std::string FreeLabel(std::string_view prefix) const
    {
        // Numbers below ten get a leading zero, so "B09" is followed by "B10". The search ends
        // because only finitely many labels are in use or reserved.
        for (int n = 1;; ++n) {
            std::string candidate = std::string(prefix) + (n < 10 ? "0" : "") + std::to_string(n);
            if (d_.m_blockList.FindLabel(candidate) < 0 &&
                std::find(reserved_.begin(), reserved_.end(), candidate) == reserved_.end())
                return candidate;
        }
    }

    // Takes the block's name, and for the remaining types its numbers, out of the diagram's stock.
    // The returned label is not yet set on the block; PasteBlocks does that after the pins have
    // been copied.
    std::string TakeNames(CItemBase& b)
    {
        CNamePool* pool = d_.m_pNamePool.get();
        if (const auto kind = NameKindOfItemType(b.m_nType)) {
            // If the pool is absent or has no name left, a label with the same prefix is made up
            // from those unused in the diagram.
            if (pool) {
                if (auto name = pool->TakeFirstFree(*kind)) return *name;
            }
            return FreeLabel(NamePrefix(*kind));
        }
        if (b.m_nType == ItemType::HighInput) {
            return FreeLabel("High");
        } else if (b.m_nType == ItemType::LowInput) {
            return FreeLabel("Low");
        }
        TakeBlockNumbers(d_, b);
        return FreeLabel("B");
    }

    void RewriteSplitComments()
    {
        for (int index : clip_.m_copyableSplits) {
            CItemBase* split = pasteBlocks_.At(index);
            if (!split) continue;
            const std::string& comment = split->m_strComment;
            // The second half holds only the label of the block feeding the pair, so its whole
            // comment is the key; the first half's key ends at the slash.
            const bool first = BlockAs<CSplitBlock>(split)->m_bSecond == 0;
            const std::string old = first ? TargetOf(comment) : comment;
            const auto found = newLabels_.find(old);
            if (found == newLabels_.end()) continue;
            // The text after the old label is kept: with B07 renamed to B12, "B07/2" becomes
            // "B12/2".
            split->SetComment(found->second + comment.substr(old.size()));
        }
    }

    // Copies the pins of one block under its new label and turns the working wires from the old
    // ids to the new ones. It must run before PasteWires, which relies on the new ids.
    void PastePins(const std::string& old, const std::string& label)
    {
        for (const CPin& from : clip_.m_pins.Pins()) {
            if (from.m_strLabel != old) continue;
            CPin pin = from;
            // Above both maxima, so the id is new to the diagram and also differs from every old
            // id still waiting in the wires. If old pin 3 became 4, the later turn of old pin 4
            // would redirect that wire end a second time.
            pin.m_nId = std::max(d_.m_linkList.GetMaxId(), clip_.m_pins.GetMaxId()) + 1;
            pin.m_strLabel = label;
            for (int index : clip_.m_copyableWires) {
                CWire* w = pasteWires_.At(index);
                if (!w) continue;
                if (w->m_nStartPin == from.m_nId) {
                    w->m_nStartPin = pin.m_nId;
                    w->m_strFrom = label;
                }
                if (w->m_nEndPin == from.m_nId) {
                    w->m_nEndPin = pin.m_nId;
                    w->m_strTo = label;
                }
            }
            d_.m_linkList.Append(std::move(pin));
        }
    }

    void Append(std::unique_ptr<CItemBase> block)
    {
        // The clone may carry the mark of the selection it was copied from; SelectBlock then
        // selects it afresh at its new index.
        block->m_bSelected = 0;
        d_.m_blockList.Append(std::move(block));
        SelectBlock(d_, sel_, static_cast<int>(d_.m_blockList.Count()) - 1);
    }

    void PasteSplitBlocks()
    {
        for (int index : clip_.m_copyableSplits) {
            const CItemBase* first = pasteBlocks_.At(index);
            // Each pair is handled once, from its first half; the second half is fetched by its
            // label.
            if (!first || BlockAs<CSplitBlock>(first)->m_bSecond != 0) continue;
            const auto oldPartner = PartnerLabel(first->m_strLabel);
            const CItemBase* second = oldPartner ? pasteBlocks_.At(pasteBlocks_.FindLabel(*oldPartner)) : nullptr;
            // The free number is sought in the diagram, so both halves must be appended before the
            // next pair asks.
            const std::string label = NextFreeSplitLabel(d_);
            auto copy = first->Clone();
            PastePins(first->m_strLabel, label);
            copy->SetLabel(label);
            Append(std::move(copy));
            if (!second) continue;
            // The halves of a pair have consecutive numbers: a first half "7" gets the partner
            // "8". IsSplitBlockCopyable relies on the same rule.
            const std::string partner = std::to_string(PinNumberValue(label).value_or(0) + 1);
            auto copy2 = second->Clone();
            PastePins(second->m_strLabel, partner);
            copy2->SetLabel(partner);
            Append(std::move(copy2));
        }
    }

    Diagram& d_;
    Selection& sel_;
    const DiagramClipboard& clip_;
    CItemList pasteBlocks_;
    CWireList pasteWires_;
    std::map<std::string, std::string> newLabels_;
    std::vector<std::string> reserved_;
};

} // namespace

int CountFunctionBlocks(const Diagram& d)
{
    int n = 0;
    for (const CItemBase& b : d.m_blockList) {
        if (InFamily(b.m_nType, family::FunctionBlock)) ++n;
    }
    return n;
}

void DiagramClipboard::Copy(const Diagram& d, const Selection& sel, bool copyGlyphs)
{
    m_blocks.Clear();
    m_pins.Clear();
    if (!sel.m_selBlocks.empty()) {
        // The glyphs are left as they were when no block is selected.
        if (copyGlyphs) m_glyphs = d.m_glyphs;
        m_bHasData = true;
        for (int index : sel.m_selBlocks) {
            const CItemBase* b = d.m_blockList.At(index);
            if (!b) continue;
            m_blocks.Append(b->Clone());
            for (const CPin& p : d.m_linkList.Pins()) {
                if (p.m_strLabel != b->m_strLabel) continue;
                CPin pin = p;
                // Links are dropped because the other end may not be selected; PasteWires sets
                // them again for the wires it recreates.
                pin.m_bConnected = 0;
                pin.DriverLabel.clear();
                pin.FanOut = 0;
                m_pins.Append(std::move(pin));
            }
        }
    }
    m_comments.Clear();
    for (int index : sel.m_selComments) {
        if (const CTextLabel* c = d.m_commentList.At(index)) {
            m_bHasData = true;
            CTextLabel copy = *c;
            copy.m_bSelected = 0;
            m_comments.Append(std::move(copy));
        }
    }
    m_wires.Clear();
    for (int index : sel.m_selWires) {
        if (const CWire* w = d.m_wireList.At(index)) {
            m_bHasData = true;
            CWire copy = *w;
            copy.m_bSelected = 0;
            m_wires.Append(std::move(copy));
        }
    }
    // Runs after blocks and wires are both in place, as each test looks into both lists. The
    // stored indices hold until the next Copy.
    m_copyableSplits.clear();
    for (std::size_t i = 0; i < m_blocks.Count(); ++i)
        if (m_blocks.At(static_cast<std::ptrdiff_t>(i))->m_nType == SplitBlockType && IsSplitBlockCopyable(static_cast<int>(i)))
            m_copyableSplits.push_back(static_cast<int>(i));
    m_copyableWires.clear();
    for (std::size_t i = 0; i < m_wires.Count(); ++i)
        if (IsWireCopyable(static_cast<int>(i))) m_copyableWires.push_back(static_cast<int>(i));
}

bool DiagramClipboard::IsSplitBlockCopyable(int index) const
{
    const CItemBase* b = m_blocks.At(index);
    if (!b || b->m_nType != SplitBlockType) return false;
    const int n = PinNumberValue(b->m_strLabel).value_or(0);
    const bool isFirst = BlockAs<CSplitBlock>(b)->m_bSecond == 0;
    // From either half the same pair is found: number n looks for n + 1 when it is the first half,
    // for n - 1 when it is the second.
    const CItemBase* partner = m_blocks.At(m_blocks.FindLabel(std::to_string(isFirst ? n + 1 : n - 1)));
    if (!partner) return false;
    const CItemBase* first = isFirst ? b : partner;
    const CItemBase* second = isFirst ? partner : b;
    // A pair is worth pasting only as a whole: the target block, the feeding block, the wire into
    // the first half and the wire out of the second must all have been copied.
    return HasBlock(m_blocks, TargetOf(first->m_strComment)) && HasBlock(m_blocks, second->m_strComment) &&
           HasWire(m_wires, first->m_strLabel, false) && HasWire(m_wires, second->m_strLabel, true);
}

bool DiagramClipboard::IsWireCopyable(int index) const
{
    const CWire* w = m_wires.At(index);
    if (!w) return false;
    const int from = m_blocks.FindLabel(w->m_strFrom);
    const int to = m_blocks.FindLabel(w->m_strTo);
    if (from < 0 || to < 0) return false;
    // A wire at a split block shares the fate of the pair, otherwise it would be pasted with one
    // end on a block that is not recreated.
    if (IsSplitLabel(w->m_strFrom)) return IsSplitBlockCopyable(from);
    if (IsSplitLabel(w->m_strTo)) return IsSplitBlockCopyable(to);
    return true;
}

void DiagramClipboard::Offset(int dx, int dy)
{
    int extentX = 0;
    int extentY = 0;
    for (const CItemBase& b : m_blocks) {
        extentX = std::max(extentX, b.m_x);
        extentY = std::max(extentY, b.m_y);
    }
    // A block counts as at least 64 units wide and high from its corner; the areas below can only
    // enlarge this.
    extentX += 64;
    extentY += 64;
    // And all of what else comes: each block's pins, each comment's text in diagram
    // units (at least the unit of its corner, also before it was ever measured), and the
    // route points of the wires, so that no route is cut at an edge away from its pins.
    const auto reach = [&](const LogicalRect& area) {
        extentX = std::max(extentX, area.right);
        extentY = std::max(extentY, area.bottom);
    };
    for (const CItemBase& b : m_blocks) reach(BlockArea(b, m_pins));
    for (const CTextLabel& c : m_comments) reach(CommentArea(c));
    for (const CWire& w : m_wires)
        for (const LogicalPoint& pt : w.m_route) reach(PointArea(pt));
    // The right edge is limited before the left one, so the left wins when both cannot hold. With
    // the leftmost corner at x = 100, a dx of -150 is raised to -100 and the corner lands on 0.
    if (dx + extentX >= PageWidth) dx = PageWidth - extentX;
    if (dy + extentY > AllPagesHeight) dy = AllPagesHeight - extentY;
    // Contents wider or taller than the canvas keep their left or top edge on it.
    if (const auto corner = TopLeft()) {
        dx = std::max(dx, -corner->x);
        dy = std::max(dy, -corner->y);
    }
    for (CItemBase& b : m_blocks) {
        b.m_x += dx;
        b.m_y += dy;
    }
    for (CPin& p : m_pins) {
        p.m_x += dx;
        p.m_y += dy;
    }
    for (CTextLabel& c : m_comments) {
        c.m_x += dx;
        c.m_y += dy;
    }
    for (CWire& w : m_wires)
        for (LogicalPoint& pt : w.m_route) {
            pt.x += dx;
            pt.y += dy;
        }
}

std::optional<LogicalPoint> DiagramClipboard::TopLeft() const
{
    std::optional<LogicalPoint> corner;
    const auto take = [&](int x, int y) {
        if (!corner) corner = LogicalPoint{x, y};
        corner->x = std::min(corner->x, x);
        corner->y = std::min(corner->y, y);
    };
    // Route points are not considered, so a route may reach further left or up than this corner.
    for (const CItemBase& b : m_blocks) take(b.m_x, b.m_y);
    for (const CTextLabel& c : m_comments) take(c.m_x, c.m_y);
    return corner;
}

PasteResult PasteClipboard(Diagram& d, Selection& sel, DiagramClipboard& clip, bool mergeGlyphs,
                           bool highSpeedAllowed, platform::MessageSink& messages)
{
    // Clears the old selection so that only pasted items end up selected; this happens even when
    // the paste is then refused.
    ClearSelection(d, sel);
    Paster paster(d, sel, clip);
    const bool blocks = clip.m_blocks.Count() > 0;
    if (blocks) {
        // Must come before the first change to the diagram, since nothing later can take back
        // names or blocks.
        if (!paster.Fits(highSpeedAllowed)) {
            platform::Message m;
            m.textId = StrPasteNoResources;
            m.icon = platform::MessageIcon::Warning;
            messages.show(m);
            return PasteResult::Refused;
        }
        // Works byte by byte, not glyph by glyph: a diagram byte that is not zero stays, so one
        // glyph can end up with bytes from both sides.
        if (mergeGlyphs)
            for (std::size_t g = 0; g < UserGlyphCount; ++g)
                for (std::size_t b = 0; b < UserGlyphBytes; ++b)
                    if (d.m_glyphs[g][b] == 0) d.m_glyphs[g][b] = clip.m_glyphs[g][b];
        paster.PasteBlocks();
    }
    for (const CTextLabel& c : clip.m_comments) {
        d.m_commentList.Append(c);
        SelectComment(d, sel, static_cast<int>(d.m_commentList.Count()) - 1);
    }
    // Without blocks no wire is copyable, so this adds nothing for a clipboard of comments alone.
    paster.PasteWires();
    if (!blocks && clip.m_comments.Count() == 0) return PasteResult::Nothing;
    // The pages the diagram needs now: down to its lowest block or comment (with 60 units
    // below it) and its lowest route point. Route points lower than eight pages, and
    // those above or left of the canvas, are brought onto it when the paste is recorded
    // (Diagram::Settle).
    int largestY = 0;
    for (const CItemBase& b : d.m_blockList) largestY = std::max(largestY, b.m_y);
    for (const CTextLabel& c : d.m_commentList) largestY = std::max(largestY, c.m_y);
    // Integer division counts the full pages above the point: a sum just under PageHeight gives 1
    // page, and PageHeight itself gives 2. The whole diagram is measured, not only what was
    // pasted.
    int pages = (largestY + 60) / PageHeight + 1;
    for (const CWire& w : d.m_wireList)
        for (const LogicalPoint& pt : w.m_route) pages = std::max(pages, PageOfY(pt.y));
    d.m_nPages = std::min(pages, MaxPages);
    return PasteResult::Pasted;
}

} // namespace dorvik::editor
