#pragma once
// The operand names and numbers that the blocks of a diagram may take on the current
// device model, each with an in-use flag, and a free count per kind. Labels are a
// prefix and a two-character number, "0" and one hexadecimal digit ("I01".."I0C").
#include "diagram/model/ItemType.h"
#include "diagram/model/ModelInfo.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dorvik {

// "01".."09", "0A".."0F" for 1 to 15; "0" and the decimal number otherwise.
std::string FormatLabelNumber(int n);
// 10 to 15 for a first character 'A' to 'F' (upper case only), else the value of the
// leading decimal digits (0 when there are none). Callers pass a label's last character.
int ParseLabelNumber(std::string_view s);

// The label prefix of each name kind.
std::string_view NamePrefix(NameKind kind);
// The name kind of a block type code (2 input, 3 analog input, ...), if it has one.
std::optional<NameKind> NameKindOfItemType(int itemType);
std::optional<NumberKind> NumberKindOfItemType(int itemType);

// How many of a kind a model offers.
int ModelCount(const CModelInfo& model, NameKind kind);
int ModelCount(const CModelInfo& model, NumberKind kind);

class CNamePool;
// The position of a label among the pool's names of a kind (as the label lists of the
// block dialogs show them); -1 when the kind has no such name.
int GetNameIndex(const CNamePool& pool, NameKind kind, std::string_view label);

class CNamePool {
public:
    struct NameTable {
        std::vector<std::uint8_t> m_inUse;
        std::vector<std::string> m_names;
        int m_nFree = 0;
    };
    struct NumberTable {
        std::vector<std::uint8_t> m_inUse; // entry k stands for number k + 1
        int m_nFree = 0;
    };

    // One table per kind sized to the model's count (at most 15 each), all free.
    explicit CNamePool(const CModelInfo& model);
    virtual ~CNamePool() = default;

    int FreeCount(NameKind kind) const { return table(kind).m_nFree; }
    int FreeCount(NumberKind kind) const { return table(kind).m_nFree; }

    // The lowest free name, now in use; nothing when every name is in use.
    std::optional<std::string> TakeFirstFree(NameKind kind);
    // The entry that bears a label (exact comparison).
    std::optional<std::size_t> FindEntry(NameKind kind, std::string_view label) const;
    // A block with this label exists: its entry is in use. The free count drops also
    // for a label that no entry bears, so that it stays the count minus the blocks.
    void MarkUsed(NameKind kind, std::string_view label);
    // A block with this label is gone.
    void Release(NameKind kind, std::string_view label);

    // The k lowest free numbers, now in use; nothing is taken when fewer are free.
    std::vector<int> TakeNumbers(NumberKind kind, int k);
    // A block holds these numbers (0: none yet); one free number less per entry.
    void MarkNumberUsed(NumberKind kind, std::span<const int> numbers);
    void ReleaseNumber(NumberKind kind, std::span<const int> numbers);

    bool IsInUse(NameKind kind, std::size_t entry) const;
    bool IsNumberInUse(NumberKind kind, int number) const;

    // Every flag clear, every free count the model's count.
    void Reset();

    const NameTable& table(NameKind kind) const { return names_[static_cast<std::size_t>(kind)]; }
    const NumberTable& table(NumberKind kind) const { return numbers_[static_cast<std::size_t>(kind)]; }

    // The pool for the model `now` that carries over the marks of `before`, a pool of
    // the model `old`: per kind the flags of the entries both models have, and a free
    // count that still counts the blocks (new count - old count + old free count; 0 for
    // comparators when the new model has none).
    static CNamePool CarryOver(const CNamePool& before, const CModelInfo& old, const CModelInfo& now);

private:
    NameTable& edit(NameKind kind) { return names_[static_cast<std::size_t>(kind)]; }
    NumberTable& edit(NumberKind kind) { return numbers_[static_cast<std::size_t>(kind)]; }

    std::array<NameTable, NameKindCount> names_;
    std::array<NumberTable, NumberKindCount> numbers_;
    std::array<int, NameKindCount> nameCounts_{};
    std::array<int, NumberKindCount> numberCounts_{};
};

} // namespace dorvik
