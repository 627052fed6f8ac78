// Replies that come late, through Dorvik's main window on the virtual relay: for each kind
// of exchange Dorvik makes (the state polls, the value and preset reads, the online poll's
// clock read, the PWM reads, Read from Relay and Write to Relay, and a command of the
// user's started during a poll), the relay answers that command late (the others at once,
// but behind its late replies: the relay answers in order), or every command late, by a
// delay sampled from 0.6 to 3.5 s (the link's own test covers every step of 0.1 s). Each
// request takes only its own answer: what the window shows is the relay's (states, values,
// the clock), a transfer ends with exactly the relay's program and writes nothing again
// after it went on, each failure is said at most once and nothing wrong is said, and the
// window is never held beyond its exchanges' tries.
#include "RealisticDiagramOnRelay.h"

#include "diagram/app/MainWindow.h"
#include "diagram/app/PanelController.h"
#include "diagram/app/MonitorCommands.h"
#include "diagram/app/RelayCommands.h"
#include "diagram/app/SimulationController.h"
#include "diagram/link/CComPortDlg.h"
#include "diagram/link/DeviceDialogs.h"
#include "diagram/link/LinkTexts.h"
#include "diagram/link/Monitoring.h"
#include "diagram/link/tests/TransferSamples.h"
#include "diagram/model/BlockClasses.h"
#include "diagram/model/Commands.h"
#include "diagram/model/StringIds.h"
#include "diagram/view/DiagramWindow.h"
#include "relaylink/SerialPortPaths.h"
#include "tests/support/DorvikRelay.h"
#include "tests/support/RunQueueWait.h"
#include "tests/support/VirtualRelay.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace dorvik;
using namespace dorvik::transfertest;
using relaytest::RelayDevice;
using relaytest::RelayFault;

namespace {

// The kinds of exchange Dorvik makes.
enum class Kind {
    Monitoring,     // monitoring: the state polls, value, preset and PWM reads
    OnlineClock,    // the online poll's clock read, not monitoring
    Read,           // Relay > Read
    Write,          // Relay > Write
    StopInPoll,     // Relay > Stop chosen while a state read waits on the relay
    ForceInPoll,    // a marker switched on the I/O panel (forced on the relay) likewise
    ClockInPoll,    // the relay's clock dialog (its read, then OK) while the online poll reads the clock
    PanelSetInPoll, // the panel view's SET while the online poll reads the clock
};

struct LateRow {
    const char* name;
    Kind kind;
    const char* letters;   // the command late ("" every command)
    int tenths;            // the delay in tenths of a second
};

void PrintTo(const LateRow& r, std::ostream* os) { *os << r.name; }

// A delay more than a read's three tries of 600 ms: no try of the request gets its reply.
bool beyondTries(int tenths) { return tenths > 18; }

// The state rows of the items and their lengths, and the relay's pattern for each in
// generation `gen`: items that share a reply length differ, and so do the generations.
const std::map<char, int> StateRows = {{'X', RowX}, {'Y', RowY}, {'Q', RowQ}, {'I', RowI}, {'P', RowP},
                                       {'M', RowM}, {'N', RowN}, {'H', RowH}, {'L', RowL}, {'S', RowS}};

std::string statePattern(char kind, int gen)
{
    const int n = relaylink::stateReadItemCount(kind);
    std::string s(static_cast<std::size_t>(n), '0');
    const int k = static_cast<int>(std::string_view("IXYQLSMNHP").find(kind));
    for (int i = 0; i < n; ++i)
        if ((i * (k + 3) + k + 5 * gen) % 4 < 2) s[static_cast<std::size_t>(i)] = '1';
    if (kind == 'P') s = gen == 0 ? "0" : "1";
    return s;
}

int timerValue(int number, int gen) { return 100 * number + 37 * gen + 3; }
int counterValue(int number, int gen) { return 1000 * number + 211 * gen + 7; }

// The main window, connected to the virtual relay, which holds the diagram.
class RelayHoldingTheDiagram : public RealisticDiagramOnRelay {
protected:
    relaytest::RelayState program;   // the relay after a clean write
    // Watched while the row runs.
    QTimer watch;
    // The longest the event loop went without running, less what the window's thread
    // waited for a processor meanwhile (the machine's load, not the window's doing).
    qint64 longestHold = 0;
    relaytest::OwnTime sinceTick;
    std::vector<std::string> wrongShown;
    int gen = 0;

