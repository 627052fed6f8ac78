// Clock switches R1..RF.
#include "ladder/sim/BlockEvaluators.h"
#include "ladder/sim/BlockValues.h"
#include "ladder/sim/SimSettings.h"

namespace selvan {

namespace {

constexpr int LastClockSwitch = BlockRecordsPerKind;
constexpr int Sunday = 7;

// A window from `on` to `off` within one day (or one year, in mode 3), as the tables
// below use it. All comparisons are on plain integers.
struct Window {
    int now;
    int on;
    int off;
    bool in() const { return on <= now && now < off; }
    bool night() const { return now >= on || now < off; }   // runs over midnight
    bool after() const { return now >= on; }
    bool before() const { return now < off; }
};

// Mode 1: the daily window on the days first..last (weekdays 1 Monday .. 7 Sunday).
bool dailyWindow(int day, int first, int last, const Window& w)
{
    if (w.on <= w.off) {
        if (first == last) return w.in();
        if (first < last) return w.in() && first <= day && day <= last;
        return w.in() && (day >= first || day <= last);
    }
    // The window runs over midnight: it starts on a day of the range and ends on the
    // day after.
    if (first == last) return w.night();
    if (first < last) {
        if (first < day && day <= last) return w.night();
        if (day == first && first != 1) return w.after();
        if (day == last + 1) return w.before();
        if (day == first && first == 1 && last <= 6) return w.after();
        if (day == first && first == 1 && last >= Sunday) return w.night();
        return false;
    }
    if (day > first || day <= last) return w.night();
    if (day == first && first != last + 1) return w.after();
    if (day == last + 1 && first != last + 1) return w.before();
    if (day == first && first == last + 1) return w.night();
    return false;
}

// Modes 2 and 3: one interval from `first` at the on time to `last` at the off time.
bool oneInterval(int day, int first, int last, const Window& w)
{
    if (first == last) {
        if (w.on <= w.off) return day == first && w.in();
        return day != first || w.night();
    }
    if (day == first) return w.after();
    if (day == last) return w.before();
    if (first < last) return first < day && day < last;
    return day > first || day < last;
}

// A weekday of a mode-1 or mode-2 record: 0 reads as Sunday.
int recordWeekday(std::uint8_t b)
{
    const int d = bcdByte(b);
    return d == 0 ? Sunday : d;
}

} // namespace

void SimEvalRtc(ScanContext& ctx, const LocalClock& localClock)
{
    const int n = ScanBlockNumber(ctx.tables, Setting::ScanIndexR, LastClockSwitch);
    if (n == 0) return;
    std::uint8_t& state = *ctx.run.state(StateRow::R, n);
    if (blockAt(ctx.run.Blocks.ClockCoilWord, n) == 0) {
        state = 0;
        return;
    }

    // Linked to a relay, its clock (read into SimClock) counts; offline the computer's.
    SimClock& c = ctx.run.Clock;
    if (!ctx.tables.Mode.Linked) CopyLocalTimeIntoSimClock(localClock.Now(), c);

    const ClockView r{ctx.tables.block(BlockKind::R, n)};
    const int weekday = c.Weekday == 0 ? Sunday : c.Weekday;
    const int time = c.Hour * 100 + c.MinuteTens * 10 + c.MinuteUnits;
    const int date = c.Month * 100 + c.Day;
    const int on = r.onTime().lenient();
    const int off = r.offTime().lenient();

    switch (r.mode()) {
    case 1: state = dailyWindow(weekday, recordWeekday(r.first()), recordWeekday(r.last()), Window{time, on, off}); break;
    case 2: state = oneInterval(weekday, recordWeekday(r.first()), recordWeekday(r.last()), Window{time, on, off}); break;
    case 3: state = oneInterval(c.Year, bcdByte(r.first()), bcdByte(r.last()), Window{date, on, off}); break;
    default: break;   // the state stays as it was
    }
}

} // namespace selvan
