// The note a monitoring session says once, when a kind of its reads first fails, left up
// as long as the user leaves it: through Dorvik's main window on the virtual relay, with
// the realistic diagram open and the program's own message box. The polls go on behind
// the note as it says, in the diagram view and in the panel view, and the states shown
// follow the relay's meanwhile; once it is closed nothing is said again. What ends
// monitoring while it is up (the relay stopped, the link lost, a run of failed state
// polls) ends it as it would without the note, saying over the note what it says; a
// note of another kind of read waits until the first has closed.
#include "RealisticDiagramOnRelay.h"

#include "diagram/app/MainWindow.h"
#include "diagram/app/MonitorCommands.h"
#include "diagram/app/PanelController.h"
#include "diagram/app/RelayCommands.h"
#include "diagram/link/LinkTexts.h"
#include "diagram/link/Monitoring.h"
#include "diagram/model/Commands.h"
#include "diagram/model/QtMessageDialogs.h"
#include "diagram/model/StringIds.h"
#include "diagram/panel/PanelWidget.h"
#include "diagram/view/DiagramWindow.h"
#include "relaylink/DeviceCommand.h"
#include "tests/support/VirtualRelay.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace dorvik;
using relaytest::RelayDevice;
using relaytest::RelayFault;

namespace {

// The program's own message boxes, each shown as the program shows it (modal, with its
// own event loop). Every box is answered with its first button as soon as it is up, but
// for the first of the text `held`: that one stays up while `whileHeld` runs, then it is
// answered too.
class Boxes final : public platform::MessageSink {
public:
    explicit Boxes(const platform::StringTable& strings) : real_(strings) {}
    void setParent(QWidget* parent) { real_.setParent(parent); }

    platform::MessageAnswer show(const platform::Message& m) override
    {
        shown.push_back(m.textId);
        overAnother.push_back(QApplication::activeModalWidget() != nullptr);
        std::function<void()> hold;
        if (m.textId == held) std::swap(hold, whileHeld);
        // Runs once the box is up, from within its loop.
        QTimer::singleShot(0, [hold = std::move(hold)] {
            QPointer<MessageDialogWindow> box = qobject_cast<MessageDialogWindow*>(QApplication::activeModalWidget());
            if (hold) hold();
            if (box && box->button(0)) box->button(0)->click();
        });
        return real_.show(m);
    }

    std::vector<int> shown;          // the text numbers, in order
    std::vector<bool> overAnother;   // each came up over another box
    int held = 0;
    std::function<void()> whileHeld;

private:
    DorvikMessageSink real_;
};

// The relay's inputs in generation `gen`: every third on, shifted by the generation, so
// that each generation differs from the one before in every input (I01 is on in
// generation 0 only of three).
std::string inputs(int gen)
{
    std::string s(static_cast<std::size_t>(relaylink::stateReadItemCount('I')), '0');
    for (std::size_t i = 0; i < s.size(); ++i)
        if ((static_cast<int>(i) + gen) % 3 == 0) s[i] = '1';
    return s;
}

class MonitoringNote : public RealisticDiagramOnRelay {
protected:
    std::unique_ptr<Boxes> boxes;

    void SetUp() override
    {
        RealisticDiagramOnRelay::SetUp();
        if (HasFatalFailure()) return;
        // The diagram is monitored as it is: no "read the program first?".
        monitor().uploadAvailable = false;
        setInputs(0);
        boxes = std::make_unique<Boxes>(app->strings());
        boxes->setParent(app->frame());
        app->setMessageSink(boxes.get());
    }
    void TearDown() override
    {
        if (app) app->setMessageSink(&messages);
        RealisticDiagramOnRelay::TearDown();
    }
    DiagramMonitor& monitor() { return app->frame()->relay().monitorOf(child()).Monitor(); }
    void setInputs(int gen)
    {
        relay.with([gen](RelayDevice& d) { d.state.states['I'] = inputs(gen); });
    }
    // The window shows the relay's inputs of generation `gen`: the rows read, the input
    // block I01 as the view draws it and, in the panel view, the panel's first input.
    bool inputsShown(int gen)
    {
        if (monitor().Rows()[RowI] != inputs(gen)) return false;
        const int on = inputs(gen)[0] - '0';
        for (const CItemBase& b : child().Document().m_diagram.m_blockList)
            if (b.m_strLabel == "I01" && child().View().RunState().Of(b).m_nValue != on) return false;
        if (!child().Modes().panelView) return true;
        const PanelWidget* panel = PanelController::Of(child(), *app->frame(), *app).Widget();
        return panel != nullptr && panel->paintModel().inputs[0] == on;
    }
    // How many frames of `letters` came to the relay from frame `from` on.
    std::ptrdiff_t sentSince(std::size_t from, const std::string& letters)
    {
        const std::vector<std::string> c = relay.receivedCommands();
        return std::count(c.begin() + static_cast<std::ptrdiff_t>(std::min(from, c.size())), c.end(), letters);
    }
    void startMonitoring()
    {
        trigger(cmd::DeviceMonitor);
        ASSERT_TRUE(child().Modes().monitoring);
    }
    // Waits until the held note has come and gone.
    void untilHeldNoteAnswered(bool& answered)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 30000)) << "the note did not come";
    }
};