    void PrepareRelay() override { setGeneration(0); }
    void SetUp() override
    {
        RealisticDiagramOnRelay::SetUp();
        if (HasFatalFailure()) return;
        DiagramWindow& c = child();
        // The relay holds the diagram, written with no fault.
        runTransfer(cmd::DeviceWrite);
        ASSERT_EQ(texts(), (std::vector<int>{StrConfirmWrite}));
        program = relay.state();
        ASSERT_FALSE(program.blocks.empty());
        c.Document().m_bModified = false;
        // The relay's program is open to the reads of monitoring (its password given).
        relay.with([](RelayDevice& d) { d.state.unlocked = true; });
        app->frame()->relay().monitorOf(c).Monitor().uploadAvailable = false;
        setGeneration(0);
        messages.shown.clear();
        relay.clearRecording();
        sinceTick.start();
        QObject::connect(&watch, &QTimer::timeout, [this] {
            longestHold = std::max(longestHold, sinceTick.restart());
            checkShown();
        });
    }
    void TearDown() override
    {
        watch.stop();
        ShellFixture::TearDown();
    }
    DiagramMonitor& monitor() { return app->frame()->relay().monitorOf(child()).Monitor(); }
    // Starts watching the window: how long it is held, and what it shows.
    void startWatching()
    {
        longestHold = 0;
        sinceTick.start();
        watch.start(10);
    }
    // The relay's states, current values and clock of generation `g`.
    void setGeneration(int g)
    {
        gen = g;
        relay.with([g](RelayDevice& d) {
            for (const auto& [kind, row] : StateRows) d.state.states[kind] = statePattern(kind, g);
            for (int n = 1; n <= 15; ++n) {
                d.state.timerValues[static_cast<std::size_t>(n - 1)] = timerValue(n, g);
                d.state.counterValues[static_cast<std::size_t>(n - 1)] = counterValue(n, g);
            }
            d.state.clock.hour = 8 + g;
            d.state.clock.minute = 10 + 7 * g;
        });
    }
    // What the window shows is the relay's, of one generation or the other (or nothing
    // read yet).
    void checkShown()
    {
        const auto& rows = monitor().Rows();
        for (const auto& [kind, row] : StateRows) {
            const std::string& shown = rows[static_cast<std::size_t>(row)];
            if (shown.empty() || shown == statePattern(kind, 0) || shown == statePattern(kind, 1)) continue;
            wrongShown.push_back(std::string("row ") + kind + " shows " + shown);
        }
        DiagramRunState& run = child().View().RunState();
        for (CItemBase& b : child().Document().m_diagram.m_blockList) {
            if (auto* t = BlockAs<CTimer>(&b); t && t->m_nTimerNo1 >= 1 && t->m_nTimerNo1 <= 15) {
                const float f = t->m_nTimeBase1 == 0 ? 0.01f : t->m_nTimeBase1 == 1 ? 0.1f : 1.0f;
                const float v = run.Of(b).m_fCurrent1;
                bool ok = v == 0.0f;
                for (int g : {0, 1}) ok = ok || std::fabs(v - static_cast<float>(timerValue(t->m_nTimerNo1, g)) * f) < 1e-3f;
                if (!ok) wrongShown.push_back(b.m_strLabel + " shows the current value " + std::to_string(v));
            }
            if (auto* c = BlockAs<CCounter>(&b); c && c->m_nCounterNo >= 1 && c->m_nCounterNo <= 15) {
                const int v = run.Of(b).m_nCount;
                if (v != 0 && v != counterValue(c->m_nCounterNo, 0) && v != counterValue(c->m_nCounterNo, 1))
                    wrongShown.push_back(b.m_strLabel + " shows the count " + std::to_string(v));
            }
        }
        if (monitor().HasRelayClock()) {
            const ClockReading& c = monitor().RelayClock();
            if (!((c.hour == 8 && c.minute == 10) || (c.hour == 9 && c.minute == 17)))
                wrongShown.push_back("the clock shows " + std::to_string(c.hour) + ":" + std::to_string(c.minute));
        }
    }
    bool statesShown(int g)
    {
        const auto& rows = monitor().Rows();
        for (const auto& [kind, row] : StateRows)
            if (rows[static_cast<std::size_t>(row)] != statePattern(kind, g)) return false;
        return true;
    }
    bool clockShown(int g)
    {
        const ClockReading& c = monitor().RelayClock();
        return monitor().HasRelayClock() && c.hour == 8 + g && c.minute == 10 + 7 * g;
    }
    bool valuesShown(int g)
    {
        DiagramRunState& run = child().View().RunState();
        for (CItemBase& b : child().Document().m_diagram.m_blockList)
            if (auto* c = BlockAs<CCounter>(&b); c && c->m_nCounterNo >= 1 && c->m_nCounterNo <= 15)
                if (run.Of(b).m_nCount != counterValue(c->m_nCounterNo, g)) return false;
        return true;
    }
    void late(const LateRow& r, int times)
    {
        relay.with([&](RelayDevice& d) {
            d.clearFaults();
            d.injectFault(r.letters, RelayFault::late(relaylink::Millis{100 * r.tenths}, times));
        });
    }
    // Each text said at most once, and only those allowed.
    void expectSaidAtMostOnce(const std::set<int>& allowed)
    {
        for (const auto& m : messages.shown) {
            std::printf("[ said ] %d", m.textId);
            for (int t : m.appendedTextIds) std::printf(" +%d", t);
            std::printf("\n");
        }
        std::map<int, int> said;
        for (int t : texts()) ++said[t];
        for (const auto& [t, n] : said) {
            EXPECT_EQ(n, 1) << "text " << t << " said " << n << " times";
            EXPECT_TRUE(allowed.count(t)) << "text " << t << " said";
        }
    }
    // The frames of `commands` that the relay received, a request's tries taken as one:
    // none of them comes again after another frame went out.
    void expectNothingSentAgain(const std::set<std::string>& commands)
    {
        std::vector<relaylink::Bytes> requests;
        for (const relaylink::Bytes& f : relay.receivedFrames()) {
            if (f.size() < 7 || !commands.count(std::string{static_cast<char>(f[5]), static_cast<char>(f[6])})) continue;
            if (!requests.empty() && requests.back() == f) continue;   // another try of it
            requests.push_back(f);
        }
        std::set<relaylink::Bytes> seen;
        for (const relaylink::Bytes& f : requests)
            EXPECT_TRUE(seen.insert(f).second) << "sent again: " << std::string(f.begin() + 5, f.end() - 3);
    }
    long countSent(const std::string& command)
    {
        const std::vector<std::string> c = relay.receivedCommands();
        return std::count(c.begin(), c.end(), command);
    }
    // Waits, the event loop running, until a frame of `letters` went to the relay.
    bool untilSent(const std::string& letters, int ms) { return untilRelayGets(relay, letters, ms); }

