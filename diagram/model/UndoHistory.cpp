#include "diagram/model/UndoHistory.h"

#include "diagram/model/BlockClasses.h"

#include <bit>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace dorvik {

namespace {

// Equal words; floats by their bits, so that a value is kept exactly as the file writes it.
template <class T>
bool SameWord(const T& a, const T& b)
{
    if constexpr (std::is_same_v<T, float>) {
        return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
    } else {
        return a == b;
    }
}

struct SameFields {
    bool& same;
    template <class T>
    void operator()(const FieldRule&, const T& a, const T& b) const
    {
        if (!SameWord(a, b)) same = false;
    }
};

// Two blocks of the same class with the same words: what a clone keeps, the page, and
// which block it is (a block placed in place of a deleted one is another block, even with
// the same words, and a restore must bring back the one that was recorded).
bool SameBlock(const CItemBase& a, const CItemBase& b)
{
    if (typeid(a) != typeid(b)) return false;
    if (!(a.m_nIdentity == b.m_nIdentity && a.m_bArranged == b.m_bArranged && SameWord(a.m_fScale, b.m_fScale) && a.m_bSelected == b.m_bSelected &&
          a.m_nType == b.m_nType && a.m_strLabel == b.m_strLabel && a.m_strComment == b.m_strComment &&
          a.m_strParam == b.m_strParam && a.m_x == b.m_x && a.m_y == b.m_y && a.m_nPins == b.m_nPins &&
          a.m_nPage == b.m_nPage))
        return false;
    bool same = true;
    WithFieldList(a, [&]<class T>(const T& own) { T::Fields(SameFields{same}, own, static_cast<const T&>(b)); });
    // The word a clone starts afresh: a block that holds another one is not what a
    // restore of the piece would make.
    if (const auto* pwm = BlockAs<CPWM>(&a); pwm && pwm->m_nSetting != static_cast<const CPWM&>(b).m_nSetting) return false;
    return same;
}

template <class T>
bool SamePiece(const T& a, const T& b)
{
    if constexpr (std::is_same_v<T, CItemBase>) {
        return SameBlock(a, b);
    } else {
        return a == b;
    }
}

// A clone of a block that keeps its page and its identity: a clone starts without a page
// (as a pasted block does) and as a new block, but the page is stored in the file, and a
// restored diagram must write what the diagram wrote when it was recorded and hold the
// blocks that were recorded (the run-time table keeps their words by identity).
std::unique_ptr<CItemBase> CloneWithPage(const CItemBase& block)
{
    std::unique_ptr<CItemBase> copy = block.Clone();
    copy->m_nPage = block.m_nPage;
    copy->m_nIdentity = block.m_nIdentity;
    return copy;
}

template <class T, class List>
PieceList<T> ShareList(const PieceList<T>& before, const List& list)
{
    return PieceList<T>::Share(before, list.Count(), [&](std::size_t i) {
        return std::make_shared<const T>(*list.At(static_cast<std::ptrdiff_t>(i)));
    });
}

// A fresh copy of a piece, as the list holds it.
std::unique_ptr<CItemBase> Fresh(const CItemBase& block)
{
    return CloneWithPage(block);
}
template <class T>
T Fresh(const T& piece)
{
    return piece;
}

// The slot made to hold a copy of the piece (a pin, wire or comment copied into the one
// it replaces, reusing its storage).
void Assign(std::unique_ptr<CItemBase>& slot, const CItemBase& piece)
{
    slot = CloneWithPage(piece);
}
template <class T>
void Assign(T& slot, const T& piece)
{
    slot = piece;
}

// The element a slot of a list holds (a block through its pointer).
template <class Slot>
const auto& Held(const Slot& slot)
{
    if constexpr (requires { *slot; }) {
        return *slot;
    } else {
        return slot;
    }
}

// Makes the list equal to the pieces and keeps every element that already equals the
// piece at its place, counted from the front or from the back (an insertion or removal
// keeps the elements on both sides of it), as a push pairs them: a restore copies what
// differs from the diagram as it stands, not the whole diagram.
template <class T, class List>
void RestoreList(const PieceList<T>& pieces, List& list)
{
    auto elements = list.TakeSlots();
    const std::size_t had = elements.size();
    const std::size_t count = pieces.Count();
    if (had == count) {
        for (std::size_t i = 0; i < count; ++i)
            if (!SamePiece<T>(Held(elements[i]), pieces[i])) Assign(elements[i], pieces[i]);
        list.SetSlots(std::move(elements));
        return;
    }
    std::vector<bool> taken(had, false);
    const auto keeps = [&](std::size_t from, std::size_t i) {
        return from < had && !taken[from] && SamePiece<T>(Held(elements[from]), pieces[i]);
    };
    decltype(elements) out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t fromBack = i + had - count; // the same place counted from the end
        const std::size_t from = keeps(i, i) ? i : keeps(fromBack, i) ? fromBack : had;
        if (from < had) {
            taken[from] = true;
            out.push_back(std::move(elements[from]));
        } else {
            out.push_back(Fresh(pieces[i]));
        }
    }
    list.SetSlots(std::move(out));
}

} // namespace

