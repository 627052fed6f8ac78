#pragma once
// The run-time table of one diagram: the simulation words of every block, the edge
// memories of the pins and the states of the wires, kept apart from the diagram itself.
// The simulation scan, the monitoring of a running relay and the panels write it; the
// painters read it. Entries are keyed by what names an item across the diagram's edits
// and undo steps: a block by its label, a pin by its id, a wire by its two pin ids; an
// entry is made when it is first written and reads as zero until then. A block's entry
// belongs to the block it was made for (its identity): Reconcile, after every edit,
// drops the entries whose block left the diagram or whose label another block now has,
// so that a new block never starts from what an old one of its label computed. It looks
// only at what changed since it last ran (an undo step of a drag changes no key, and
// costs a walk over the keys), ReconcileWhole at every entry; both leave the same table.
// References to entries stay valid until Reset or a Reconcile that dropped entries,
// whose generation tells holders of references that they are gone.
#include "diagram/model/RunValues.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dorvik {

class CItemBase;
class CWire;
class Diagram;

class DiagramRunState final : public BlockRunWords {
public:
    DiagramRunState() = default;
    ~DiagramRunState() = default;
    DiagramRunState(const DiagramRunState&) = delete;
    DiagramRunState& operator=(const DiagramRunState&) = delete;

    // Set on start and cleared on stop of the simulation, and of monitoring.
    int m_bSimulating = 0;
    int m_bMonitoring = 0;
    RunModes Modes() const { return {m_bSimulating, m_bMonitoring}; }
    void SetModes(int simulating, int monitoring)
    {
        m_bSimulating = simulating;
        m_bMonitoring = monitoring;
    }

    // The entry of a block, a pin or a wire, made on first use.
    BlockRunState& Block(std::string_view label);
    BlockRunState& Of(const CItemBase& block) override;
    PinRunState& Pin(int id);
    WireRunState& Wire(const CWire& wire);
    // Reading: an item without an entry reads as zero.
    const BlockRunState& Block(std::string_view label) const;
    const BlockRunState& Of(const CItemBase& block) const;
    const PinRunState& Pin(int id) const;
    const WireRunState& Wire(const CWire& wire) const;

    // Every block's and wire's value and every pin's current input back to 0 (the
    // previous values, held flags and edge memories stay as they are).
    void ClearValues();
    // Forgets every entry (a diagram replaced in place starts with nothing of the old
    // one's run); the modes stay.
    void Reset();
    // Brings the table in step with the diagram after an edit: an entry goes when no
    // block has its label, when the first block of its label (the one the scan finds) is
    // not the block the entry was made for, and when no pin or wire of the diagram has
    // its key. An entry made by label alone becomes the entry of that block.
    // Only the entries whose keys changed since the last reconcile are looked at: those
    // of the blocks, pins and wires that came or went in the diagram's lists (found by
    // comparing the lists' keys with the ones seen then, from both ends), and those made
    // or given their block since.
    void Reconcile(const Diagram& diagram);
    // The same, every entry looked at against the whole diagram.
    void ReconcileWhole(const Diagram& diagram);
    unsigned Generation() const { return generation_; }
    // Whether both tables hold the same entries, each with the same words and block.
    bool SameEntries(const DiagramRunState& other) const;

private:
    struct LabelHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    static std::uint64_t WireKey(const CWire& wire);

    struct BlockEntry {
        BlockRunState words;
        std::uint64_t owner = 0; // identity of the block it was made for; 0: by label alone
    };
    BlockEntry& EntryOf(std::string_view label);
    template <class Key>
    void Made(std::vector<Key>& made, const Key& key);
    void ReconcileBlocks(const Diagram& diagram);
    void ReconcilePins(const Diagram& diagram);
    void ReconcileWires(const Diagram& diagram);
    void SeeAll(const Diagram& diagram);

    std::unordered_map<std::string, BlockEntry, LabelHash, std::equal_to<>> blocks_;
    std::unordered_map<int, PinRunState> pins_;
    std::unordered_map<std::uint64_t, WireRunState> wires_;
    unsigned generation_ = 0;

    // The keys of the diagram's lists, in list order, as the last reconcile saw them.
    struct BlockKey {
        std::uint64_t identity = 0;
        std::string label;
    };
    std::vector<BlockKey> seenBlocks_;
    std::vector<int> seenPins_;
    std::vector<std::uint64_t> seenWires_;
    // The keys of the entries made since (and of block entries given their block), which
    // the next reconcile looks at whatever the lists did; past a bound, every entry is.
    std::vector<std::string> madeBlocks_;
    std::vector<int> madePins_;
    std::vector<std::uint64_t> madeWires_;
    bool madeMany_ = false;
};

} // namespace dorvik