    void monitoringRow(const LateRow& r);
    void onlineClockRow(const LateRow& r);
    void readRow(const LateRow& r);
    void writeRow(const LateRow& r);
    void stopRow(const LateRow& r);
    void forceRow(const LateRow& r);
    void clockDialogRow(const LateRow& r);
    void panelSetRow(const LateRow& r);
};

class LateRepliesWindow : public RelayHoldingTheDiagram, public ::testing::WithParamInterface<LateRow> {};

// Which reads a row's late command hits.
struct Hits {
    bool states, values, presets;
};
Hits hitsOf(const std::string& letters)
{
    if (letters.empty()) return {true, true, true};
    return {letters.starts_with("CR") || letters == "MR", letters.starts_with("BR"), letters == "DR"};
}

void RelayHoldingTheDiagram::monitoringRow(const LateRow& r)
{
    const Hits hits = hitsOf(r.letters);
    messages.answers = {platform::MessageAnswer::No};
    trigger(cmd::DeviceMonitor);
    ASSERT_TRUE(child().Modes().monitoring);
    late(r, -1);
    startWatching();
    QTest::qWait(1500);
    setGeneration(1);
    QElapsedTimer clock;
    clock.start();
    // Every read follows the relay's once the relay has shown how late it answers (the
    // reads then wait that long; a reply within a read's tries answers it at once): the
    // states and the values shown follow, and the presets are read. A kind of read that
    // failed before then is said, once; nothing ends monitoring or the link, and no read
    // takes another's reply (a state or preset taken so is said as one that does not fit).
    // (A poll reads a dozen kinds of state one after the other: with the states' replies
    // 3.1 s late, a whole poll takes some 40 s; with every reply that late, the values and
    // presets read between them take minutes more, so there it is enough that nothing
    // wrong is shown and monitoring goes on.)
    const bool everyReplyBeyondTries = std::string(r.letters).empty() && beyondTries(r.tenths);
    if (everyReplyBeyondTries) QTest::qWait(20000);
    else EXPECT_TRUE(QTest::qWaitFor([&] { return statesShown(1); }, 60000)) << "the states shown do not follow";
    if (hits.values && !everyReplyBeyondTries) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return valuesShown(1); }, 60000)) << "the values shown do not follow";
    }
    if (hits.presets && !everyReplyBeyondTries) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return countSent("DR") >= 4; }, 25000)) << "no presets read";
    }
    QTest::qWait(1500);   // nothing said again
    std::printf("[ figure ] %s: followed after %lld ms\n", r.name, static_cast<long long>(clock.elapsed()));
    watch.stop();
    EXPECT_TRUE(child().Modes().monitoring);
    EXPECT_TRUE(child().Modes().connected);
    EXPECT_TRUE(wrongShown.empty()) << wrongShown.front();
    EXPECT_LT(longestHold, 500) << "the window was held";
    const std::set<int> allowed{StrMonitorNoAnswer, StrValueReadsFailFirst + 1, StrPresetReadsFailFirst + 1};
    expectSaidAtMostOnce(allowed);
}

void RelayHoldingTheDiagram::onlineClockRow(const LateRow& r)
{
    late(r, -1);
    startWatching();
    QTest::qWait(2000);
    setGeneration(1);
    if (!beyondTries(r.tenths)) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return clockShown(1); }, 15000)) << "the clock shown does not follow";
    } else {
        QTest::qWait(3000);
    }
    watch.stop();
    EXPECT_TRUE(child().Modes().connected);
    EXPECT_TRUE(wrongShown.empty()) << wrongShown.front();
    EXPECT_LT(longestHold, 500) << "the window was held";
    expectSaidAtMostOnce({});
}

void RelayHoldingTheDiagram::readRow(const LateRow& r)
{
    // The first frames of the command late: the read's first requests of it.
    late(r, 6);
    runTransfer(cmd::DeviceRead);
    EXPECT_EQ(ProgramText(child().Document()), written);
    if (!beyondTries(r.tenths)) {
        EXPECT_EQ(texts(), std::vector<int>{});
    } else {
        EXPECT_EQ(texts().size(), 1u) << "the failure said once";
    }
    expectSaidAtMostOnce({StrNoAnswer, StrRequestUnanswered});
    expectNothingSentAgain({"DR", "OR", "UR", "AR"});
    EXPECT_TRUE(child().Modes().connected || !texts().empty());
}

