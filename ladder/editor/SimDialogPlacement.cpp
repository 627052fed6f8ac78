#include "ladder/editor/SimDialogPlacement.h"

#include "ladder/editor/LadderGeometry.h"

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace selvan {

namespace {

WindowBox AtItsPlace(SimDialog dialog, int width, int height, const SimDialogScreen& s)
{
    const int x0 = LadderOriginXFor(s.screen);
    const int y0 = PanelOriginYFor(s.screen);
    // The editor's screen starts where the editor's margin does.
    const int screenX = s.editorX - EditorLeft;
    const int screenY = s.editorY - EditorTop;
    switch (dialog) {
    case SimDialog::SimIn: return {s.editorX + 1, s.editorY + y0 + 13, width, height};
    case SimDialog::SimAnaIn: return {screenX + x0 + 476, screenY + y0 + 95, width, height};
    case SimDialog::SimHighIn: return {screenX + x0 + 200, screenY + y0 + 240, width, height};
    case SimDialog::SimExtAnaIn: break;
    }
    return {screenX + x0 + 335, screenY + y0 + 95, width, height};
}

// The view's work on the real screen.
std::vector<WindowBox> WorkOnScreen(const SimDialogScreen& s, std::span<const lcd::PanelRect> work)
{
    std::vector<WindowBox> boxes;
    for (const lcd::PanelRect& r : work) boxes.push_back({s.editorX + r.left, s.editorY + r.top, r.width(), r.height()});
    return boxes;
}

// What a dialog covers: of the bars, of the other dialogs, of the work; the less of an
// earlier one the better, whatever the later ones.
using Cover = std::array<long long, 3>;

Cover CoverOf(const WindowBox& box, const SimDialogScreen& s, std::span<const WindowBox> others,
              std::span<const WindowBox> work)
{
    return {lcd::CoveredArea(box, s.bars), lcd::CoveredArea(box, others), lcd::CoveredArea(box, work)};
}

// The place where a dialog covers the least, starting from `box`.
WindowBox LeastCoveringUnremembered(const WindowBox& box, const SimDialogScreen& s, std::span<const WindowBox> others,
                                   std::span<const WindowBox> work)
{
    const std::vector<WindowBox> spare[] = {s.bars, {others.begin(), others.end()}, {work.begin(), work.end()}};
    return lcd::LeastCoveringPlace(box, spare, s.area);
}

// The places found so far in one search, by the box and the dialogs it spares: the
// search comes to the same arrangements from many starts. The places tried on the screen,
// in their order, and what each covers of the dialogs (a sum over them) do not depend on
// the dialogs' order, so they are remembered sorted: the same dialogs placed in another
// order find the place too.
using PlaceMemo = std::map<std::vector<int>, WindowBox>;

WindowBox LeastCovering(const WindowBox& box, const SimDialogScreen& s, std::span<const WindowBox> others,
                        std::span<const WindowBox> work, PlaceMemo* memo = nullptr)
{
    std::vector<int> key;
    if (memo) {
        std::vector<WindowBox> spared(others.begin(), others.end());
        std::sort(spared.begin(), spared.end(), [](const WindowBox& a, const WindowBox& b) {
            return std::tie(a.x, a.y, a.width, a.height) < std::tie(b.x, b.y, b.width, b.height);
        });
        key = {box.x, box.y, box.width, box.height};
        for (const WindowBox& o : spared) key.insert(key.end(), {o.x, o.y, o.width, o.height});
        if (const auto found = memo->find(key); found != memo->end()) return found->second;
    }
    const WindowBox place = LeastCoveringUnremembered(box, s, others, work);
    if (memo) memo->emplace(std::move(key), place);
    return place;
}

std::vector<WindowBox> BoxesBut(std::span<const ShownSimDialog> shown, std::size_t except)
{
    std::vector<WindowBox> boxes;
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (i != except) boxes.push_back(shown[i].box);
    return boxes;
}

// What an arrangement of the dialogs covers: of the bars, of each other (each pair
// counted once), of the work.
Cover CoverOf(std::span<const ShownSimDialog> shown, const SimDialogScreen& s, std::span<const WindowBox> work)
{
    Cover cover{};
    std::vector<WindowBox> before;
    for (const ShownSimDialog& d : shown) {
        const Cover c = CoverOf(d.box, s, before, work);
        for (std::size_t k = 0; k < cover.size(); ++k) cover[k] += c[k];
        before.push_back(d.box);
    }
    return cover;
}

// Each dialog in turn moves to where it covers less, while one can. Every move lessens
// what the arrangement covers, so it comes to an end; the bound is a guard only.
void MoveWhileOneCoversLess(std::span<ShownSimDialog> shown, const SimDialogScreen& s, std::span<const WindowBox> work,
                            PlaceMemo* memo)
{
    constexpr int MaxRounds = 32;
    for (int round = 0; round < MaxRounds; ++round) {
        bool moved = false;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const std::vector<WindowBox> others = BoxesBut(shown, i);
            const Cover now = CoverOf(shown[i].box, s, others, work);
            if (now == Cover{}) continue;   // nowhere less
            const WindowBox there = LeastCovering(shown[i].box, s, others, work, memo);
            if (CoverOf(there, s, others, work) < now) {
                shown[i].box = there;
                moved = true;
            }
        }
        if (!moved) return;
    }
}

// The places a dialog's near edge (left or top, by `across`) can have in some least
// covering arrangement, from `low` to `high` less its size. With the other dialogs' rows
// fixed, what the arrangement covers changes evenly with the dialogs' columns between the
// places where two edges meet; so it is least at a corner of such a piece, where each
// dialog's edge meets an edge of the screen, of a bar or of the work, or an edge of a
// dialog that meets one in turn: such an edge moved by a sum of the dialogs' sizes, each
// added, taken away or left out. Likewise the rows.
std::vector<int> EdgePlaces(int size, int low, int high, std::span<const WindowBox> fixed,
                            std::span<const ShownSimDialog> shown, bool across)
{
    std::vector<int> anchors{low, high};
    for (const WindowBox& b : fixed)
        if (!b.empty()) anchors.insert(anchors.end(), {across ? b.x : b.y, across ? b.right() : b.bottom()});
    std::vector<int> offsets{0};
    for (const ShownSimDialog& d : shown) {
        const int by = across ? d.box.width : d.box.height;
        const std::size_t n = offsets.size();
        for (std::size_t k = 0; k < n; ++k) offsets.insert(offsets.end(), {offsets[k] + by, offsets[k] - by});
        std::sort(offsets.begin(), offsets.end());
        offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    }
    std::vector<int> places;
    for (const int a : anchors)
        for (const int o : offsets)
            if (a + o >= low && a + o + size <= high) places.push_back(a + o);
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    return places;
}

// The length that [a, a + aSize) shares with [b, b + bSize), by `at` = a - b: nothing
// until they meet, then growing, level while the one lies in the other, then falling.
long long Shared(long long at, long long aSize, long long bSize)
{
    return std::max(0LL, std::min(at + aSize, bSize) - std::max(at, 0LL));
}

// The least of Shared where a - b lies from `low` to `high`: at one of the two ends, the
// length rising and then falling between them.
long long LeastShared(long long low, long long high, long long aSize, long long bSize)
{
    return std::min(Shared(low, aSize, bSize), Shared(high, aSize, bSize));
}

Cover Sum(const Cover& a, const Cover& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }

// The least covering arrangement of the dialogs, searched through every arrangement of
// their EdgePlaces, which hold a least covering one. The best to beat at first is the
// least of where the dialogs are and of the dialogs placed one after another, each where
// it covers least, in every order. A branch is a range of places for each dialog's column
// and row; it is split in two, the half that may cover less first, until each range holds
// one place; a branch is given up as soon as the least it can cover is no less than the
// best found so far. Where along some range no edge of the dialog passes the far edge of
// a box it may meet (OverlapsNeitherStartNorEnd), the range is narrowed to its two ends
// instead: what the arrangement covers then rises and falls along it, never the other
// way, so it is least at an end. Else the range split is one half of which the first
// bound below gives up where there is such a range, else the one that sweeps the most
// (its pixels times the dialog's area); it is split at the middle of its pixels. The
// least a branch can cover is the greater of two bounds, each no more than what any
// arrangement of the branch covers:
// - each dialog's least against each bar, each piece of work and each other dialog over
//   the ranges of both (for one box, what a box over those ranges covers at least), the
//   dialogs' least against each other raised where a set of them must share rows (or
//   columns) and cannot all lie side by side in the room their ranges leave;
// - the dialogs taken one after another, those with the fewest places first: each at the
//   place of its ranges where it covers least of the bars, of the part every place of an
//   earlier dialog covers (where its ranges overlap) and of the work, the parts of that
//   covering together what it cannot escape of them all at once.
// Where the best found covers nothing of the bars, a branch is given up too as soon as
// the first bound finds no less over its places that cover none of a bar spanning its
// ranges.
class ArrangementSearch {
public:
    ArrangementSearch(std::span<const ShownSimDialog> shown, const SimDialogScreen& s, std::span<const WindowBox> work,
                      PlaceMemo& memo)
        : s_(s), work_(work.begin(), work.end()), memo_(memo)
    {
        fixed_.assign(s.bars.begin(), s.bars.end());
        fixed_.insert(fixed_.end(), work.begin(), work.end());
        if (shown.size() > MaxDialogs) placeless_ = true;   // never: one of each
        for (const ShownSimDialog& d : shown) {
            Dialog dialog;
            dialog.width = d.box.width;
            dialog.height = d.box.height;
            dialog.places[0] = EdgePlaces(d.box.width, s.area.x, s.area.right(), fixed_, shown, true);
            dialog.places[1] = EdgePlaces(d.box.height, s.area.y, s.area.bottom(), fixed_, shown, false);
            if (dialog.places[0].empty() || dialog.places[1].empty()) placeless_ = true;
            for (int axis = 0; axis < 2; ++axis) {
                dialog.high[axis] = static_cast<int>(dialog.places[axis].size()) - 1;
                dialog.along[axis].assign(fixed_.size(), 0);
            }
            dialogs_.push_back(std::move(dialog));
        }
        // Room for the second bound's places and boxes: the ends of a range and where it
        // meets each bar, core and piece of work.
        xs_.resize(2 + 4 * (fixed_.size() + MaxDialogs));
        ys_.resize(xs_.size());
        weighed_.resize(fixed_.size() + MaxDialogs);
        across_.resize(weighed_.size() * xs_.size());
        down_.resize(weighed_.size() * ys_.size());
        leastAcross_.resize(weighed_.size());
        met_.resize(weighed_.size());
        // The pairs of dialogs, and the sets of two or more with the pairs they hold.
        const std::size_t n = std::min(dialogs_.size(), MaxDialogs);
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j) pairs_.emplace_back(i, j);
        for (unsigned members = 3; members < (1u << n); ++members) {
            if ((members & (members - 1)) == 0) continue;   // one dialog
            Set set;
            set.mask = members;
            for (std::size_t i = 0; i < n; ++i)
                if (members >> i & 1u) {
                    set.sizes[0] += dialogs_[i].width;
                    set.sizes[1] += dialogs_[i].height;
                }
            for (std::size_t p = 0; p < pairs_.size(); ++p)
                if ((members >> pairs_[p].first & 1u) && (members >> pairs_[p].second & 1u)) {
                    set.pairs |= 1u << p;
                    set.pairList[set.pairCount++] = p;
                }
            sets_.push_back(set);
        }
    }

    // Replaces `shown`'s boxes by a least covering arrangement where one covers less than
    // they do; false where the guard on the branches ended the search first, the best
    // found by then kept.
    bool Search(std::span<ShownSimDialog> shown)
    {
        if (placeless_) return true;   // a dialog larger than the screen: where it is stays
        best_ = CoverOf(std::span<const ShownSimDialog>(shown.data(), shown.size()), s_, work_);
        // No arrangement covers less than each dialog at its least covering place alone:
        // where they cover that much, nothing is left to search.
        Cover alone{};
        for (const ShownSimDialog& d : shown)
            alone = Sum(alone, CoverOf(LeastCovering(d.box, s_, {}, work_, &memo_), s_, {}, work_));
        if (!(alone < best_)) return true;
        PlaceInEachOrder(shown);
        // Where the best found covers nothing of the bars, an arrangement that covers less
        // covers none either: each dialog's ranges start narrowed to the places clear of
        // the bars that span them (the menu bar and the toolbar span the screen).
        if (best_[0] == 0)
            for (Dialog& d : dialogs_) {
                Ranges clear = RangesOf(d);
                if (!ClearOfBars(d, clear)) continue;   // never: the best found is clear
                d.low[0] = clear[0];
                d.high[0] = clear[1];
                d.low[1] = clear[2];
                d.high[1] = clear[3];
            }
        for (std::size_t i = 0; i < dialogs_.size(); ++i)
            for (int axis = 0; axis < 2; ++axis) Reshare(i, axis);
        if (const Cover least = Least(); least < best_ && !NothingLessClearOfBars()) Branch(least);
        if (found_.size() == shown.size())
            for (std::size_t i = 0; i < shown.size(); ++i) shown[i].box = found_[i];
        return branches_ <= MaxBranches;
    }

private:
    static constexpr std::size_t MaxDialogs = 4;   // one of each
    static constexpr std::size_t MaxPairs = MaxDialogs * (MaxDialogs - 1) / 2;
    static constexpr Cover Given{LLONG_MAX, LLONG_MAX, LLONG_MAX};   // a branch given up
    static std::size_t Axis(int axis) { return static_cast<std::size_t>(axis); }

    struct Dialog {
        int width = 0;
        int height = 0;
        std::vector<int> places[2];   // the column's places, the row's
        int low[2] = {0, 0};          // the branch's range of them, by index
        int high[2] = {0, 0};
        int left() const { return places[0][static_cast<std::size_t>(low[0])]; }
        int right() const { return places[0][static_cast<std::size_t>(high[0])]; }
        int top() const { return places[1][static_cast<std::size_t>(low[1])]; }
        int bottom() const { return places[1][static_cast<std::size_t>(high[1])]; }
        int first(int axis) const { return axis ? top() : left(); }
        int last(int axis) const { return axis ? bottom() : right(); }
        int size(int axis) const { return axis ? height : width; }
        long long count() const
        {
            return static_cast<long long>(high[0] - low[0] + 1) * static_cast<long long>(high[1] - low[1] + 1);
        }
        // What every place of the ranges covers.
        WindowBox core() const
        {
            const WindowBox c{right(), bottom(), left() + width - right(), top() + height - bottom()};
            return c.empty() ? WindowBox{} : c;
        }
        // What a place of the ranges shares at least with each fixed box (the bars, then the
        // work) along the columns and along the rows: the least it covers of one is the
        // product of the two.
        std::vector<long long> along[2];
        unsigned version = 0;   // counts the changes of its ranges
    };

    // What each dialog covers at least of the bars and the work over its ranges, and what
    // each pair shares at least along each axis over theirs.
    using Along = std::array<std::array<std::array<long long, MaxDialogs>, MaxDialogs>, 2>;
    struct Shares {
        std::array<long long, MaxDialogs> bars{};
        std::array<long long, MaxDialogs> work{};
        Along along{};   // [axis][i][j], i < j
    };

    // What a dialog whose places along `axis` run from `first` to `last` shares at least
    // along it with a fixed box.
    static long long FixedShare(const Dialog& d, int axis, int first, int last, const WindowBox& b)
    {
        const int at = axis ? b.y : b.x;
        return LeastShared(first - at, last - at, d.size(axis), axis ? b.height : b.width);
    }

    // What a dialog whose places along `axis` run from `first` to `last` shares at least
    // along it with another dialog over its ranges.
    static long long DialogShare(const Dialog& d, int axis, int first, int last, const Dialog& o)
    {
        return LeastShared(first - o.last(axis), last - o.first(axis), d.size(axis), o.size(axis));
    }

    // Dialog `i`'s shares along `axis` for its ranges now, and what it covers at least of
    // the bars and the work.
    void Reshare(std::size_t i, int axis)
    {
        Dialog& d = dialogs_[i];
        std::vector<long long>& along = d.along[Axis(axis)];
        const std::vector<long long>& other = d.along[Axis(1 - axis)];
        shares_.bars[i] = 0;
        shares_.work[i] = 0;
        for (std::size_t k = 0; k < fixed_.size(); ++k) {
            along[k] = FixedShare(d, axis, d.first(axis), d.last(axis), fixed_[k]);
            (k < s_.bars.size() ? shares_.bars[i] : shares_.work[i]) += along[k] * other[k];
        }
        for (std::size_t j = 0; j < dialogs_.size(); ++j)
            if (j != i)
                shares_.along[Axis(axis)][std::min(i, j)][std::max(i, j)] =
                    DialogShare(d, axis, d.first(axis), d.last(axis), dialogs_[j]);
    }

    // Sets the range of dialog `i`'s places along `axis`.
    void SetRange(std::size_t i, int axis, int low, int high)
    {
        if (dialogs_[i].low[axis] == low && dialogs_[i].high[axis] == high) return;
        dialogs_[i].low[axis] = low;
        dialogs_[i].high[axis] = high;
        ++dialogs_[i].version;
        Reshare(i, axis);
    }

    // The first bound without the packing, `now` that of the ranges now, where dialog
    // `i`'s places along `axis` run from index `low` to `cut`, and from `cut` + 1 to `high`.
    std::pair<Cover, Cover> HalvesBound(std::size_t i, int axis, int low, int cut, int high, const Cover& now) const
    {
        const Dialog& d = dialogs_[i];
        const std::size_t a = Axis(axis);
        const std::size_t b = Axis(1 - axis);
        const std::vector<int>& places = d.places[a];
        const int lowFirst = places[static_cast<std::size_t>(low)];
        const int lowLast = places[static_cast<std::size_t>(cut)];
        const int highFirst = places[static_cast<std::size_t>(cut + 1)];
        const int highLast = places[static_cast<std::size_t>(high)];
        Cover lower = now;
        lower[0] -= shares_.bars[i];
        lower[2] -= shares_.work[i];
        Cover upper = lower;
        for (std::size_t k = 0; k < fixed_.size(); ++k) {
            const long long across = d.along[b][k];
            if (across == 0) continue;
            const std::size_t part = k < s_.bars.size() ? 0 : 2;
            lower[part] += FixedShare(d, axis, lowFirst, lowLast, fixed_[k]) * across;
            upper[part] += FixedShare(d, axis, highFirst, highLast, fixed_[k]) * across;
        }
        for (std::size_t j = 0; j < dialogs_.size(); ++j) {
            if (j == i) continue;
            const std::size_t p = std::min(i, j);
            const std::size_t q = std::max(i, j);
            const long long across = shares_.along[b][p][q];
            if (across == 0) continue;
            const long long along = shares_.along[a][p][q];
            lower[1] += (DialogShare(d, axis, lowFirst, lowLast, dialogs_[j]) - along) * across;
            upper[1] += (DialogShare(d, axis, highFirst, highLast, dialogs_[j]) - along) * across;
        }
        return {lower, upper};
    }

    // The first bound without the packing: each dialog's least against each bar and each
    // piece of work, and the dialogs' least against each other, pair by pair.
    Cover BoundOf(const Shares& shares) const
    {
        Cover least{};
        const std::size_t n = dialogs_.size();
        for (std::size_t i = 0; i < n; ++i) {
            least[0] += shares.bars[i];
            least[2] += shares.work[i];
            for (std::size_t j = i + 1; j < n; ++j) least[1] += shares.along[0][i][j] * shares.along[1][i][j];
        }
        return least;
    }

    // The first bound, of `shares`, the dialogs' least against each other raised by packing
    // them in sets; where it is no less than the best found without the packing, that.
    Cover PairBound(const Shares& shares) const
    {
        Cover least = BoundOf(shares);
        if (least < best_) least[1] = std::max(least[1], PackedBound(shares.along));
        return least;
    }

    // Dialogs of a set each pair of which must share rows cannot lie side by side: along
    // the row they share columns at least as much as their widths exceed the room their
    // ranges leave them all, each pair's share of columns covering at least as many rows
    // as the least any pair shares; each pair covers too what it must beyond that. The
    // pairs out of the set add their own least. Likewise the columns. The greatest of
    // these over every set and both axes.
    long long PackedBound(const Along& shared) const
    {
        const std::size_t pairCount = pairs_.size();
        std::array<std::array<long long, MaxPairs>, 2> share{};   // [axis][pair]
        long long all = 0;
        for (std::size_t p = 0; p < pairCount; ++p) {
            const auto [i, j] = pairs_[p];
            share[0][p] = shared[0][i][j];
            share[1][p] = shared[1][i][j];
            all += share[0][p] * share[1][p];
        }
        long long best = 0;
        for (int axis = 0; axis < 2; ++axis) {
            const std::array<long long, MaxPairs>& along = share[Axis(axis)];
            const std::array<long long, MaxPairs>& other = share[Axis(1 - axis)];
            unsigned meeting = 0;   // the pairs that must share rows
            for (std::size_t p = 0; p < pairCount; ++p)
                if (other[p] > 0) meeting |= 1u << p;
            if (meeting == 0) continue;
            // Each dialog's span, in the order of their starts (and ends).
            std::array<std::pair<long long, long long>, MaxDialogs> reach{};
            std::array<std::size_t, MaxDialogs> byStart{};
            const std::size_t n = dialogs_.size();
            for (std::size_t i = 0; i < n; ++i) {
                const Dialog& d = dialogs_[i];
                reach[i] = {d.first(axis), d.last(axis) + d.size(axis)};
                byStart[i] = i;
                for (std::size_t r = i; r > 0 && reach[byStart[r]] < reach[byStart[r - 1]]; --r)
                    std::swap(byStart[r], byStart[r - 1]);
            }
            for (const Set& set : sets_) {
                if ((set.pairs & meeting) != set.pairs) continue;
                long long rows = LLONG_MAX;
                for (std::size_t k = 0; k < set.pairCount; ++k) rows = std::min(rows, other[set.pairList[k]]);
                long long columns = 0;
                long long beyond = 0;
                long long inside = 0;
                for (std::size_t k = 0; k < set.pairCount; ++k) {
                    const std::size_t p = set.pairList[k];
                    columns += along[p];
                    beyond += (other[p] - rows) * along[p];
                    inside += along[p] * other[p];
                }
                // The length of the union of the members' spans.
                long long room = 0;
                long long end = LLONG_MIN;
                for (std::size_t q = 0; q < n; ++q) {
                    if (!(set.mask >> byStart[q] & 1u)) continue;
                    const auto [first, last] = reach[byStart[q]];
                    room += std::max(0LL, last - std::max(first, end));
                    end = std::max(end, last);
                }
                best = std::max(best, rows * std::max(set.sizes[Axis(axis)] - room, columns) + beyond + all - inside);
            }
        }
        return best;
    }

    // Beyond this many places and boxes to weigh, a dialog's places in the second bound
    // are not weighed against each piece of work (many pieces: the panel view).
    static constexpr std::size_t MaxWeighed = 4096;

    // The second bound; where what the dialogs taken so far cannot escape is already no
    // less than `enough`, that much.
    Cover CoreBound(const Cover& enough)
    {
        std::vector<std::size_t>& order = order_;
        order.resize(dialogs_.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(),
                  [this](std::size_t a, std::size_t b) { return dialogs_[a].count() < dialogs_[b].count(); });
        // The dialogs taken first as in the bound before, with the same ranges, cannot
        // escape what they could then.
        Cover least{};
        std::size_t k = 0;
        for (; k < staged_ && stages_[k].dialog == order[k] && stages_[k].version == dialogs_[order[k]].version; ++k)
            least = stages_[k].least;
        cores_.resize(k == 0 ? 0 : stages_[k - 1].cores);
        for (; k < order.size(); ++k) {
            const Dialog& d = dialogs_[order[k]];
            least = Sum(least, Alone(order[k]));
            if (const WindowBox c = d.core(); !c.empty()) cores_.push_back(c);
            stages_[k] = {order[k], d.version, least, cores_.size()};
            if (!(least < enough)) {
                ++k;
                break;
            }
        }
        staged_ = k;
        return least;
    }

    // What dialog `i` cannot escape at once of the bars, the cores so far and the work: the
    // least it covers of them at a place of its ranges.
    Cover Alone(std::size_t i)
    {
        const Dialog& d = dialogs_[i];
        // The places weighed: the ends of the ranges, and where an edge meets an edge of
        // a box the dialog can reach at some place (of the others it covers nothing
        // anywhere); those of every bar and core counted.
        const WindowBox reach{d.left(), d.top(), d.right() + d.width - d.left(), d.bottom() + d.height - d.top()};
        int* const xs = xs_.data();
        int* const ys = ys_.data();
        std::size_t columns = 0;
        std::size_t rows = 0;
        xs[columns++] = d.left();
        xs[columns++] = d.right();
        ys[rows++] = d.top();
        ys[rows++] = d.bottom();
        std::size_t boxes = 0;
        std::size_t columnsMet = columns;
        std::size_t rowsMet = rows;
        const auto meet = [&](const WindowBox& b, bool counted) {
            const bool reached = reach.intersects(b);
            if (!reached && !counted) return;
            for (const int x : {b.x - d.width, b.x, b.right() - d.width, b.right()})
                if (x > d.left() && x < d.right()) {
                    ++columnsMet;
                    if (reached) xs[columns++] = x;
                }
            for (const int y : {b.y - d.height, b.y, b.bottom() - d.height, b.bottom()})
                if (y > d.top() && y < d.bottom()) {
                    ++rowsMet;
                    if (reached) ys[rows++] = y;
                }
            if (reached) weighed_[boxes++] = b;
        };
        std::array<std::size_t, 3> ends{};   // of the bars, the cores and the work in weighed_
        for (const WindowBox& b : s_.bars) meet(b, true);
        ends[0] = boxes;
        for (const WindowBox& b : cores_) meet(b, true);
        ends[1] = boxes;
        // Where the work has too many pieces to weigh each place against, the places
        // weigh the bars and the cores alone, and the work adds the least each of its
        // pieces takes: a place that covers more of the bars or the cores covers more
        // whatever the work, and one that covers as much takes no less of the work.
        const bool weighWork = (columnsMet + 4 * work_.size()) * (rowsMet + 4 * work_.size()) *
                                   (s_.bars.size() + cores_.size() + work_.size() + 1) <=
                               MaxWeighed;
        if (weighWork)
            for (const WindowBox& b : work_) meet(b, false);
        ends[2] = boxes;
        // A corner of the ranges where the dialog covers nothing of them ends the search
        // for its least at once.
        Cover alone{};
        const auto coversNothing = [&](int x, int y) {
            for (std::size_t k = 0; k < boxes; ++k) {
                const WindowBox& b = weighed_[k];
                if (Shared(x - b.x, d.width, b.width) != 0 && Shared(y - b.y, d.height, b.height) != 0) return false;
            }
            return true;
        };
        if (!coversNothing(d.left(), d.top()) && !coversNothing(d.right(), d.top()) &&
            !coversNothing(d.left(), d.bottom()) && !coversNothing(d.right(), d.bottom())) {
            alone = {LLONG_MAX, 0, 0};
            // What a place at each column and row shares along it with each box weighed (the
            // bars, the cores, the work): what it covers of a box is the product of the two.
            std::fill_n(leastAcross_.begin(), boxes, LLONG_MAX);
            for (std::size_t k = 0; k < boxes; ++k) {
                const WindowBox& b = weighed_[k];
                for (std::size_t column = 0; column < columns; ++column) {
                    across_[column * boxes + k] = Shared(xs[column] - b.x, d.width, b.width);
                    leastAcross_[k] = std::min(leastAcross_[k], across_[column * boxes + k]);
                }
                for (std::size_t row = 0; row < rows; ++row)
                    down_[row * boxes + k] = Shared(ys[row] - b.y, d.height, b.height);
            }
            // Weighed until a place covers nothing, below which none can go; in each row
            // the boxes it meets, and a place left as soon as a part of what it covers
            // shows it covers more than the least.
            bool nothing = false;   // a place covers nothing
            for (std::size_t row = 0; row < rows && !nothing; ++row) {
                std::size_t metCount = 0;
                std::array<std::size_t, 3> metEnds{};
                Cover rowLeast{};   // what each place of the row covers at least
                for (std::size_t part = 0, k = 0; part < metEnds.size(); ++part) {
                    for (; k < ends[part]; ++k)
                        if (const long long down = down_[row * boxes + k]; down != 0) {
                            met_[metCount++] = {k, down};
                            rowLeast[part] += leastAcross_[k] * down;
                        }
                    metEnds[part] = metCount;
                }
                if (!(rowLeast < alone)) continue;
                const std::pair<std::size_t, long long>* met = met_.data();
                for (std::size_t column = 0; column < columns && !nothing; ++column) {
                    const long long* across = &across_[column * boxes];
                    Cover c{};
                    std::size_t m = 0;
                    std::size_t part = 0;
                    // The parts as long as they tie with the least; past one that is less, the
                    // rest are summed, and one that is more leaves the place.
                    for (; part < c.size(); ++part) {
                        for (; m < metEnds[part]; ++m) c[part] += across[met[m].first] * met[m].second;
                        if (c[part] != alone[part]) break;
                    }
                    if (part == c.size() || c[part] > alone[part]) continue;
                    for (++part; part < c.size(); ++part)
                        for (; m < metEnds[part]; ++m) c[part] += across[met[m].first] * met[m].second;
                    alone = c;
                    nothing = c[0] == 0 && c[1] == 0 && c[2] == 0;
                }
            }
        }
        if (!weighWork)
            alone[2] += shares_.work[i];
        return alone;
    }

    // The least the branch can cover; where that is no less than the best found, some
    // cover no less than the best, which gives the branch up all the same.
    Cover Least()
    {
        const Cover pairs = PairBound(shares_);
        if (!(pairs < best_)) return pairs;
        return std::max(pairs, CoreBound(best_));
    }

    // The dialogs placed one after another at the place where each covers least, in each
    // order: where that covers less than the best, it is the best found. Each dialog left
    // is placed among those placed before any goes next: placed later, among more, it
    // covers no less than there, so an order is given up as soon as those placed and
    // those left, each where it would go next, cover no less than the best.
    void PlaceInEachOrder(std::span<const ShownSimDialog> shown, const Cover& before = {})
    {
        if (boxes_.size() == shown.size()) {
            best_ = before;
            found_ = placed_;
            return;
        }
        if (placed_.size() != shown.size()) placed_.assign(shown.size(), WindowBox{});
        std::vector<std::pair<WindowBox, Cover>> next(shown.size());
        Cover least = before;   // the least an order from here covers
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (std::find(taken_.begin(), taken_.end(), i) != taken_.end()) continue;
            const WindowBox b = LeastCovering(shown[i].box, s_, boxes_, work_, &memo_);
            next[i] = {b, CoverOf(b, s_, boxes_, work_)};
            least = Sum(least, next[i].second);
        }
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (!(least < best_)) return;
            if (std::find(taken_.begin(), taken_.end(), i) != taken_.end()) continue;
            placed_[i] = next[i].first;
            boxes_.push_back(next[i].first);
            taken_.push_back(i);
            PlaceInEachOrder(shown, Sum(before, next[i].second));
            taken_.pop_back();
            boxes_.pop_back();
        }
    }

    // The ranges of a dialog: the first and last index of its columns, of its rows.
    using Ranges = std::array<int, 4>;
    static Ranges RangesOf(const Dialog& d) { return {d.low[0], d.high[0], d.low[1], d.high[1]}; }

    // `ranges` of dialog `d` narrowed at their ends to the places that cover nothing of a
    // bar spanning them across (a bar as wide as every place of the columns, or as high as
    // every place of the rows): false where no place is left.
    bool ClearOfBars(const Dialog& d, Ranges& ranges) const
    {
        for (bool narrowed = true; narrowed;) {
            narrowed = false;
            for (const WindowBox& b : s_.bars) {
                if (b.empty()) continue;
                for (int a = 0; a < 2; ++a) {
                    const std::vector<int>& along = d.places[Axis(a)];
                    const std::vector<int>& across = d.places[Axis(1 - a)];
                    int& low = ranges[Axis(2 * a)];
                    int& high = ranges[Axis(2 * a + 1)];
                    const int acrossFirst = across[static_cast<std::size_t>(ranges[Axis(2 - 2 * a)])];
                    const int acrossEnd = across[static_cast<std::size_t>(ranges[Axis(3 - 2 * a)])] + d.size(1 - a);
                    if ((a ? b.x : b.y) > acrossFirst || (a ? b.right() : b.bottom()) < acrossEnd) continue;
                    const int first = a ? b.y : b.x;
                    const int end = a ? b.bottom() : b.right();
                    const auto meets = [&](int k) {
                        const int at = along[static_cast<std::size_t>(k)];
                        return at + d.size(a) > first && at < end;
                    };
                    for (; low <= high && meets(low); ++low) narrowed = true;
                    for (; low <= high && meets(high); --high) narrowed = true;
                    if (low > high) return false;
                }
            }
        }
        return true;
    }

    // Where the best found covers nothing of the bars, an arrangement that covers less
    // has every dialog at a place that covers none: in the ranges narrowed by ClearOfBars,
    // where the first bound may be greater. True where the branch so holds none that
    // covers less than the best found.
    bool NothingLessClearOfBars()
    {
        if (best_[0] != 0) return false;
        const std::size_t n = dialogs_.size();
        std::array<Ranges, MaxDialogs> wide{};
        std::array<Ranges, MaxDialogs> clear{};
        std::array<bool, MaxDialogs> narrowed{};
        bool any = false;
        for (std::size_t i = 0; i < n; ++i) {
            wide[i] = RangesOf(dialogs_[i]);
            // A branch changes one range: the others' narrowing is the one found before.
            ClearRanges& c = clear_[i];
            if (c.wide != wide[i]) {
                c.wide = c.clear = wide[i];
                c.left = ClearOfBars(dialogs_[i], c.clear);
            }
            if (!c.left) return true;
            clear[i] = c.clear;
            narrowed[i] = clear[i] != wide[i];
            any = any || narrowed[i];
        }
        if (!any) return false;
        const auto setRanges = [this](std::size_t i, const Ranges& r) {
            Dialog& d = dialogs_[i];
            d.low[0] = r[0];
            d.high[0] = r[1];
            d.low[1] = r[2];
            d.high[1] = r[3];
        };
        // The shares of the narrowed ranges; the others' stay, and so does what a dialog
        // shares with a fixed box along a range not narrowed: where that is nothing, it
        // covers nothing of the box.
        Shares shares = shares_;
        for (std::size_t i = 0; i < n; ++i) {
            if (!narrowed[i]) continue;
            setRanges(i, clear[i]);
            const Dialog& d = dialogs_[i];
            const bool columns = clear[i][0] != wide[i][0] || clear[i][1] != wide[i][1];
            const bool rows = clear[i][2] != wide[i][2] || clear[i][3] != wide[i][3];
            shares.bars[i] = 0;
            shares.work[i] = 0;
            for (std::size_t k = 0; k < fixed_.size(); ++k) {
                const long long across = columns ? FixedShare(d, 0, d.left(), d.right(), fixed_[k]) : d.along[0][k];
                if (across == 0) continue;
                const long long down = rows ? FixedShare(d, 1, d.top(), d.bottom(), fixed_[k]) : d.along[1][k];
                (k < s_.bars.size() ? shares.bars[i] : shares.work[i]) += across * down;
            }
        }
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j)
                if (narrowed[i] || narrowed[j])
                    for (int axis = 0; axis < 2; ++axis)
                        shares.along[Axis(axis)][i][j] = DialogShare(dialogs_[i], axis, dialogs_[i].first(axis),
                                                                     dialogs_[i].last(axis), dialogs_[j]);
        const bool nothingLess = !(PairBound(shares) < best_);
        for (std::size_t i = 0; i < n; ++i) setRanges(i, wide[i]);
        return nothingLess;
    }

    // How much a dialog's range of places along `axis` sweeps: the pixels it spans times
    // the dialog's area.
    static long long Sweep(const Dialog& d, int axis)
    {
        const std::vector<int>& places = d.places[Axis(axis)];
        const long long span =
            places[static_cast<std::size_t>(d.high[axis])] - places[static_cast<std::size_t>(d.low[axis])];
        return span * d.width * d.height;
    }

    // Where a range of places is split: at the middle of its pixels.
    static int CutOf(const Dialog& d, int axis)
    {
        const std::vector<int>& places = d.places[axis];
        const int low = d.low[axis];
        const int high = d.high[axis];
        const int middle = (places[static_cast<std::size_t>(low)] + places[static_cast<std::size_t>(high)]) / 2;
        const int cut = static_cast<int>(std::upper_bound(places.begin() + low, places.begin() + high + 1, middle) -
                                         places.begin()) - 1;
        return std::clamp(cut, low, high - 1);
    }

    // True where, wherever the others lie in their ranges, dialog `i` starts or stops
    // overlapping no bar, piece of work or other dialog as its places along `axis` run
    // through its range: no edge of it passes the far edge of a box that it meets across
    // at some place (its far edge the box's near edge, its near edge the box's far edge).
    // What it shares along the axis with each box then rises, stays and falls, or stays
    // nothing; so, the other places fixed (and with them each share across), each part of
    // what the arrangement covers is at each place of the range no less than on the line
    // between its values at the ends. A place inside then covers no less than the end that
    // covers less: in the first part where the ends differ it covers more than that end,
    // and in the parts before as much or more. So the ends hold the least of the range.
    bool OverlapsNeitherStartNorEnd(std::size_t i, int axis) const
    {
        const Dialog& d = dialogs_[i];
        const int first = d.first(axis);
        const int last = d.last(axis);
        const int size = d.size(axis);
        const int across = 1 - axis;
        const int acrossFirst = d.first(across);
        const int acrossLast = d.last(across);
        const int acrossSize = d.size(across);
        // Whether the dialog's place, running through the range, passes a place where one
        // of its edges meets a box's far edge, that place lying somewhere from `from` to `to`.
        const auto passes = [&](int from, int to) { return to > first && from < last; };
        // Whether at some places of its ranges across the dialog overlaps across a box
        // `boxSize` long whose near edge across lies somewhere from `low` to `high`.
        const auto meetsAcross = [&](int low, int high, int boxSize) {
            return acrossLast - low > -acrossSize && acrossFirst - high < boxSize;
        };
        for (const WindowBox& b : fixed_) {
            if (b.empty()) continue;
            const int at = axis ? b.y : b.x;
            const int length = axis ? b.height : b.width;
            const int atAcross = axis ? b.x : b.y;
            if (!meetsAcross(atAcross, atAcross, axis ? b.width : b.height)) continue;
            if (passes(at - size, at - size) || passes(at + length, at + length)) return false;
        }
        for (std::size_t j = 0; j < dialogs_.size(); ++j) {
            if (j == i) continue;
            const Dialog& o = dialogs_[j];
            if (!meetsAcross(o.first(across), o.last(across), o.size(across))) continue;
            const int length = o.size(axis);
            if (passes(o.first(axis) - size, o.last(axis) - size) ||
                passes(o.first(axis) + length, o.last(axis) + length))
                return false;
        }
        return true;
    }

    // Searches the branch, which may cover as little as `least` (less than the best).
    void Branch(const Cover& least)
    {
        if (++branches_ > MaxBranches) return;
        // A range along which the dialog's overlaps neither start nor end is narrowed to its
        // two ends, each a branch of its own; of such ranges the one that sweeps the most.
        std::size_t ends = dialogs_.size();
        int endsAxis = 0;
        long long endsSweep = -1;
        for (std::size_t i = 0; i < dialogs_.size(); ++i)
            for (int a = 0; a < 2; ++a)
                if (dialogs_[i].high[a] != dialogs_[i].low[a] && Sweep(dialogs_[i], a) > endsSweep &&
                    OverlapsNeitherStartNorEnd(i, a)) {
                    ends = i;
                    endsAxis = a;
                    endsSweep = Sweep(dialogs_[i], a);
                }
        if (ends != dialogs_.size()) {
            SearchBoth(ends, endsAxis, {dialogs_[ends].low[endsAxis], dialogs_[ends].low[endsAxis]},
                       {dialogs_[ends].high[endsAxis], dialogs_[ends].high[endsAxis]}, {false, false});
            return;
        }
        // A range the first bound gives up half of is split first: of those, the one whose
        // halves' least covers are the greatest (the lesser of the two first), of those
        // alike the one that sweeps the most. Else the range that sweeps the most: the
        // pixels its places span times the dialog's area. Where the dialogs crowd the
        // screen, what a branch can cover turns on where the large dialogs lie; settling
        // them first lets the bounds give up what is left. It is split at the middle of
        // its pixels.
        const std::size_t none = dialogs_.size();
        std::size_t split = none;
        int axis = 0;
        std::pair<Cover, Cover> strongest;
        long long sweepOfSplit = 0;
        std::array<bool, 2> givenUp{};   // the split's halves, by the first bound alone
        const Cover now = BoundOf(shares_);
        for (std::size_t i = 0; i < dialogs_.size(); ++i)
            for (int a = 0; a < 2; ++a) {
                const Dialog& d = dialogs_[i];
                if (d.high[a] == d.low[a]) continue;
                const int low = d.low[a];
                const int high = d.high[a];
                const int at = CutOf(d, a);
                const auto [lower, upper] = HalvesBound(i, a, low, at, high, now);
                const std::pair<Cover, Cover> strength =
                    std::minmax(lower < best_ ? lower : Given, upper < best_ ? upper : Given);
                const long long sweep = Sweep(d, a);
                const bool halfGiven = strength.second == Given;
                const bool splitHalfGiven = split != none && strongest.second == Given;
                bool better = split == none;
                if (!better && halfGiven != splitHalfGiven)
                    better = halfGiven;
                else if (!better && halfGiven)
                    better = strength > strongest || (strength == strongest && sweep > sweepOfSplit);
                else if (!better)
                    better = sweep > sweepOfSplit;
                if (better) {
                    split = i;
                    axis = a;
                    strongest = strength;
                    sweepOfSplit = sweep;
                    givenUp = {!(lower < best_), !(upper < best_)};
                }
            }
        if (split == none) {   // one arrangement: the least is what it covers
            best_ = least;
            found_.clear();
            for (const Dialog& d : dialogs_) found_.push_back({d.left(), d.top(), d.width, d.height});
            return;
        }

        const int low = dialogs_[split].low[axis];
        const int high = dialogs_[split].high[axis];
        const int cut = CutOf(dialogs_[split], axis);
        SearchBoth(split, axis, {low, cut}, {cut + 1, high}, givenUp);
    }

    // Searches the branch with dialog `i`'s range along `axis` narrowed to `lower`, and the
    // one with it narrowed to `upper` (first and last index each), the one that may cover
    // less first; then the range is as it was. A part given up (`givenUp`) or that holds
    // nothing less clear of the bars is given up before its bound is weighed.
    void SearchBoth(std::size_t i, int axis, std::pair<int, int> lower, std::pair<int, int> upper,
                    std::array<bool, 2> givenUp)
    {
        const int low = dialogs_[i].low[axis];
        const int high = dialogs_[i].high[axis];
        const std::pair<int, int> parts[] = {lower, upper};
        const auto leastOf = [&](std::size_t part) {
            if (givenUp[part]) return Given;
            SetRange(i, axis, parts[part].first, parts[part].second);
            return NothingLessClearOfBars() ? Given : Least();
        };
        const Cover first = leastOf(0);
        const Cover second = leastOf(1);
        const auto go = [&](std::size_t part, const Cover& bound) {
            if (!(bound < best_)) return;
            SetRange(i, axis, parts[part].first, parts[part].second);
            Branch(bound);
        };
        if (second < first) {
            go(1, second);
            go(0, first);
        } else {
            go(0, first);
            go(1, second);
        }
        SetRange(i, axis, low, high);
    }

    // A guard that keeps the window from waiting: where the search reaches it, the best
    // found by then stays. The placements met end within a twentieth of it.
    static constexpr long long MaxBranches = 60'000;

    struct Set {
        unsigned mask = 0;    // the members, by their index in dialogs_
        unsigned pairs = 0;   // by their index in pairs_
        std::array<std::size_t, MaxPairs> pairList{};
        std::size_t pairCount = 0;
        std::array<long long, 2> sizes{};   // the members' widths, their heights
    };

    const SimDialogScreen& s_;
    std::vector<std::pair<std::size_t, std::size_t>> pairs_;
    std::vector<Set> sets_;
    std::vector<WindowBox> work_;
    PlaceMemo& memo_;
    std::vector<WindowBox> fixed_;   // the bars, then the work
    std::vector<Dialog> dialogs_;
    Shares shares_;   // for the ranges now
    bool placeless_ = false;
    Cover best_{};
    std::vector<WindowBox> found_;
    std::vector<WindowBox> boxes_;
    std::vector<WindowBox> placed_;
    std::vector<std::size_t> taken_;   // the order placed so far
    long long branches_ = 0;
    std::vector<std::size_t> order_;
    std::vector<WindowBox> cores_;
    // The dialogs the second bound took last, in their order, with what they could not
    // escape together and how many cores they left.
    struct Stage {
        std::size_t dialog = 0;
        unsigned version = 0;
        Cover least{};
        std::size_t cores = 0;
    };
    std::array<Stage, MaxDialogs> stages_{};
    std::size_t staged_ = 0;
    // Each dialog's ranges as ClearOfBars last narrowed them, and whether a place was left.
    struct ClearRanges {
        Ranges wide{-1, -1, -1, -1};
        Ranges clear{};
        bool left = true;
    };
    std::array<ClearRanges, MaxDialogs> clear_{};
    std::vector<int> xs_, ys_;
    std::vector<WindowBox> weighed_;
    std::vector<long long> across_, down_;
    std::vector<std::pair<std::size_t, long long>> met_;
    std::vector<long long> leastAcross_;
};

} // namespace

