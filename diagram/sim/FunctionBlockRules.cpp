// The rules of the timers, counters, clock switches and comparators inside the
// evaluation of a scan.
#include "diagram/model/BlockClasses.h"
#include "diagram/sim/DiagramSimulation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace dorvik {

namespace {

// Out-of-range values are clamped before the cast, because converting them would be undefined
// behaviour, and NaN gives 0. The int maximum rounds up to 2147483648 as a float, so the >=
// already catches the first value that no longer fits.
int TruncValue(float v)
{
    if (std::isnan(v)) return 0;
    if (v >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

int YearNumber(const std::string& text)
{
    // The 0 stays when the text is empty, does not begin with a number or overflows an int.
    // Trailing text is ignored, so "2025x" gives 2025.
    int n = 0;
    std::from_chars(text.data(), text.data() + text.size(), n);
    return n;
}

bool Rising(int prev, int now) { return prev == 0 && now != 0; }
bool Falling(int prev, int now) { return prev != 0 && now == 0; }

} // namespace

ClockReading DiagramSimulation::ClockFor(int mode) const
{
    // The daily window (mode 0) always reads the PC's clock; the weekly and date windows
    // read the relay's while the link is up, else the PC's.
    if (mode != 0 && modes_->connected && m_pRelayClock) return *m_pRelayClock;
    return clock_.Now();
}

// Works from the ticks and flags in the block's run-time entry. The ticks are never advanced here,
// only set back to 0, and the counting flags tell whether a stage is running. With time base 0 and
// P1 = 2.0, 25 ticks read as 2.5 and are shown as 2.0.
int DiagramSimulation::EvaluateTimer(int b, CTimer& t)
{
    BlockRunState& run = RunAt(b);
    const InputRead in1 = Input(b, 1, 0);
    const bool second = t.m_nMode == 1 || t.m_nMode == 2 || t.m_nMode == 3 || t.m_nMode == 5;
    InputRead in2 = second ? Input(b, 2, 0) : InputRead{};
    // in1 and in2 hold copies of the previous states, so storing the new ones here does not
    // disturb the edge tests below.
    if (in1.pin) in1.pin->m_nInput = in1.value;
    if (second && in2.pin) in2.pin->m_nInput = in2.value;
    const int i1 = in1.value, i2 = second ? in2.value : 0;
    const int p1 = in1.connected ? in1.prev : 0, p2 = second && in2.connected ? in2.prev : 0;

    const float P1 = run.m_fRunPreset1;
    // The elapsed time is taken once, before a mode touches the ticks; a branch that zeroes them
    // still decides this scan by the old time.
    const float el1 = TimerTicksToValue(run.m_nTicks1, t.m_nTimeBase1);
    run.m_fCurrent1 = el1 > P1 ? P1 : el1;
    const auto finish = [&run, P1] {
        run.m_bCounting1 = 0;
        run.m_fCurrent1 = P1;
        return 1;
    };
    const auto clear = [&run] {
        run.m_bCounting1 = 0;
        run.m_nTicks1 = 0;
        run.m_fCurrent1 = 0.0f;
        return 0;
    };

    switch (t.m_nMode) {
    // Input 1 must stay on for P1, and a scan that finds it off throws the time away. With P1 =
    // 2.0, 16 ticks return 0 and keep counting; 20 ticks return 1 and stop.
    case 0:
        run.m_bCounting1 = i1 && el1 < P1 ? 1 : 0;
        if (i1) return el1 >= P1 ? finish() : 0;
        run.m_bCounting1 = 0;
        run.m_nTicks1 = 0;
        return 0;
    // Input 1 only gates the counting, so its on-times add up over several pulses. Input 2 zeroes
    // the ticks and holds the output at 0.
    case 1:
        if (i2) {
            run.m_bCounting1 = 0;
            run.m_nTicks1 = 0;
        } else {
            run.m_bCounting1 = i1 ? 1 : 0;
        }
        return el1 >= P1 && i1 && !i2 ? finish() : 0;
    case 2:
    case 3: {
        // Either input coming on ends a running count; input 1 going off while input 2 is off
        // starts one. Mode 2 is on during input 1 and the count after it, mode 3 only during the
        // count. With P1 = 3.0, 29 ticks give 1, and 30 clear the timer and give 0.
        if (Rising(p1, i1) || Rising(p2, i2)) {
            run.m_nTicks1 = 0;
            run.m_bCounting1 = 0;
        }
        if (Falling(p1, i1) && !i2) run.m_bCounting1 = 1;
        if (t.m_nMode == 2 && i1) return i2 ? 0 : 1;
        return run.m_bCounting1 && el1 < P1 ? 1 : clear();
    }
    case 4: {
        if (Rising(p1, i1)) {
            run.m_bCounting1 = 1;
            run.m_nPrevValue = 1;
        } else if (Falling(p1, i1)) {
            run.m_bCounting1 = 0;
            run.m_nTicks1 = 0;
            run.m_nPrevValue = 0;
        }
        // The output is flipped against m_nPrevValue when P1 is reached, and the ticks restart for
        // the next half. The flipped value is only returned, so it lasts beyond this scan only if
        // m_nPrevValue has taken it over by the next one.
        int result = run.m_nPrevValue;
        if (i1 && el1 >= P1) {
            result = !run.m_nPrevValue;
            run.m_nTicks1 = 0;
            run.m_fCurrent1 = P1;
        }
        return result;
    }
    case 5: {
        if (i2) {
            run.m_bCounting1 = 0;
            run.m_nTicks1 = 0;
            return 0;
        }
        // Input 1 only starts the flashing, which then runs on without it until input 2 comes on.
        // Without the flag test, m_nPrevValue would be set to 1 in each scan with input 1 on, and
        // the off half would be lost.
        if (i1 && !run.m_bCounting1) {
            run.m_bCounting1 = 1;
            run.m_nPrevValue = 1;
        }
        int result = run.m_nPrevValue;
        if (run.m_bCounting1 && el1 >= P1) {
            result = !run.m_nPrevValue;
            run.m_nTicks1 = 0;
            run.m_fCurrent1 = P1;
        }
        return result;
    }
    case 6: {
        const float P2 = run.m_fRunPreset2;
        const float el2 = TimerTicksToValue(run.m_nTicks2, t.m_nTimeBase2);
        run.m_fCurrent2 = std::min(el2, P2);
        if (Falling(p1, i1)) {
            run.m_nTicks1 = run.m_nTicks2 = 0;
            run.m_bCounting1 = run.m_bCounting2 = 0;
            return 0;
        }
        if (!i1) return 0;
        if (Rising(p1, i1)) {
            run.m_bCounting1 = 1;
            run.m_bCounting2 = 0;
        }
        int result = run.m_nPrevValue;
        // For the comparison, a preset of at least 0.01 but below 0.4 counts as 0.5. With P1 = 0
        // the on stage ends in the scan that starts it and result is 0, so the output does not
        // come on.
        float on = P1, off = P2;
        if (P1 < 0.01f) result = 0;
        else if (on < 0.4f) on = 0.5f;
        if (P2 > 0.01f && off < 0.4f) off = 0.5f;
        // The two stages take turns, one counting flag at a time. The scan that ends a stage
        // zeroes the ticks of the next and still returns result; the new stage's own value comes a
        // scan later.
        if (run.m_bCounting1) {
            if (el1 < on) return 1;
            run.m_nTicks2 = 0;
            run.m_bCounting1 = 0;
            run.m_bCounting2 = 1;
            run.m_fCurrent1 = run.m_fRunPreset1;
            return result;
        }
        if (run.m_bCounting2) {
            if (el2 < off) return 0;
            run.m_nTicks1 = run.m_nTicks2 = 0;
            run.m_bCounting1 = 1;
            run.m_bCounting2 = 0;
            run.m_fCurrent2 = run.m_fRunPreset2;
            return result;
        }
        return result;
    }
    default: return 0;
    }
}

int DiagramSimulation::EvaluateCounter(int b, CCounter& k)
{
    BlockRunState& run = RunAt(b);
    const InputRead in1 = Input(b, 1, 0);
    const InputRead in2 = Input(b, 2, 0);
    if (in1.pin) in1.pin->m_nInput = in1.value;
    if (in2.pin) in2.pin->m_nInput = in2.value;
    const int i1 = in1.value, i2 = in2.value;
    const int p1 = in1.connected ? in1.prev : 0;
    const int P = run.m_nRunPreset;
    int c = run.m_nCount;
    const bool retain = diagram_.m_settings.m_bRetainCounters == 1;

    if (k.m_nMode == 6) {
        if (Input(b, 3, 0).value || !i2) {
            run.m_nCount = 0;
            return 0;
        }
        // Input 1 is a rate here, and a scan stands for 0.4 s of it. With i1 = 1000 and P = 900
        // the count goes 400, 800, then is held at 900 with the output on until input 2 goes off
        // or input 3 comes on.
        const int step = std::max(1, TruncValue(static_cast<float>(i1) * 0.4f));
        run.m_nCount += step;
        if (c + step >= P) {
            run.m_nCount = P;
            return 1;
        }
        return 0;
    }
    if (k.m_nMode == 7) {
        // The gate's previous state is read from its record even without a link.
        const int p2 = in2.pin ? in2.pin->m_nPrevInput : 0;
        if (!i2) {
            if (p2 != 0) {
                timers_.KillTimer(TimerGate);
                m_bGateRunning = false;
            }
            run.m_fCurFixedTime = 0.0f;
            run.m_nCount = 0;
            return 0;
        }
        // The timer is started only in the scan that opens the gate: one restarted in each 400 ms
        // scan would never get through its 500 ms.
        if (p2 == 0) {
            timers_.SetTimer(TimerGate, GatePeriodMs);
            m_bGateRunning = true;
        }
        const float T = run.m_fRunFixedTime, t = run.m_fCurFixedTime, f = static_cast<float>(i1);
        // Until the gate time t reaches T, the count shows the part collected so far and the last
        // result stands.
        run.m_nCount = TruncValue(t * f);
        int result = run.m_nPrevValue;
        if (t < T) return result;
        const float N = T * f;
        const int L = run.m_nRunLower, U = run.m_nRunUpper;
        // Between L and U the last result is kept. With L = 100 and U = 150, N = 150 switches on,
        // 120 leaves it on and 99 switches off. When U is not above L, L alone decides: up to L is
        // off, above it is on.
        if (U <= L && static_cast<float>(L) >= N) {
            result = 0;
        } else if (result == 0) {
            result = N >= static_cast<float>(U) ? 1 : 0;
        } else {
            result = N < static_cast<float>(L) ? 0 : 1;
        }
        run.m_fCurFixedTime = 0.0f;
        run.m_nCount = TruncValue(N);
        return result;
    }
    if (k.m_nMode < 0 || k.m_nMode > 5) return 0;
    const bool upDownKind = k.m_nMode <= 3; // modes 0..3 count down from the preset
    // The first scan loads the starting count: the preset when modes 0 to 3 begin counting down,
    // else 0. Retained counters keep their count in modes 2, 3 and 5, but input 2 still loads the
    // preset in modes 2 and 3.
    if (run.m_bFirstScan) {
        run.m_bFirstScan = 0;
        if (!upDownKind) {
            if (!(retain && k.m_nMode == 5)) run.m_nCount = 0;
        } else if (i2) {
            run.m_nCount = P;
            c = P;
        } else if (!(retain && (k.m_nMode == 2 || k.m_nMode == 3))) {
            run.m_nCount = 0;
        }
    }
    if (Input(b, 3, 0).value) {
        run.m_nCount = upDownKind && i2 ? P : 0;
        return 0;
    }
    // One rising edge counts one step, down while input 2 is on and never below 0. Upwards, modes
    // 0 and 2 stop at the preset and the others at 9999.
    if (Rising(p1, i1)) {
        if (i2) {
            if (c > 0) run.m_nCount -= 1;
        } else if (k.m_nMode == 0 || k.m_nMode == 2) {
            if (c >= P) return 1;
            run.m_nCount += 1;
        } else if (c < 9999) {
            run.m_nCount += 1;
        }
    }
    // c is the count before this scan's pulse, so the output follows a scan later. With P = 3, the
    // pulse that makes 3 still returns 0 and the next scan returns 1.
    if (!i2 || !upDownKind) return c >= P ? 1 : 0;
    return c == 0 ? 1 : 0;
}

int DiagramSimulation::EvaluateClockSwitch(int b, CRTC& r)
{
    const BlockRunState& run = RunAt(b);
    if (Input(b, 1, 0).value == 0) return 0;
    const ClockReading now = ClockFor(r.m_nMode);
    const int D1 = run.m_nWorkDayFrom, D2 = run.m_nWorkDayTo;
    switch (r.m_nMode) {
    case 0: {
        const int W = now.weekday, C = now.hour * 60 + now.minute;
        const int T1 = run.m_nWorkOnHour * 60 + run.m_nWorkOnMinute, T2 = run.m_nWorkOffHour * 60 + run.m_nWorkOffMinute;
        // A window within one day, its end minute excluded: 08:00 to 17:00 is 480 <= C < 1020.
        // Days may wrap over the week's end, so D1 = 5 and D2 = 1 mean 5, 6, 0 and 1; equal days
        // mean every day.
        if (T1 < T2) {
            if (C < T1 || C >= T2) return 0;
            if (D1 < D2) return D1 <= W && W <= D2 ? 1 : 0;
            if (D1 == D2) return 1;
            return W >= D1 || W <= D2 ? 1 : 0;
        }
        if (T1 == T2) return 0;
        // The window runs past midnight, so each day from D1 to D2 owns the following morning. For
        // days 1 to 5 from 22:00 to 06:00, day 1 at 05:00 is off and day 6 at 05:00 is on.
        if (D1 < D2) {
            if (W == D1) return C >= T1 ? 1 : 0;
            if (W > D1 && W <= D2) return C >= T1 || C < T2 ? 1 : 0;
            if (W == (D2 + 1) % 7) return C < T2 ? 1 : 0;
            return 0;
        }
        return C >= T1 || C < T2 ? 1 : 0;
    }
    case 1: {
        const int C = (now.weekday * 24 + now.hour) * 60 + now.minute;
        const int T1 = (D1 * 24 + run.m_nWorkOnHour) * 60 + run.m_nWorkOnMinute;
        const int T2 = (D2 * 24 + run.m_nWorkOffHour) * 60 + run.m_nWorkOffMinute;
        // Unlike mode 0, this is one unbroken span counted in minutes of the week. Day 1 08:00 to
        // day 3 17:00 is 1920 to 5340, so day 2 at 03:00, minute 3060, is on.
        if (D1 < D2) return T1 <= C && C < T2 ? 1 : 0;
        if (D1 > D2) return C >= T1 || C < T2 ? 1 : 0;
        const int t1 = run.m_nWorkOnHour * 60 + run.m_nWorkOnMinute, t2 = run.m_nWorkOffHour * 60 + run.m_nWorkOffMinute;
        const int c = now.hour * 60 + now.minute;
        // On a single day, an on time later than the off time means the whole week except the gap
        // from t2 to t1 on that day.
        if (t1 > t2) return now.weekday != D1 || c < t2 || c >= t1 ? 1 : 0;
        return now.weekday == D1 && t1 <= c && c < t2 ? 1 : 0;
    }
    case 2: {
        // Dates become numbers that sort like the calendar: 1 March 2025 is 20250301. The off date
        // itself is already outside the window.
        const int X1 = YearNumber(run.m_strWorkOnYear) * 10000 + run.m_nWorkOnMonth * 100 + run.m_nWorkOnDay;
        const int X2 = YearNumber(run.m_strWorkOffYear) * 10000 + run.m_nWorkOffMonth * 100 + run.m_nWorkOffDay;
        const int C = now.year * 10000 + now.month * 100 + now.day;
        if (X1 < X2) return X1 <= C && C < X2 ? 1 : 0;
        if (X1 == X2) return 0;
        return C >= X1 || C < X2 ? 1 : 0;
    }
    default: return 0;
    }
}

float DiagramSimulation::ComparatorInput(int b, int number)
{
    const InputRead in = Input(b, number, 0);
    // This return must come before the lookup below: a pin without a driver has -1 in pinDriver,
    // which must not reach At.
    if (!in.connected) return 0.0f;
    const int p = index_.inputs[static_cast<std::size_t>(b)][static_cast<std::size_t>(number)];
    const int driver = index_.pinDriver[static_cast<std::size_t>(p)];
    const std::string& label = diagram_.m_blockList.At(driver)->m_strLabel;
    if (!label.empty() && label.front() == 'A') return GetSourceValueAt(driver);
    // Sources whose label does not begin with A deliver whole numbers, read here as hundredths:
    // 250 becomes 2.50.
    return static_cast<float>(ValueInputAt(b, number, 4)) * 0.01f;
}

int DiagramSimulation::EvaluateComparator(int b, CComparator& c)
{
    BlockRunState& run = RunAt(b);
    const int enable = Input(b, 1, 0).value;
    const float ax = ComparatorInput(b, 2);
    const float ay = c.m_nMode <= 2 ? ComparatorInput(b, 3) : 0.0f;
    // Both operands are stored before the enable test, so they stay current while the comparator
    // is switched off.
    run.m_fCurrent1 = ax;
    run.m_fCurrent2 = ay;
    if (enable == 0) return 0;
    const float R = run.m_fRunReference;
    // The tolerance keeps float rounding from deciding at the limits. In mode 0 with ay = 5.0 and
    // R = 0.5, ax is accepted from 4.5 to 5.5, both included.
    constexpr float tol = 0.00001f;
    switch (c.m_nMode) {
    case 0: return ay - R - tol <= ax && ax <= ay + R + tol ? 1 : 0;
    case 1: return ax <= ay + tol ? 1 : 0;
    case 2: return ax >= ay - tol ? 1 : 0;
    case 3: return ax <= R + tol ? 1 : 0;
    case 4: return ax >= R - tol ? 1 : 0;
    default: return 0;
    }
}

} // namespace dorvik