void RelayHoldingTheDiagram::writeRow(const LateRow& r)
{
    late(r, 6);
    runTransfer(cmd::DeviceWrite);
    const relaytest::RelayState s = relay.state();
    if (!beyondTries(r.tenths)) {
        EXPECT_EQ(texts(), (std::vector<int>{StrConfirmWrite}));
        EXPECT_EQ(s.blocks, program.blocks);
        EXPECT_EQ(s.items, program.items);
        EXPECT_EQ(s.glyphs, program.glyphs);
        EXPECT_EQ(s.analogScaling, program.analogScaling);
        EXPECT_EQ(s.password, program.password);
    } else {
        // The failure said once (the write may fail before it asks to go on).
        const std::vector<int> t = texts();
        EXPECT_EQ(std::count_if(t.begin(), t.end(), [](int id) { return id != StrConfirmWrite; }), 1);
    }
    std::set<int> allowed = {StrConfirmWrite};
    if (beyondTries(r.tenths))
        for (int t : texts()) allowed.insert(t);   // one box, checked by its count above
    expectSaidAtMostOnce(allowed);
    expectNothingSentAgain({"DW", "OW", "UW", "AW", "IW", "CL"});
}

void RelayHoldingTheDiagram::stopRow(const LateRow& r)
{
    messages.answers = {platform::MessageAnswer::No};
    trigger(cmd::DeviceMonitor);
    ASSERT_TRUE(child().Modes().monitoring);
    late(r, -1);
    // Every command late: the poll's first read, the model's, waits.
    ASSERT_TRUE(untilSent(*r.letters ? "CR" : "MR", 10000));
    relaytest::OwnTime held;   // the window's own time: a busy machine's run-queue waits left out
    trigger(cmd::DeviceStop);
    const qint64 took = held.elapsed();
    std::printf("[ figure ] %s: Stop held the window %lld ms\n", r.name, static_cast<long long>(took));
    const bool stopAnswered = std::string(r.letters) == "CR" || !beyondTries(r.tenths);
    // Its three tries, and when they go unanswered the relay check's.
    EXPECT_LE(took, stopAnswered ? 1800 + 500 : 3600 + 900);
    if (stopAnswered) {
        EXPECT_FALSE(child().Modes().monitoring);
        EXPECT_FALSE(relay.state().running);
        EXPECT_EQ(texts(), std::vector<int>{});
    } else {
        // Its tries go unanswered; the relay check, whose tries wait once the Stop's late
        // reply has shown how late the relay answers, finds the relay there: the link
        // stands, and the one box says the relay may have stopped.
        EXPECT_EQ(texts(), std::vector<int>{StrMaybeStopped});
        EXPECT_TRUE(child().Modes().connected);
    }
    expectSaidAtMostOnce({StrMaybeStopped});
}

void RelayHoldingTheDiagram::forceRow(const LateRow& r)
{
    messages.answers = {platform::MessageAnswer::No};
    trigger(cmd::DeviceMonitor);
    ASSERT_TRUE(child().Modes().monitoring);
    SimulationController* sim = SimulationController::Find(child());
    ASSERT_TRUE(sim && sim->IoPanel());
    ASSERT_EQ(relay.state().states.at('M')[0], '0');
    late(r, -1);
    ASSERT_TRUE(untilSent(*r.letters ? "CR" : "MR", 10000));
    relaytest::OwnTime held;   // the window's own time: a busy machine's run-queue waits left out
    QTest::mouseClick(sim->IoPanel()->MarkerButton(1), Qt::LeftButton);
    const qint64 took = held.elapsed();
    std::printf("[ figure ] %s: the forced marker held the window %lld ms\n", r.name, static_cast<long long>(took));
    const bool answered = std::string(r.letters) == "CR" || !beyondTries(r.tenths);
    EXPECT_LE(took, answered ? 1800 + 500 : 3600 + 900);
    if (answered) {
        EXPECT_EQ(relay.state().states.at('M')[0], '1');
        EXPECT_TRUE(child().Modes().monitoring);
        EXPECT_EQ(texts(), std::vector<int>{});
    } else {
        // As the Stop's: the link stands, and the box says the marker may have been set.
        EXPECT_EQ(texts(), std::vector<int>{StrMaybeChanged});
        EXPECT_TRUE(child().Modes().connected);
    }
    expectSaidAtMostOnce({StrMaybeChanged});
}