template <class T>
template <class Make>
PieceList<T> PieceList<T>::Share(const PieceList& before, std::size_t count, Make make)
{
    PieceList out;
    out.count_ = count;
    out.chunks_.reserve((count + ChunkSize - 1) / ChunkSize);
    const std::size_t had = before.count_;
    for (std::size_t first = 0; first < count; first += ChunkSize) {
        Chunk chunk;
        for (std::size_t k = 0; k < ChunkSize && first + k < count; ++k) {
            const std::size_t i = first + k;
            Piece made = make(i);
            const std::size_t fromBack = i + had - count; // the same place counted from the end
            if (i < had && SamePiece(before[i], *made)) {
                chunk[k] = before.PieceAt(i);
            } else if (fromBack < had && fromBack != i && SamePiece(before[fromBack], *made)) {
                chunk[k] = before.PieceAt(fromBack);
            } else {
                chunk[k] = std::move(made);
            }
        }
        const std::size_t c = first / ChunkSize;
        if (c < before.chunks_.size() && *before.chunks_[c] == chunk) {
            out.chunks_.push_back(before.chunks_[c]);
        } else {
            out.chunks_.push_back(std::make_shared<const Chunk>(std::move(chunk)));
        }
    }
    return out;
}

UndoHistory::UndoHistory()
{
    Reset(Diagram{});
}

void UndoHistory::Reset(const Diagram& diagram)
{
    entries_.clear();
    entries_.push_back(Record(diagram, UndoEntry{}));
    current_ = 0;
}

void UndoHistory::Push(const Diagram& diagram)
{
    UndoEntry entry = Record(diagram, entries_[current_]);
    entries_.resize(current_ + 1);
    entries_.push_back(std::move(entry));
    ++current_;
}

bool UndoHistory::Undo(Diagram& diagram)
{
    if (!CanUndo()) return false;
    --current_;
    Restore(entries_[current_], diagram);
    return true;
}

bool UndoHistory::Redo(Diagram& diagram)
{
    if (!CanRedo()) return false;
    ++current_;
    Restore(entries_[current_], diagram);
    return true;
}

DiagramSnapshot UndoHistory::Entry(std::size_t index) const
{
    Diagram d;
    Restore(entries_.at(index), d);
    return d.TakeSnapshot();
}

UndoEntry UndoHistory::Record(const Diagram& diagram, const UndoEntry& before)
{
    UndoEntry entry;
    entry.comments = ShareList(before.comments, diagram.m_commentList);
    entry.wires = ShareList(before.wires, diagram.m_wireList);
    entry.links = ShareList(before.links, diagram.m_linkList);
    entry.blocks = PieceList<CItemBase>::Share(before.blocks, diagram.m_blockList.Count(), [&](std::size_t i) {
        return std::shared_ptr<const CItemBase>(CloneWithPage(*diagram.m_blockList.At(static_cast<std::ptrdiff_t>(i))));
    });
    entry.pages = diagram.m_nPages;
    entry.glyphs = before.glyphs && *before.glyphs == diagram.m_glyphs
                       ? before.glyphs
                       : std::make_shared<const std::array<UserGlyph, UserGlyphCount>>(diagram.m_glyphs);
    return entry;
}

void UndoHistory::Restore(const UndoEntry& entry, Diagram& diagram)
{
    RestoreList(entry.blocks, diagram.m_blockList);
    RestoreList(entry.comments, diagram.m_commentList);
    RestoreList(entry.wires, diagram.m_wireList);
    RestoreList(entry.links, diagram.m_linkList);
    diagram.m_nPages = entry.pages;
    diagram.m_glyphs = *entry.glyphs;
}

} // namespace dorvik
