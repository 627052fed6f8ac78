#include "ladder/editor/SimDialogPlacement.h"

#include "ladder/editor/LadderGeometry.h"

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <optional>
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
// search comes to the same arrangements from many starts.
using PlaceMemo = std::map<std::vector<int>, WindowBox>;

WindowBox LeastCovering(const WindowBox& box, const SimDialogScreen& s, std::span<const WindowBox> others,
                        std::span<const WindowBox> work, PlaceMemo* memo = nullptr)
{
    std::vector<int> key;
    if (memo) {
        key = {box.x, box.y, box.width, box.height};
        for (const WindowBox& o : others) key.insert(key.end(), {o.x, o.y, o.width, o.height});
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
            const WindowBox there = LeastCovering(shown[i].box, s, others, work, memo);
            if (CoverOf(there, s, others, work) < CoverOf(shown[i].box, s, others, work)) {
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
// their EdgePlaces, which hold a least covering one. A branch is a range of places for
// each dialog's column and row; it is split in two at the middle of the widest range, the
// half that may cover less first, until each range holds one place; a branch is given up
// as soon as the least it can cover is no less than the best found so far. That least is
// the greater of two bounds, each no more than what any arrangement of the branch covers:
// - each dialog's least against each bar, each piece of work and each other dialog over
//   the ranges of both (for one box, what a box over those ranges covers at least);
// - the dialogs taken one after another, those with the fewest places first: each at the
//   place of its ranges where it covers least of the bars, of the part every place of an
//   earlier dialog covers (where its ranges overlap) and of the work, the parts of that
//   covering together what it cannot escape of them all at once.
class ArrangementSearch {
public:
    ArrangementSearch(std::span<const ShownSimDialog> shown, const SimDialogScreen& s, std::span<const WindowBox> work)
        : s_(s), work_(work.begin(), work.end())
    {
        std::vector<WindowBox> fixed(s.bars.begin(), s.bars.end());
        fixed.insert(fixed.end(), work.begin(), work.end());
        for (const ShownSimDialog& d : shown) {
            Dialog dialog;
            dialog.width = d.box.width;
            dialog.height = d.box.height;
            dialog.places[0] = EdgePlaces(d.box.width, s.area.x, s.area.right(), fixed, shown, true);
            dialog.places[1] = EdgePlaces(d.box.height, s.area.y, s.area.bottom(), fixed, shown, false);
            if (dialog.places[0].empty() || dialog.places[1].empty()) placeless_ = true;
            for (int axis = 0; axis < 2; ++axis) dialog.high[axis] = static_cast<int>(dialog.places[axis].size()) - 1;
            dialogs_.push_back(std::move(dialog));
        }
    }

    // Replaces `shown`'s boxes by a least covering arrangement where one covers less than
    // they do.
    void Search(std::span<ShownSimDialog> shown)
    {
        if (placeless_) return;   // a dialog larger than the screen: where it is stays
        best_ = CoverOf(std::span<const ShownSimDialog>(shown.data(), shown.size()), s_, work_);
        // No arrangement covers less than each dialog at its least covering place alone:
        // where they cover that much, nothing is left to search.
        Cover alone{};
        const std::vector<WindowBox> spare[] = {s_.bars, {}, work_};
        for (const ShownSimDialog& d : shown)
            alone = Sum(alone, CoverOf(lcd::LeastCoveringPlace(d.box, spare, s_.area), s_, {}, work_));
        if (!(alone < best_)) return;
        if (const Cover least = Least(); least < best_) Branch(least);
        if (found_.size() == shown.size())
            for (std::size_t i = 0; i < shown.size(); ++i) shown[i].box = found_[i];
    }

private:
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
    };

    // The least that a dialog of the ranges covers of a fixed box.
    static long long LeastOn(const Dialog& d, const WindowBox& b)
    {
        const long long across = LeastShared(d.left() - b.x, d.right() - b.x, d.width, b.width);
        return across ? across * LeastShared(d.top() - b.y, d.bottom() - b.y, d.height, b.height) : 0;
    }

    Cover PairBound() const
    {
        Cover least{};
        for (std::size_t i = 0; i < dialogs_.size(); ++i) {
            const Dialog& d = dialogs_[i];
            for (const WindowBox& b : s_.bars) least[0] += LeastOn(d, b);
            for (const WindowBox& b : work_) least[2] += LeastOn(d, b);
            for (std::size_t j = i + 1; j < dialogs_.size(); ++j) {
                const Dialog& o = dialogs_[j];
                const long long across = LeastShared(d.left() - o.right(), d.right() - o.left(), d.width, o.width);
                if (across)
                    least[1] += across * LeastShared(d.top() - o.bottom(), d.bottom() - o.top(), d.height, o.height);
            }
        }
        return least;
    }

    // Beyond this many places and boxes to weigh, a dialog's places in the second bound
    // are not weighed against each piece of work (many pieces: the panel view).
    static constexpr std::size_t MaxWeighed = 4096;

    Cover CoreBound()
    {
        std::vector<std::size_t>& order = order_;
        order.resize(dialogs_.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(),
                  [this](std::size_t a, std::size_t b) { return dialogs_[a].count() < dialogs_[b].count(); });
        Cover least{};
        cores_.clear();
        for (const std::size_t i : order) {
            const Dialog& d = dialogs_[i];
            xs_.assign({d.left(), d.right()});
            ys_.assign({d.top(), d.bottom()});
            const auto meet = [&](const WindowBox& b) {
                for (const int x : {b.x - d.width, b.x, b.right() - d.width, b.right()})
                    if (x > d.left() && x < d.right()) xs_.push_back(x);
                for (const int y : {b.y - d.height, b.y, b.bottom() - d.height, b.bottom()})
                    if (y > d.top() && y < d.bottom()) ys_.push_back(y);
            };
            for (const WindowBox& b : s_.bars) meet(b);
            for (const WindowBox& b : cores_) meet(b);
            // Where the work has too many pieces to weigh each place against, the places
            // weigh the bars and the cores alone, and the work adds the least each of its
            // pieces takes: a place that covers more of the bars or the cores covers more
            // whatever the work, and one that covers as much takes no less of the work.
            const bool weighWork = (xs_.size() + 4 * work_.size()) * (ys_.size() + 4 * work_.size()) *
                                       (s_.bars.size() + cores_.size() + work_.size() + 1) <=
                                   MaxWeighed;
            if (weighWork)
                for (const WindowBox& b : work_) meet(b);
            // Weighed until a place covers nothing, below which none can go.
            Cover alone{LLONG_MAX, 0, 0};
            for (std::size_t row = 0; row < ys_.size() && alone != Cover{}; ++row)
                for (std::size_t column = 0; column < xs_.size() && alone != Cover{}; ++column) {
                    const WindowBox box{xs_[column], ys_[row], d.width, d.height};
                    const Cover c{lcd::CoveredArea(box, s_.bars), lcd::CoveredArea(box, cores_),
                                  weighWork ? lcd::CoveredArea(box, work_) : 0};
                    alone = std::min(alone, c);
                }
            if (!weighWork)
                for (const WindowBox& b : work_) alone[2] += LeastOn(d, b);
            least = Sum(least, alone);
            if (const WindowBox c = d.core(); !c.empty()) cores_.push_back(c);
        }
        return least;
    }

    // The least the branch can cover.
    Cover Least()
    {
        const Cover pairs = PairBound();
        if (!(pairs < best_)) return pairs;
        return std::max(pairs, CoreBound());
    }

    // Searches the branch, which may cover as little as `least` (less than the best).
    void Branch(const Cover& least)
    {
        if (++branches_ > MaxBranches) return;
        // The range with the most places, split at the middle of its pixels.
        Dialog* split = nullptr;
        int axis = 0;
        for (Dialog& d : dialogs_)
            for (int a = 0; a < 2; ++a)
                if (d.high[a] > d.low[a] && (!split || d.high[a] - d.low[a] > split->high[axis] - split->low[axis])) {
                    split = &d;
                    axis = a;
                }
        if (!split) {   // one arrangement: the least is what it covers
            best_ = least;
            found_.clear();
            for (const Dialog& d : dialogs_) found_.push_back({d.left(), d.top(), d.width, d.height});
            return;
        }
        const std::vector<int>& places = split->places[axis];
        const int low = split->low[axis];
        const int high = split->high[axis];
        const int middle = (places[static_cast<std::size_t>(low)] + places[static_cast<std::size_t>(high)]) / 2;
        int cut = static_cast<int>(std::upper_bound(places.begin() + low, places.begin() + high + 1, middle) -
                                   places.begin()) - 1;
        cut = std::clamp(cut, low, high - 1);
        split->high[axis] = cut;
        const Cover first = Least();
        split->high[axis] = high;
        split->low[axis] = cut + 1;
        const Cover second = Least();
        split->low[axis] = low;
        const auto go = [&](bool upper, const Cover& bound) {
            if (!(bound < best_)) return;
            (upper ? split->low[axis] : split->high[axis]) = upper ? cut + 1 : cut;
            Branch(bound);
            split->low[axis] = low;
            split->high[axis] = high;
        };
        if (second < first) {
            go(true, second);
            go(false, first);
        } else {
            go(false, first);
            go(true, second);
        }
    }

    // A guard that keeps the window from waiting: where the search reaches it, the best
    // found by then stays (a few arrangements of four windows on the smallest screens,
    // and some while the view changes, when all four windows meet the panel's work).
    static constexpr long long MaxBranches = 60'000;

    const SimDialogScreen& s_;
    std::vector<WindowBox> work_;
    std::vector<Dialog> dialogs_;
    bool placeless_ = false;
    Cover best_{};
    std::vector<WindowBox> found_;
    long long branches_ = 0;
    std::vector<std::size_t> order_;
    std::vector<WindowBox> cores_;
    std::vector<int> xs_, ys_;
};

} // namespace

WindowBox PlaceSimDialog(SimDialog dialog, int width, int height, const SimDialogScreen& s,
                         std::span<const WindowBox> shown, std::span<const lcd::PanelRect> work)
{
    return LeastCovering(AtItsPlace(dialog, width, height, s), s, shown, WorkOnScreen(s, work));
}

void KeepSimDialogsClear(std::span<ShownSimDialog> shown, const SimDialogScreen& s,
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
    if (CoverOf(shown, s, workBoxes) == Cover{} || s.area.empty()) return;
    // Something is still covered: each dialog moves alone to where it covers less while
    // one can, and from there the least covering arrangement of them all is searched for;
    // of arrangements that cover equally the first found stays, which is where they are.
    PlaceMemo memo;
    MoveWhileOneCoversLess(shown, s, workBoxes, &memo);
    ArrangementSearch(shown, s, workBoxes).Search(shown);
}

lcd::PanelRect LadderCoilColumn(const ScreenMetrics& screen, int rowsPerPage)
{
    namespace g = ladder_geometry;
    const int x0 = LadderOriginXFor(screen);
    return {g::CellLeft(x0, g::CoilGridColumn), g::GridTop, g::RightRailX(x0) + 1, g::PageBottom(rowsPerPage)};
}

} // namespace selvan