void RelayHoldingTheDiagram::clockDialogRow(const LateRow& r)
{
    late(r, -1);
    setGeneration(1);
    ASSERT_TRUE(untilSent("BRR", 10000));
    relaytest::OwnTime held;   // the window's own time: a busy machine's run-queue waits left out
    trigger(cmd::DeviceClock);
    const qint64 took = held.elapsed();
    std::printf("[ figure ] %s: the clock dialog held the window %lld ms as it opened\n", r.name, static_cast<long long>(took));
    CDeviceClockDlg* dlg = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<CDeviceClockDlg*>(w); d && d->isVisible()) dlg = d;
    const bool answered = !beyondTries(r.tenths);
    EXPECT_LE(took, answered ? 1800 + 500 : 3600 + 900);
    if (!child().Modes().connected) {
        // The relay was found gone as the dialog read its clock: said once, and no dialog
        // stays to send the clock to a lost link.
        EXPECT_EQ(dlg, nullptr) << "the clock dialog stays open over a lost link";
        EXPECT_EQ(texts(), std::vector<int>{StrNoAnswer});
        return;
    }
    ASSERT_NE(dlg, nullptr);
    if (answered) {
        EXPECT_EQ(dlg->field(ClockEditField::Hour)->text().toInt(), 9) << "the dialog shows the relay's clock";
        EXPECT_EQ(dlg->field(ClockEditField::Minute)->text().toInt(), 17);
    }
    for (const auto& [f, typed] : {std::pair{ClockEditField::Hour, "21"}, std::pair{ClockEditField::Minute, "42"}}) {
        dlg->field(f)->selectAll();
        QTest::keyClicks(dlg->field(f), typed);
    }
    held.start();
    dlg->OnOK();
    const qint64 okTook = held.elapsed();
    std::printf("[ figure ] %s: OK held the window %lld ms\n", r.name, static_cast<long long>(okTook));
    // "IR" and the clock write, each within its tries; where every reply is late, after
    // the dialog's read's reply still on its way (no frame meets it on the wire).
    EXPECT_LE(okTook, 2 * 1800 + 900 + (std::string(r.letters).empty() ? 100 * r.tenths : 0));
    if (std::string(r.letters) == "BRR" || !beyondTries(r.tenths)) {
        const relaytest::RelayState s = relay.state();
        EXPECT_EQ(s.clock.hour, 21);
        EXPECT_EQ(s.clock.minute, 42);
    }
    if (answered) {
        EXPECT_EQ(texts(), std::vector<int>{});
    } else {
        EXPECT_EQ(texts().size(), 1u) << "the failure said once";
    }
    expectSaidAtMostOnce({StrNoAnswer, StrRequestUnanswered, StrMaybeChanged});
}

void RelayHoldingTheDiagram::panelSetRow(const LateRow& r)
{
    PanelController& host = PanelController::Of(child(), *app->frame(), *app);
    trigger(cmd::PanelView);
    ASSERT_TRUE(child().Modes().panelView);
    PanelWidget* widget = host.Widget();
    QTest::keyClick(widget, Qt::Key_Escape);
    for (int i = 0; i < 6; ++i) QTest::keyClick(widget, Qt::Key_Down);
    late(r, -1);
    ASSERT_TRUE(untilSent("BRR", 10000));
    relaytest::OwnTime held;   // the window's own time: a busy machine's run-queue waits left out
    QTest::keyClick(widget, Qt::Key_Return);
    const qint64 took = held.elapsed();
    std::printf("[ figure ] %s: SET held the window %lld ms\n", r.name, static_cast<long long>(took));
    const bool allLate = std::string(r.letters).empty();
    // "IR", "SR" and "XR", each within its tries (three of them late when all are). The
    // relay answers in order: after an "SR" that no try got, the answers to the frames
    // after it come behind its late replies, the last of them 1.2 s and the delay after
    // its first try.
    const int behindLateReplies = !allLate && beyondTries(r.tenths) ? 1200 + 100 * r.tenths : 0;
    EXPECT_LE(took, std::max((allLate ? 3 : 1) * 1800, behindLateReplies) + 900);
    if (!beyondTries(r.tenths)) {
        EXPECT_EQ(host.Machine().state().Screen(), 7);
        EXPECT_EQ(texts(), std::vector<int>{});
    } else {
        EXPECT_EQ(texts().size(), 1u) << "the failure said once";
    }
    expectSaidAtMostOnce({StrNoAnswer, StrRequestUnanswered});
}

TEST_P(LateRepliesWindow, EachRequestTakesOnlyItsOwnAnswer)
{
    const LateRow& r = GetParam();
    switch (r.kind) {
    case Kind::Monitoring: monitoringRow(r); break;
    case Kind::OnlineClock: onlineClockRow(r); break;
    case Kind::Read: readRow(r); break;
    case Kind::Write: writeRow(r); break;
    case Kind::StopInPoll: stopRow(r); break;
    case Kind::ForceInPoll: forceRow(r); break;
    case Kind::ClockInPoll: clockDialogRow(r); break;
    case Kind::PanelSetInPoll: panelSetRow(r); break;
    }
}

