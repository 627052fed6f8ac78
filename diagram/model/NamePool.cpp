/*
 * Hands out the operand labels and numbers a device model offers and tracks which are taken. The
 * constructor sizes one table per kind from the model's counts; entries are then taken, marked or
 * released, and CarryOver moves the state to a pool for another model. Each table records use
 * twice: flags per entry, which decide what is handed out, and a free count, which also reckons
 * with blocks whose label or number has no entry. The two can therefore differ, and a free count
 * can go below zero.
 */
#include "diagram/model/NamePool.h"

#include <algorithm>

namespace dorvik {

namespace {

// NamePrefix and the constructor index this by the value of NameKind, so the order must follow
// that enum.
constexpr std::array<std::string_view, NameKindCount> Prefixes = {"I", "Ai", "Q", "X", "Y", "H",
                                                                  "L", "M",  "N", "P", "S", "HS-I"};

// A label has one hexadecimal digit after its "0", so 15 ("0F") is the highest number it can show.
constexpr int MaxEntries = 15;

int clampCount(int n) { return std::clamp(n, 0, MaxEntries); }

} // namespace

std::string FormatLabelNumber(int n)
{
    std::string text = "0";
    // 10 gives "0A" and 15 gives "0F"; 16 takes the decimal branch and gives "016".
    if (n >= 10 && n <= 15) text += static_cast<char>('A' + (n - 10));
    else text += std::to_string(n);
    return text;
}

int ParseLabelNumber(std::string_view s)
{
    // Only the first character may be a letter: "C" gives 12, but "0C" gives 0, as the digit loop
    // stops at the 'C'.
    if (!s.empty() && s[0] >= 'A' && s[0] <= 'F') return 10 + (s[0] - 'A');
    int value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        // Ends long runs of digits before the int overflows: value is at most 1000000 before a
        // step, so at most 10000009 after it.
        if (value > 1000000) break;
    }
    return value;
}

std::string_view NamePrefix(NameKind kind) { return Prefixes[static_cast<std::size_t>(kind)]; }

// An unknown type and a known type without a name kind both give nothing; the caller cannot tell
// them apart.
std::optional<NameKind> NameKindOfItemType(int itemType)
{
    const auto info = FindItemType(itemType);
    return info ? info->nameKind : std::nullopt;
}

std::optional<NumberKind> NumberKindOfItemType(int itemType)
{
    const auto info = FindItemType(itemType);
    return info ? info->numberKind : std::nullopt;
}

int ModelCount(const CModelInfo& m, NameKind kind)
{
    switch (kind) {
    case NameKind::I: return m.m_nInputs;
    case NameKind::Ai: return m.m_nAnalogInputs;
    case NameKind::Q: return m.m_nOutputs;
    case NameKind::X: return m.m_nXInputs;
    case NameKind::Y: return m.m_nYOutputs;
    case NameKind::H: return m.m_nTextDisplays;
    case NameKind::L: return m.m_nLinks;
    case NameKind::M: return m.m_nMarkers;
    case NameKind::N: return m.m_nNMarkers;
    case NameKind::P: return m.m_nPwm;
    case NameKind::S: return m.m_nShift;
    case NameKind::HsI: return m.m_nHsInputs;
    }
    return 0;
}

int ModelCount(const CModelInfo& m, NumberKind kind)
{
    switch (kind) {
    case NumberKind::T: return m.m_nTimers;
    case NumberKind::C: return m.m_nCounters;
    case NumberKind::R: return m.m_nRtc;
    case NumberKind::G: return m.m_nComparators;
    }
    return 0;
}

CNamePool::CNamePool(const CModelInfo& model)
{
    for (std::size_t i = 0; i < NameKindCount; ++i) {
        const auto kind = static_cast<NameKind>(i);
        const int count = clampCount(ModelCount(model, kind));
        nameCounts_[i] = count;
        NameTable& t = names_[i];
        // Flags and names run in parallel: entry k of one belongs to entry k of the other.
        t.m_inUse.assign(static_cast<std::size_t>(count), 0);
        t.m_names.clear();
        for (int k = 0; k < count; ++k) {
            // An 8-input model names its last two inputs I09 and I0A.
            const int number = (kind == NameKind::I && count == 8 && k >= 6) ? k + 3 : k + 1;
            t.m_names.push_back(std::string(Prefixes[i]) + FormatLabelNumber(number));
        }
        t.m_nFree = count;
    }
    for (std::size_t i = 0; i < NumberKindCount; ++i) {
        const int count = clampCount(ModelCount(model, static_cast<NumberKind>(i)));
        numberCounts_[i] = count;
        numbers_[i].m_inUse.assign(static_cast<std::size_t>(count), 0);
        numbers_[i].m_nFree = count;
    }
}