// A way the relay fails one kind of the reads of monitoring, and the note said of it.
struct NoteRow {
    const char* name;
    std::function<void(RelayDevice&)> fault;
    int note;
    bool panelView = false;
};

void PrintTo(const NoteRow& r, std::ostream* os) { *os << r.name; }

class NoteLeftUp : public MonitoringNote, public ::testing::WithParamInterface<NoteRow> {};

} // namespace

// The note left up for five seconds: the state polls go on (one every 400 ms or so after
// the last; none at all would go while the note held them), the inputs changed on the
// relay meanwhile are shown while it is still up, and nothing else is said. Once it is closed, the polls go on and nothing is said
// again.
TEST_P(NoteLeftUp, ThePollsGoOnBehindItAndTheStatesShownFollowTheRelay)
{
    const NoteRow& r = GetParam();
    if (r.panelView) {
        trigger(cmd::PanelView);
        ASSERT_TRUE(child().Modes().panelView);
    }
    relay.with(r.fault);
    bool answered = false, followed = false, upAll = false;
    std::ptrdiff_t statePolls = 0;
    boxes->held = r.note;
    boxes->whileHeld = [&] {
        const QPointer<QWidget> note = QApplication::activeModalWidget();
        const std::size_t from = relay.receivedCommands().size();
        QTest::qWait(1000);
        setInputs(1);
        followed = QTest::qWaitFor([&] { return inputsShown(1); }, 4000);
        QTest::qWait(4000 - 1000);
        statePolls = sentSince(from, "MR");
        upAll = note && QApplication::activeModalWidget() == note;
        answered = true;
    };
    startMonitoring();
    untilHeldNoteAnswered(answered);
    EXPECT_TRUE(upAll) << "the note did not stay up";
    EXPECT_TRUE(followed) << "the inputs shown did not follow the relay's while the note was up";
    EXPECT_GE(statePolls, 3) << "the state polls did not go on behind the note";
    EXPECT_EQ(boxes->shown, std::vector<int>{r.note});

    setInputs(2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return inputsShown(2); }, 4000)) << "the polls did not go on after the note";
    QTest::qWait(1500);
    EXPECT_TRUE(child().Modes().monitoring);
    EXPECT_EQ(boxes->shown, std::vector<int>{r.note}) << "said again";
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, NoteLeftUp,
    ::testing::Values(
        NoteRow{"StateReadsWithoutAUsableReply", [](RelayDevice& d) { d.injectFault("CR", RelayFault::badChecksum(3)); },
                StrMonitorNoAnswer},
        NoteRow{"StateReadsRefused", [](RelayDevice& d) { d.injectFault("CR", RelayFault::refuse('2', 3)); },
                StrRefusalFirst + 1},
        NoteRow{"ValueReadsUnanswered", [](RelayDevice& d) { d.injectFault("BRG", RelayFault::silence(-1)); },
                StrValueReadsFailFirst + 1},
        NoteRow{"PresetReadsRefused", [](RelayDevice& d) { d.injectFault("DR", RelayFault::refuse('3', -1)); },
                StrPresetReadsFailFirst},
        NoteRow{"ValueReadsUnansweredInThePanelView",
                [](RelayDevice& d) { d.injectFault("BRG", RelayFault::silence(-1)); }, StrValueReadsFailFirst + 1,
                true}),
    [](const ::testing::TestParamInfo<NoteRow>& i) { return std::string(i.param.name); });