// While the relay's states, values and presets stand still, none of its reads (states every
// 400 ms, values every 800 ms, presets every 4 s) draws the diagram again. A timer's value
// that changes is drawn in the timer's part of the view alone, after which the screen shows
// what a paint of the whole view shows. States and values that all change are drawn.
TEST_F(RelayHoldingTheDiagram, ReadsDrawOnlyWhatTheyChange)
{
    // The first timer (B03, timer 1) in the middle of the view.
    DiagramView& view = child().View();
    const Diagram& d = child().Document().m_diagram;
    const CItemBase& timer = *d.m_blockList.At(d.m_blockList.FindLabel("B03"));
    const LogicalPoint at = ToClient(view.Port(), {timer.m_x, timer.m_y});
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->value() + at.x - view.viewport()->width() / 2);
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->value() + at.y - view.viewport()->height() / 2);
    messages.answers = {platform::MessageAnswer::No};
    trigger(cmd::DeviceMonitor);
    ASSERT_TRUE(child().Modes().monitoring);
    // The first reads of each kind show what the relay holds.
    relay.clearRecording();
    ASSERT_TRUE(QTest::qWaitFor([&] { return countSent("DR") >= 1; }, 8000)) << "no presets read";
    QTest::qWait(1500);
    struct Paints final : QObject {
        std::vector<QRegion> regions;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint) regions.push_back(static_cast<QPaintEvent*>(e)->region());
            return false;
        }
    } paints;
    QWidget* viewport = view.viewport();
    viewport->installEventFilter(&paints);
    relay.clearRecording();
    // More than one interval of the preset reads, with room for a read that waits its turn.
    QTest::qWait(5500);
    EXPECT_GE(countSent("CR"), 5) << "the states were read";
    EXPECT_GE(countSent("DR"), 1) << "the presets were read";
    EXPECT_EQ(paints.regions.size(), 0u) << "reads that change nothing shown drew the diagram";
    EXPECT_TRUE(child().Modes().monitoring);

    paints.regions.clear();
    relay.with([](RelayDevice& r) { r.state.timerValues[0] = timerValue(1, 5); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !paints.regions.empty(); }, 2000)) << "the timer's new value is drawn";
    QTest::qWait(100);
    QRegion painted;
    for (const QRegion& r : paints.regions) painted |= r;
    const ViewPort vp = view.Port();
    const LogicalPoint corner = ToClient(vp, {timer.m_x, timer.m_y});
    const int unit = static_cast<int>(std::ceil(vp.zoom * 60.0f));
    const QRect around = QRect(QPoint(corner.x, corner.y), QSize(unit, unit)).adjusted(-4 * unit, -2 * unit, 8 * unit, 4 * unit);
    EXPECT_TRUE(QRegion(around).contains(painted.boundingRect())) << "more than the timer drawn";
    long long area = 0;
    for (const QRect& part : painted) area += static_cast<long long>(part.width()) * part.height();
    EXPECT_LT(area, static_cast<long long>(vp.clientWidth) * vp.clientHeight / 4) << "more than the timer drawn";
    QWindow* window = app->frame()->windowHandle();
    const QImage screen = window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage shown = screen.copy(QRect(viewport->mapTo(app->frame(), QPoint(0, 0)), viewport->size()));
    EXPECT_TRUE(shown == view.RenderDiagram()) << "the screen does not show the diagram as it is";

    paints.regions.clear();
    setGeneration(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !paints.regions.empty(); }, 1000)) << "new states and values are drawn";
    viewport->removeEventFilter(&paints);
}

// The relay's clock dialog stands beside the window; the relay then falls silent and a poll
// finds the link lost: said once, and the dialog goes, so that its OK sends nothing to a
// lost link and says nothing again.
TEST_F(RelayHoldingTheDiagram, TheClockDialogGoesWhenAPollFindsTheLinkLost)
{
    trigger(cmd::DeviceClock);
    const auto clockDialog = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<CDeviceClockDlg*>(w); d && d->isVisible()) return d;
        return static_cast<CDeviceClockDlg*>(nullptr);
    };
    ASSERT_NE(clockDialog(), nullptr);
    relay.injectFault("", RelayFault::silence(-1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !child().Modes().connected; }, 20000));
    QTest::qWait(100);
    EXPECT_EQ(texts(), std::vector<int>{StrNoAnswer});
    EXPECT_EQ(clockDialog(), nullptr) << "the clock dialog stays open over a lost link";
}