// Goes by the flags alone, so it can still give a name when the free count is zero or less.
std::optional<std::string> CNamePool::TakeFirstFree(NameKind kind)
{
    NameTable& t = edit(kind);
    for (std::size_t k = 0; k < t.m_inUse.size(); ++k) {
        if (t.m_inUse[k] == 0) {
            t.m_inUse[k] = 1;
            --t.m_nFree;
            return t.m_names[k];
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> CNamePool::FindEntry(NameKind kind, std::string_view label) const
{
    const NameTable& t = table(kind);
    for (std::size_t k = 0; k < t.m_names.size(); ++k)
        if (t.m_names[k] == label) return k;
    return std::nullopt;
}

// Setting a flag twice changes nothing, but the count drops at each call, so call this once per
// block. With 8 markers and one block M09, the free count is 7 while all eight flags stay clear.
void CNamePool::MarkUsed(NameKind kind, std::string_view label)
{
    if (const auto entry = FindEntry(kind, label)) edit(kind).m_inUse[*entry] = 1;
    --edit(kind).m_nFree;
}

void CNamePool::Release(NameKind kind, std::string_view label)
{
    // Rises even when no entry bears the label, to balance the drop that MarkUsed made for it.
    ++edit(kind).m_nFree;
    if (const auto entry = FindEntry(kind, label)) edit(kind).m_inUse[*entry] = 0;
}

std::vector<int> CNamePool::TakeNumbers(NumberKind kind, int k)
{
    NumberTable& t = edit(kind);
    std::vector<int> taken;
    // Collects candidates without touching the flags, so that a request that cannot be met leaves
    // the pool as it was.
    for (std::size_t n = 0; n < t.m_inUse.size() && static_cast<int>(taken.size()) < k; ++n)
        if (t.m_inUse[n] == 0) taken.push_back(static_cast<int>(n) + 1);
    // With 1 and 3 of five numbers in use, k = 2 gives 2 and 4; k = 4 finds only 2, 4 and 5 and
    // gives an empty list.
    if (k <= 0 || static_cast<int>(taken.size()) < k) return {};
    for (int number : taken) t.m_inUse[static_cast<std::size_t>(number - 1)] = 1;
    t.m_nFree -= k;
    return taken;
}

void CNamePool::MarkNumberUsed(NumberKind kind, std::span<const int> numbers)
{
    NumberTable& t = edit(kind);
    for (int number : numbers) {
        // Counted before the range check: a 0 or a number beyond the model has no flag, yet its
        // place in the list uses up one free number. ReleaseNumber gives it back in the same way.
        --t.m_nFree;
        if (number >= 1 && static_cast<std::size_t>(number) <= t.m_inUse.size())
            t.m_inUse[static_cast<std::size_t>(number - 1)] = 1;
    }
}

void CNamePool::ReleaseNumber(NumberKind kind, std::span<const int> numbers)
{
    NumberTable& t = edit(kind);
    for (int number : numbers) {
        ++t.m_nFree;
        if (number >= 1 && static_cast<std::size_t>(number) <= t.m_inUse.size())
            t.m_inUse[static_cast<std::size_t>(number - 1)] = 0;
    }
}

// Entries count from 0 here, while IsNumberInUse takes numbers from 1. Both report anything out of
// range as not in use.
bool CNamePool::IsInUse(NameKind kind, std::size_t entry) const
{
    const NameTable& t = table(kind);
    return entry < t.m_inUse.size() && t.m_inUse[entry] != 0;
}

bool CNamePool::IsNumberInUse(NumberKind kind, int number) const
{
    const NumberTable& t = table(kind);
    return number >= 1 && static_cast<std::size_t>(number) <= t.m_inUse.size() &&
           t.m_inUse[static_cast<std::size_t>(number - 1)] != 0;
}

// The names stay, since they depend on the model alone.
void CNamePool::Reset()
{
    for (std::size_t i = 0; i < NameKindCount; ++i) {
        std::fill(names_[i].m_inUse.begin(), names_[i].m_inUse.end(), 0);
        names_[i].m_nFree = nameCounts_[i];
    }
    for (std::size_t i = 0; i < NumberKindCount; ++i) {
        std::fill(numbers_[i].m_inUse.begin(), numbers_[i].m_inUse.end(), 0);
        numbers_[i].m_nFree = numberCounts_[i];
    }
}

CNamePool CNamePool::CarryOver(const CNamePool& before, const CModelInfo& old, const CModelInfo& now)
{
    CNamePool pool(now);
    for (std::size_t i = 0; i < NameKindCount; ++i) {
        const NameTable& from = before.names_[i];
        NameTable& to = pool.names_[i];
        // Entries that only the new model has stay free, as the constructor left them.
        const std::size_t both = std::min(from.m_inUse.size(), to.m_inUse.size());
        std::copy_n(from.m_inUse.begin(), both, to.m_inUse.begin());
        // Old count minus old free count is what the blocks use, and that is taken off the new
        // count. From 12 entries with 9 free to a model with 8: 8 - 12 + 9 = 5, so three blocks
        // still count. `old` must be the model `before` was built for, and its count is clamped as
        // the constructor did.
        to.m_nFree = pool.nameCounts_[i] - clampCount(ModelCount(old, static_cast<NameKind>(i))) + from.m_nFree;
    }
    for (std::size_t i = 0; i < NumberKindCount; ++i) {
        const NumberTable& from = before.numbers_[i];
        NumberTable& to = pool.numbers_[i];
        const std::size_t both = std::min(from.m_inUse.size(), to.m_inUse.size());
        std::copy_n(from.m_inUse.begin(), both, to.m_inUse.begin());
        const auto kind = static_cast<NumberKind>(i);
        to.m_nFree = pool.numberCounts_[i] - clampCount(ModelCount(old, kind)) + from.m_nFree;
        // With 8 comparators before and 6 free, the sum would be 0 - 8 + 6 = -2. Other kinds keep
        // such a negative count.
        if (kind == NumberKind::G && pool.numberCounts_[i] == 0) to.m_nFree = 0;
    }
    return pool;
}

// The result is a position, not the label's number: on a model with eight inputs, I09 is at 6.
int GetNameIndex(const CNamePool& pool, NameKind kind, std::string_view label)
{
    const auto entry = pool.FindEntry(kind, label);
    return entry ? static_cast<int>(*entry) : -1;
}

} // namespace dorvik
