#pragma once
// The undo history of a diagram: entry 0 the diagram as it stood when the history was
// started (new, read or after a model change), one entry more after every completed
// edit, with no limit on their number. Undo and redo move through the entries and
// restore the diagram from the one they reach; a new edit after undos drops the entries
// that could have been redone.
//
// Every entry is the whole diagram, held as shared immutable pieces: each block, pin,
// wire and comment of an entry is a shared_ptr<const T>, and an entry shares with the
// entry it was recorded after every piece that its edit left as it was. A push compares
// the diagram with the current entry piece by piece, by value, and copies only the
// pieces that differ, so a step costs what its edit changed (a one-block drag: the
// block, its pins and the wires at them). The lists of pieces are cut into chunks that
// are shared the same way, so that an entry holds new chunks only where its edit
// changed a piece. A restore works the other way round: it compares the diagram as it
// stands with the entry piece by piece and copies in only the pieces that differ,
// keeping every block, pin, wire and comment of the diagram that equals its piece, so
// that an undo or redo costs what its step changed. The diagram holds copies, never the
// pieces themselves: later edits never reach into the history, and an entry can be
// restored any number of times.
#include "diagram/model/Diagram.h"

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace dorvik {

// An ordered list of shared immutable pieces, in chunks of ChunkSize pieces.
template <class T>
class PieceList {
public:
    using Piece = std::shared_ptr<const T>;
    static constexpr std::size_t ChunkSize = 16;

    std::size_t Count() const { return count_; }
    const Piece& PieceAt(std::size_t i) const { return (*chunks_[i / ChunkSize])[i % ChunkSize]; }
    const T& operator[](std::size_t i) const { return *PieceAt(i); }

    // The list of `count` pieces that `make(i)` offers: where `before` holds a piece of
    // the same value at the same index, counted from the front or from the back (so that
    // an insertion or removal keeps the pieces on both sides of it), that piece is taken
    // instead, and where a whole chunk comes out the same, the chunk of `before`.
    template <class Make>
    static PieceList Share(const PieceList& before, std::size_t count, Make make);

private:
    using Chunk = std::array<Piece, ChunkSize>;
    std::vector<std::shared_ptr<const Chunk>> chunks_;
    std::size_t count_ = 0;
};

// One entry of the history: the lists, the page count and the user glyphs.
struct UndoEntry {
    PieceList<CTextLabel> comments;
    PieceList<CWire> wires;
    PieceList<CItemBase> blocks; // clones, each keeping its page
    PieceList<CPin> links;
    int pages = 1;
    std::shared_ptr<const std::array<UserGlyph, UserGlyphCount>> glyphs;
};

class UndoHistory {
public:
    // One entry of the empty diagram.
    UndoHistory();

    // The diagram as its only entry.
    void Reset(const Diagram& diagram);
    // Records the diagram as the new current entry and drops the redo tail.
    void Push(const Diagram& diagram);
    // Restore the previous or next entry into the diagram; false (nothing changed) at
    // either end of the history.
    bool Undo(Diagram& diagram);
    bool Redo(Diagram& diagram);

    bool CanUndo() const { return current_ > 0; }
    bool CanRedo() const { return current_ < Last(); }
    std::size_t Current() const { return current_; }
    std::size_t Last() const { return entries_.size() - 1; }
    // A plain copy of an entry (blocks cloned).
    DiagramSnapshot Entry(std::size_t index) const;

private:
    // The diagram as an entry sharing every unchanged piece with `before`.
    static UndoEntry Record(const Diagram& diagram, const UndoEntry& before);
    static void Restore(const UndoEntry& entry, Diagram& diagram);

    std::vector<UndoEntry> entries_;
    std::size_t current_ = 0;
};

} // namespace dorvik