// One row per kind and delay.
std::vector<LateRow> rows()
{
    static std::deque<std::string> names;
    std::vector<LateRow> out;
    const auto add = [&](const char* what, Kind kind, const char* letters, std::initializer_list<int> tenths) {
        for (int t : tenths) {
            char name[96];
            std::snprintf(name, sizeof name, "%s_%s_%02d", what, *letters ? letters : "all", t);
            names.emplace_back(name);
            out.push_back({nullptr, kind, letters, t});
        }
    };
    // The delays sampled where a kind is answered by its first, second or third try, or
    // by none (later than 1.8 s, at the limit of 3.1 s and past it); the link's own test
    // covers every step. The state polls: 0.7 to 1.0 s, later than a read and before its
    // next try ends, each. The relay answers in order, so the replies to the frames after
    // a late one come behind it: where the link check after a kind's failed read would
    // wait on its late replies past the check's own tries (the state, preset, PWM value
    // and clock reads, whose failure is checked at once), they come just after the
    // request's last try (1.9 s), and the check's answer soon after.
    add("States", Kind::Monitoring, "CR", {7, 8, 9, 10, 19});
    add("TimerValues", Kind::Monitoring, "BRT", {31});
    add("CounterValues", Kind::Monitoring, "BRC", {25});
    add("AnalogValues", Kind::Monitoring, "BRG", {10});
    add("Presets", Kind::Monitoring, "DR", {15, 19});
    add("PwmStates", Kind::Monitoring, "CRP", {25});
    add("PwmValues", Kind::Monitoring, "BRP", {19});
    add("Monitoring", Kind::Monitoring, "", {10, 31});
    add("OnlineClock", Kind::OnlineClock, "BRR", {10, 19});
    add("Read", Kind::Read, "DR", {10});
    add("Read", Kind::Read, "OR", {31});
    add("Read", Kind::Read, "UR", {25});
    add("Read", Kind::Read, "", {10, 35});
    add("Write", Kind::Write, "DW", {20});
    add("Write", Kind::Write, "OW", {15});
    add("Write", Kind::Write, "UW", {10});
    add("Write", Kind::Write, "", {10, 35});
    add("StopInPoll", Kind::StopInPoll, "CR", {10});
    add("StopInPoll", Kind::StopInPoll, "", {25});
    add("ForceInPoll", Kind::ForceInPoll, "CR", {15});
    add("ForceInPoll", Kind::ForceInPoll, "", {25});
    add("ClockDialogInPoll", Kind::ClockInPoll, "BRR", {10, 15, 25});
    add("ClockDialogInPoll", Kind::ClockInPoll, "", {25});
    add("PanelSetInPoll", Kind::PanelSetInPoll, "SR", {10, 25});
    add("PanelSetInPoll", Kind::PanelSetInPoll, "", {10});
    for (std::size_t i = 0; i < out.size(); ++i) out[i].name = names[names.size() - out.size() + i].c_str();
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryKindAndDelay, LateRepliesWindow, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<LateRow>& i) { return std::string(i.param.name); });

} // namespace