WindowBox PlaceSimDialog(SimDialog dialog, int width, int height, const SimDialogScreen& s,
                         std::span<const WindowBox> shown, std::span<const lcd::PanelRect> work)
{
    return LeastCovering(AtItsPlace(dialog, width, height, s), s, shown, WorkOnScreen(s, work));
}

bool KeepSimDialogsClear(std::span<ShownSimDialog> shown, const SimDialogScreen& s,
                         std::span<const lcd::PanelRect> work)
{
    const std::vector<WindowBox> workBoxes = WorkOnScreen(s, work);
    // Those that lie on the screen and cover nothing of the bars, the work and the ones
    // kept before them stay; the others are placed anew, against every dialog that stays
    // and those placed before them.
    const auto onScreen = [&s](const WindowBox& b) {
        return s.area.empty() || (b.x >= s.area.x && b.y >= s.area.y && b.right() <= s.area.right() &&
                                  b.bottom() <= s.area.bottom());
    };
    std::vector<WindowBox> kept;
    std::vector<bool> stays;
    for (const ShownSimDialog& d : shown) {
        stays.push_back(onScreen(d.box) && CoverOf(d.box, s, kept, workBoxes) == Cover{});
        if (stays.back()) kept.push_back(d.box);
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (stays[i]) continue;
        ShownSimDialog& d = shown[i];
        d.box = PlaceSimDialog(d.dialog, d.box.width, d.box.height, s, kept, work);
        kept.push_back(d.box);
    }
    if (CoverOf(shown, s, workBoxes) == Cover{} || s.area.empty()) return true;
    // Something is still covered: each dialog moves alone to where it covers less while
    // one can, and from there the least covering arrangement of them all is searched for;
    // of arrangements that cover equally the first found stays, which is where they are.
    PlaceMemo memo;
    MoveWhileOneCoversLess(shown, s, workBoxes, &memo);
    return ArrangementSearch(shown, s, workBoxes, memo).Search(shown);
}

lcd::PanelRect LadderCoilColumn(const ScreenMetrics& screen, int rowsPerPage)
{
    namespace g = ladder_geometry;
    const int x0 = LadderOriginXFor(screen);
    return {g::CellLeft(x0, g::CoilGridColumn), g::GridTop, g::RightRailX(x0) + 1, g::PageBottom(rowsPerPage)};
}

} // namespace selvan