namespace {

// What ends monitoring while the note is up, and what is said of it.
struct EndRow {
    const char* name;
    std::function<void(relaytest::VirtualRelay&)> end;
    std::vector<int> said;   // after the note
    bool connected;
};

void PrintTo(const EndRow& r, std::ostream* os) { *os << r.name; }

class EndedBehindTheNote : public MonitoringNote, public ::testing::WithParamInterface<EndRow> {};

} // namespace

// The value note up, monitoring ends behind it: as it would without the note, its message
// (if any) over the note, and nothing more once the note is closed: no state read after
// the end, nothing said again.
TEST_P(EndedBehindTheNote, AsWithoutItAndNothingIsSaidAfter)
{
    const EndRow& r = GetParam();
    relay.injectFault("BRG", RelayFault::silence(-1));
    bool answered = false, ended = false;
    std::size_t atEnd = 0;
    boxes->held = StrValueReadsFailFirst + 1;
    boxes->whileHeld = [&] {
        QTest::qWait(500);
        r.end(relay);
        ended = QTest::qWaitFor([&] { return !child().Modes().monitoring; }, 20000);
        atEnd = relay.receivedCommands().size();
        QTest::qWait(1000);
        answered = true;
    };
    startMonitoring();
    untilHeldNoteAnswered(answered);
    EXPECT_TRUE(ended) << "monitoring did not end behind the note";
    QTest::qWait(1500);
    std::vector<int> said{StrValueReadsFailFirst + 1};
    said.insert(said.end(), r.said.begin(), r.said.end());
    EXPECT_EQ(boxes->shown, said);
    for (std::size_t i = 1; i < boxes->overAnother.size(); ++i)
        EXPECT_TRUE(boxes->overAnother[i]) << "message " << boxes->shown[i] << " waited for the note";
    EXPECT_FALSE(child().Modes().monitoring);
    EXPECT_EQ(child().Modes().connected, r.connected);
    EXPECT_EQ(sentSince(atEnd, "CR"), 0) << "the states were read after monitoring ended";
    EXPECT_TRUE(app->frame()->paneText(2).endsWith(QString::fromStdString(app->strings().text(StrStateEdit))));
}

INSTANTIATE_TEST_SUITE_P(
    EveryEnd, EndedBehindTheNote,
    ::testing::Values(
        EndRow{"TheRelayStops", [](relaytest::VirtualRelay& v) { v.with([](RelayDevice& d) { d.state.running = false; }); },
               {}, true},
        EndRow{"TheDeviceGoesAway", [](relaytest::VirtualRelay& v) { v.hangUp(); }, {StrNoAnswer}, false},
        EndRow{"TheStatePollsFailInARow",
               [](relaytest::VirtualRelay& v) { v.injectFault("CR", RelayFault::badChecksum(-1)); },
               {StrMonitorEndedFailing}, true}),
    [](const ::testing::TestParamInfo<EndRow>& i) { return std::string(i.param.name); });

// The value note up, the presets refused meanwhile: their note is not said over the value
// note but once that one has closed, and each only once.
TEST_F(MonitoringNote, AnotherKindsNoteWaitsUntilItHasClosed)
{
    relay.with([](RelayDevice& d) {
        d.injectFault("BRG", RelayFault::silence(-1));
        d.injectFault("DR", RelayFault::refuse('3', -1));
    });
    bool answered = false;
    std::ptrdiff_t presetReads = 0;
    std::vector<int> shownWhileUp;
    boxes->held = StrValueReadsFailFirst + 1;
    boxes->whileHeld = [&] {
        const std::size_t from = relay.receivedCommands().size();
        QTest::qWait(6000);   // a preset poll every 4 s
        presetReads = sentSince(from, "DR");
        shownWhileUp = boxes->shown;
        answered = true;
    };
    startMonitoring();
    untilHeldNoteAnswered(answered);
    EXPECT_GT(presetReads, 0) << "the preset polls did not go on behind the note";
    EXPECT_EQ(shownWhileUp, std::vector<int>{StrValueReadsFailFirst + 1});
    EXPECT_TRUE(QTest::qWaitFor([&] { return boxes->shown.size() >= 2; }, 3000));
    QTest::qWait(5000);
    EXPECT_EQ(boxes->shown, (std::vector<int>{StrValueReadsFailFirst + 1, StrPresetReadsFailFirst}));
    EXPECT_EQ(boxes->overAnother, (std::vector<bool>{false, false}));
    EXPECT_TRUE(child().Modes().monitoring);
}