namespace {

// A read of monitoring whose replies the relay loses, and what that may cost.
struct LostRow {
    const char* name;
    const char* read;                  // its letters and parameters
    std::vector<RelayFault> faults;    // on its frames, in order
    bool panelView;                    // monitored in the panel view (else the diagram's)
    int updateMs;    // the longest what it reads may go without an update (answered frame to answered frame)
    int framesMs;    // else (0 above: every try of one request lost) the longest its frames may be apart
    int othersMs;    // the longest the frames of the other kinds may be apart (0: not checked)
};

void PrintTo(const LostRow& r, std::ostream* os) { *os << r.name; }

class LostRepliesWindow : public RelayHoldingTheDiagram, public ::testing::WithParamInterface<LostRow> {
protected:
    using Clock = std::chrono::steady_clock;
    // The gaps are held to the window's and the relay's own time: the window's and the relay's waits for a processor on a
    // busy machine left out, their time asleep (on the line, a timer) counted.
    relaytest::ChainOwnClock own{{relay.threadId()}};
    // When the relay got each frame that starts with `read`, and whether it answered it:
    // the faults, in order, on the frames that came from `faultsFrom` on.
    std::vector<std::pair<Clock::time_point, bool>> framesOf(const std::string& read, Clock::time_point faultsFrom,
                                                            const std::vector<RelayFault>& faults = {})
    {
        const std::vector<relaylink::Bytes> frames = relay.receivedFrames();
        const std::vector<Clock::time_point> times = relay.receivedTimes();
        std::vector<std::pair<Clock::time_point, bool>> out;
        std::size_t fault = 0;
        int used = 0;
        for (std::size_t i = 0; i < frames.size() && i < times.size(); ++i) {
            if (frames[i].size() < 10 || !std::string(frames[i].begin() + 5, frames[i].end() - 3).starts_with(read))
                continue;
            bool answered = true;
            if (times[i] >= faultsFrom && fault < faults.size()) {
                answered = faults[fault].kind != RelayFault::Kind::Silence;
                if (++used == faults[fault].times) {
                    ++fault;
                    used = 0;
                }
            }
            out.emplace_back(times[i], answered);
        }
        return out;
    }
    // The longest time between two of `frames` (the answered ones only, or all) from
    // `from` to `to`, and from the last before `from`: in the window's and the relay's own time, and by
    // the clock.
    std::pair<qint64, qint64> longestGap(const std::vector<std::pair<Clock::time_point, bool>>& frames, bool answeredOnly,
                                         Clock::time_point from, Clock::time_point to)
    {
        Clock::time_point last = from;
        for (const auto& [at, answered] : frames)
            if (at < from && (answered || !answeredOnly)) last = at;
        qint64 longest = 0;
        Clock::duration longestWall{0};
        for (const auto& [at, answered] : frames) {
            if (at < from || at > to || (answeredOnly && !answered)) continue;
            longest = std::max<qint64>(longest, own.ownMs(last, at));
            longestWall = std::max(longestWall, at - last);
            last = at;
        }
        longest = std::max<qint64>(longest, own.ownMs(last, to));
        longestWall = std::max(longestWall, to - last);
        return {longest, std::chrono::duration_cast<std::chrono::milliseconds>(longestWall).count()};
    }
};

// The kinds of read beside the row's, each read in its own poll.
constexpr const char* OtherKinds[] = {"MR", "BRG01", "BRR01"};

// Monitoring, in the diagram or the panel view: a reply lost to one read of any kind (a
// state, the run state, a value, the clock) costs that read one try. What it reads goes
// no longer without an update than its spacing (0.8 s at most), the try and 0.4 s, with
// room for a loaded machine (the round before: 5.5 s; a value lost twice in a row 10.3 s,
// the clock lost on three polls 12.7 s). A state read whose every try is lost is made
// again at the next poll (the round before: 4.1 s after its last try), and the other
// kinds go on meanwhile. Nothing wrong is shown and the window is never held. The figures
// are printed.
TEST_P(LostRepliesWindow, ALostReplyCostsItsReadOneTry)
{
    const LostRow& r = GetParam();
    messages.answers = {platform::MessageAnswer::No};
    if (r.panelView) {
        trigger(cmd::PanelView);
        ASSERT_TRUE(child().Modes().panelView);
    }
    trigger(cmd::DeviceMonitor);
    ASSERT_TRUE(child().Modes().monitoring);
    ASSERT_TRUE(untilSent(r.read, 10000)) << r.read << " is not read";
    QTest::qWait(1500);
    startWatching();
    const Clock::time_point from = Clock::now();
    relay.with([&](RelayDevice& d) {
        for (const RelayFault& f : r.faults) d.injectFault(r.read, f);
    });
    QTest::qWait(10000);
    const Clock::time_point to = Clock::now();
    watch.stop();
    const auto frames = framesOf(r.read, from, r.faults);
    int lost = 0;
    for (const RelayFault& f : r.faults) lost += f.times;
    EXPECT_GT(std::count_if(frames.begin(), frames.end(), [&](const auto& f) { return f.first >= from; }), lost)
        << r.read << " is not read again after its lost replies";
    if (r.updateMs > 0) {
        const auto [update, wall] = longestGap(frames, true, from, to);
        std::printf("[ figure ] %s: %s without an update %lld ms (%lld in the window's and the relay's own time; goal: at most %d)\n",
                    r.name, r.read, static_cast<long long>(wall), static_cast<long long>(update), r.updateMs);
        EXPECT_LE(update, r.updateMs) << "what " << r.read << " reads stopped longer than its lost tries";
    } else {
        const auto [gap, wall] = longestGap(frames, false, from, to);
        std::printf("[ figure ] %s: %s frames at most %lld ms apart (%lld in the window's and the relay's own time; goal: at most %d)\n",
                    r.name, r.read, static_cast<long long>(wall), static_cast<long long>(gap), r.framesMs);
        EXPECT_LE(gap, r.framesMs) << r.read << " was not read again at the next poll";
    }
    if (r.othersMs > 0)
        for (const char* other : OtherKinds) {
            const auto [gap, wall] = longestGap(framesOf(other, from), false, from, to);
            std::printf("[ figure ] %s: %s frames at most %lld ms apart (%lld in the window's and the relay's own time; goal: at most "
                        "%d)\n",
                        r.name, other, static_cast<long long>(wall), static_cast<long long>(gap), r.othersMs);
            EXPECT_LE(gap, r.othersMs) << other << " stopped";
        }
    EXPECT_TRUE(child().Modes().monitoring);
    EXPECT_TRUE(child().Modes().connected);
    EXPECT_TRUE(wrongShown.empty()) << wrongShown.front();
    EXPECT_LT(longestHold, 500) << "the window was held";
}

const LostRow LostRows[] = {
    {"StateRead", "CRMFF", {RelayFault::silence(1)}, false, 2500, 0, 0},
    {"RunStateRead", "MR", {RelayFault::silence(1)}, false, 2500, 0, 0},
    {"TimerValue", "BRT01", {RelayFault::silence(1)}, false, 2500, 0, 0},
    {"PwmValue", "BRP01", {RelayFault::silence(1)}, false, 2500, 0, 0},
    {"AnalogValues", "BRG01", {RelayFault::silence(1)}, false, 2500, 0, 0},
    {"CounterValue", "BRC01", {RelayFault::silence(1)}, false, 2500, 0, 0},
    {"Clock", "BRR01", {RelayFault::silence(1)}, false, 2500, 0, 0},
    {"TimerValueTwiceInARow", "BRT01", {RelayFault::silence(2)}, false, 3500, 0, 0},
    {"ClockOnThreePolls", "BRR01",
     {RelayFault::silence(1), RelayFault::pass(1), RelayFault::silence(1), RelayFault::pass(1), RelayFault::silence(1)},
     false, 2500, 0, 0},
    {"StateReadInThePanelView", "CRMFF", {RelayFault::silence(1)}, true, 2500, 0, 0},
    {"ClockInThePanelView", "BRR01", {RelayFault::silence(1)}, true, 2500, 0, 0},
    {"TimerValueInThePanelView", "BRT01", {RelayFault::silence(1)}, true, 2500, 0, 0},
    {"StateReadEveryTry", "CRMFF", {RelayFault::silence(3)}, false, 0, 2500, 3000},
};

INSTANTIATE_TEST_SUITE_P(EachKind, LostRepliesWindow, ::testing::ValuesIn(LostRows),
                         [](const ::testing::TestParamInfo<LostRow>& i) { return std::string(i.param.name); });

} // namespace
