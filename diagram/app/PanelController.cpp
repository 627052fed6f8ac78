#include "diagram/app/PanelController.h"

#include "diagram/app/DorvikApplication.h"
#include "diagram/app/MainWindow.h"
#include "diagram/app/MonitorCommands.h"
#include "diagram/app/RelayCommands.h"
#include "diagram/app/SimulationController.h"
#include "diagram/editor/DiagramEditor.h"
#include "diagram/editor/LinkChecks.h"
#include "diagram/editor/SplitBlocks.h"
#include "diagram/link/LinkFrames.h"
#include "diagram/model/BlockClasses.h"
#include "diagram/model/Commands.h"
#include "diagram/model/MessageDialogs.h"
#include "diagram/model/NamePool.h"
#include "diagram/panel/PanelWidget.h"
#include "diagram/view/DiagramWindow.h"
#include "relaylink/DeviceCommand.h"

#include <QEvent>
#include <QLayout>
#include <QScrollArea>
#include <QTimer>

#include <array>
#include <span>

namespace dorvik {

namespace {

// The panel's commands whose frames carry the data as the panel gives them, with the
// ops of their forms (the form is chosen by the frame's length).
struct PanelCommandOps {
    std::string_view letters;
    std::array<int, 8> ops;
    int count;
};
constexpr std::array<PanelCommandOps, 10> PanelOps = {{
    {"IR", {0}, 1},
    {"IW", {1}, 1},
    {"SR", {59}, 1},
    {"SW", {60}, 1},
    {"XR", {68}, 1},
    {"XW", {69}, 1},
    {"AR", {61}, 1},
    {"AW", {62}, 1},
    {"CW", {50}, 1},
    {"PW", {51, 52, 53, 54, 55, 56, 57, 58}, 8},
}};

// The question whether to arrange the diagram after the panel view, and the notice that
// the diagram is not fully linked.
constexpr int StrArrangeAfterPanel = 62116;
constexpr int StrNotAllLinked = 62133;

PanelClock ToPanelClock(const ClockReading& c) { return {c.year, c.month, c.day, c.weekday, c.hour, c.minute}; }

} // namespace

std::optional<LinkFrame> BuildPanelFrame(int station, std::string_view command, std::string_view data)
{
    const auto id = relaylink::IdNumber::fromInt(station);
    if (!id || command.size() != 2) return std::nullopt;
    const auto deviceCommand = relaylink::commandOfLetters(command[0], command[1]);
    if (!deviceCommand) return std::nullopt;
    for (const PanelCommandOps& entry : PanelOps) {
        if (entry.letters != command) continue;
        const relaylink::DeviceFrame frame(*id, *deviceCommand, data);
        for (int i = 0; i < entry.count; ++i) {
            const int op = entry.ops[static_cast<std::size_t>(i)];
            if (relaylink::exchangeOpLengths(op).frame == frame.size()) return LinkFrame{frame, op};
        }
        return std::nullopt;
    }
    return std::nullopt;
}

PanelController::PanelController(DiagramWindow& child, MainWindow& frame, DorvikApplication& app)
    : QObject(&child), child_(child), frame_(frame), app_(app), systemClock_(std::make_unique<SystemPcClock>()),
      pcClock_(systemClock_.get()), machine_(child.Document().m_diagram, *this)
{
    setObjectName(QStringLiteral("panel"));
    // The scan picks the text display of the panel's home level, and the start and stop
    // of the simulation reset the panel's menu; both whether the panel shows or not.
    DiagramSimulation& sim = Sim().Simulation();
    sim.onScan = [this] {
        machine_.lcd().OnScan();
        // The LEDs follow the scan that is running now.
        if (widget_ && child_.Modes().panelView) widget_->update();
    };
    sim.onRunStateChanged = [this](bool started) {
        machine_.OnSimulationToggled(started, child_.Modes().panelView);
        Repaint();
    };
    child.installEventFilter(this);
    // The online poll is one timer with the relay link's: the link reads the relay's
    // clock on it, then the panel follows; monitoring's start and end reach the panel.
    monitor_ = &frame_.relay().monitorOf(child_);
    monitor_->onOnlineTick = [this] { OnlineStep(); };
    monitor_->onMonitoringChanged = [this](bool started) { OnMonitoringChanged(started); };
}

PanelController::~PanelController()
{
    for (auto& [id, timer] : timers_) timer->stop();
    if (monitor_) {
        monitor_->onOnlineTick = nullptr;
        monitor_->onMonitoringChanged = nullptr;
    }
    if (SimulationController* sim = SimulationController::Find(child_)) {
        sim->Simulation().onScan = nullptr;
        sim->Simulation().onRunStateChanged = nullptr;
    }
}

PanelController& PanelController::Of(DiagramWindow& child, MainWindow& frame, DorvikApplication& app)
{
    if (PanelController* p = Find(child)) return *p;
    return *new PanelController(child, frame, app);
}

PanelController* PanelController::Find(DiagramWindow& child)
{
    return child.findChild<PanelController*>(QStringLiteral("panel"), Qt::FindDirectChildrenOnly);
}

SimulationController& PanelController::Sim() const { return *frame_.Simulation(child_); }

// ---- commands ---------------------------------------------------------------------

bool PanelController::Handles(int command)
{
    return command == cmd::PanelView || command == cmd::DiagramView || command == cmd::ToggleFlag32804;
}

bool PanelController::Enabled(int command, const DiagramView* view)
{
    // Neither view command disables itself; 32804 is always enabled.
    return Handles(command) && view != nullptr;
}

bool PanelController::Checked(int command, const DiagramView* view)
{
    if (!view) return false;
    switch (command) {
    case cmd::PanelView: return view->Modes().panelView;
    case cmd::DiagramView: return !view->Modes().panelView;
    case cmd::ToggleFlag32804: return view->m_bFlag32804 != 0;
    default: return false;
    }
}

void PanelController::Run(int command, DiagramWindow& child, MainWindow& frame, DorvikApplication& app)
{
    switch (command) {
    case cmd::PanelView: Of(child, frame, app).OnPanelView(); break;
    case cmd::DiagramView:
        if (PanelController* p = Find(child)) p->OnDiagramView();
        break;
    case cmd::ToggleFlag32804: child.View().m_bFlag32804 = child.View().m_bFlag32804 ? 0 : 1; break;
    default: break;
    }
}

bool PanelController::AllowsModelChange(DiagramWindow* child)
{
    if (!child || !child->Modes().panelView) return true;
    const PanelController* p = Find(*child);
    return !p || p->machine_.state().Level() == LevelHome;
}

void PanelController::OnPanelView()
{
    DiagramView& view = child_.View();
    if (view.Modes().panelView) return;
    machine_.state().m_bPanelEdited = 0;
    machine_.state().m_bPanelLinked = 0;
    // While monitoring the polls start again a second later.
    if (view.Modes().monitoring && monitor_) {
        KillTimer(PanelTimer::OnlinePoll);
        monitor_->SetTimer(MonitorTimer::Start, MonitorTimer::StartMs);
    }
    if (!editor::CheckAllLinked(child_.Document().m_diagram)) {
        ShowMessage(StrNotAllLinked);
        return;
    }
    child_.SetPanelView(true);
    SimulationController& sim = Sim();
    if (sim.IoPanel()) sim.IoPanel()->hide();
    sim.CloseValueDialog();
    if (sim.SliderPanel()) sim.SliderPanel()->hide();
    // The edit bar and the palettes go while the panel shows.
    frame_.m_bShowEditBar = false;
    frame_.HidePalettes();
    if (!widget_) {
        // The panel's canvas in a scrolled area of the window, centred when the window is
        // larger.
        face_ = new QScrollArea;
        face_->setAlignment(Qt::AlignCenter);
        face_->setFrameShape(QFrame::NoFrame);
        face_->setBackgroundRole(QPalette::Base);
        widget_ = new PanelWidget(machine_, *this, child_.Document().m_diagram);
        widget_->setFixedSize(PanelWidget::CanvasWidth, PanelWidget::CanvasHeight);
        face_->setWidget(widget_);
        // The keys go to the panel, not to the scroll bars.
        face_->setFocusProxy(widget_);
        const BuiltinGlyphTable& glyphs = app_.builtinGlyphs();
        widget_->setBuiltinGlyphs(std::span<const PanelGlyph16>(glyphs.data(), glyphs.size()));
        widget_->installEventFilter(this);
    }
    child_.ShowFace(face_);
    // The frequency panel comes beside the relay's picture, clear of its LCD and keys.
    if (HsFreqPanel* freq = sim.FrequencyPanel()) {
        freq->show();
        sim.KeepClearOfPanelFace(freq);
    } else if (sim.IsSimulating()) {
        sim.OnPanelCommand(cmd::SimHsFreqPanel);
    }
    widget_->setFocus();
    machine_.EnterPanel();
    widget_->refresh();
    frame_.UpdateCommands();
}

QRect PanelController::LcdAndKeysOnScreen() const
{
    if (!widget_ || !child_.Modes().panelView || !widget_->isVisible()) return {};
    // A face just shown may not have its place in the window yet.
    if (QLayout* layout = child_.widget() ? child_.widget()->layout() : nullptr) layout->activate();
    const QRect r = widget_->lcdAndKeysRect();
    return QRect(widget_->mapToGlobal(r.topLeft()), r.size());
}

void PanelController::OnDiagramView()
{
    DiagramView& view = child_.View();
    if (!view.Modes().panelView) return;
    CMirelPCDoc& doc = child_.Document();
    Diagram& d = doc.m_diagram;
    // Leaving backs out of an open edit and resets the home level.
    machine_.LeavePanel();
    KillTimer(PanelTimer::OnlinePoll);
    // Split pairs the panel left feeding nothing go and the links made or dropped there
    // get or lose their wires; only that changes the diagram here (the edits on the panel
    // marked it when they were confirmed).
    editor::DiagramEditor edit(doc, view.Editor().m_sel, view.Messages());
    if (edit.ReturnFromPanel()) MarkModified();
    // Only links made on the panel bring wires the hand layout never placed: then the
    // question whether to arrange the diagram. The simulation waits while it is open.
    if (machine_.state().m_bPanelLinked) {
        SimulationController* running = SimulationController::Find(child_);
        if (running) running->PauseTimers();
        CConfirmDlg arrange;
        arrange.m_nText = StrArrangeAfterPanel;
        const bool arrangeNow = arrange.DoModal(view.Messages()) == IdOk;
        if (running) running->ResumeTimers();
        if (arrangeNow) edit.AutoArrange();
    }
    SetTimer(PanelTimer::OnlinePoll, 400);
    frame_.m_bShowEditBar = true;
    child_.SetPanelView(false);
    child_.ShowFace(nullptr);
    if (SimulationController* sim = SimulationController::Find(child_)) {
        if (sim->IsSimulating() && sim->SliderPanel()) {
            AnalogSliderModel& sliders = sim->SliderPanel()->Model();
            // The knobs turned on the panel reach the sliders, and the digital twins I09..I0C
            // with them.
            for (int k = 0; k < 4; ++k) {
                const float value = d.m_fAnalog[static_cast<std::size_t>(k)];
                sliders.UpdateDigitalState(k, static_cast<int>(value * 100.0f + 0.1f));
                sliders.SetChannelValue(k, value);
            }
            sim->SliderPanel()->show();
        }
        if (sim->IoPanel()) {
            sim->IoPanel()->show();
            sim->IoPanel()->Refresh();
        }
        if (sim->FrequencyPanel()) sim->FrequencyPanel()->hide();
    }
    if (machine_.state().m_bPanelEdited) doc.PushUndo();
    view.OnDiagramReplaced();
    frame_.UpdateBars();
    frame_.UpdateCommands();
}

void PanelController::Refresh()
{
    if (!widget_ || !child_.Modes().panelView) return;
    const PanelState& s = machine_.state();
    if (s.Level() == LevelHome && !s.m_bPanelPwEntry) {
        if (s.m_nActiveDisplays > 0 || s.m_bTextDisplayMode) machine_.textDisplays().BuildTextDisplayScreen(s.m_nTextDisplay);
        else machine_.menu().ShowHomeScreen();
    }
    widget_->refresh();
}

void PanelController::OnProgramRead()
{
    machine_.OnProgramRead();
    Repaint();
}

void PanelController::OnMonitoringChanged(bool started)
{
    const bool shown = child_.Modes().panelView;
    machine_.OnMonitoringToggled(started, shown);
    // Monitoring opens the I/O panel; the panel view shows the relay's I/O itself.
    if (started && shown && Sim().IoPanel()) Sim().IoPanel()->hide();
    Repaint();
}

void PanelController::OnAnalogChannelsChanged()
{
    machine_.settings().OnAnalogChannelsChanged();
    Repaint();
}

bool PanelController::eventFilter(QObject* watched, QEvent* event)
{
    // In the panel view every change of the window's state puts the value, link-bit and
    // I/O panels away.
    // The commands that follow the panel's level are updated once a key or click is done.
    if (watched == widget_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonRelease)) {
        QMetaObject::invokeMethod(this, [this] { frame_.UpdateCommands(); }, Qt::QueuedConnection);
    }
    if (watched == &child_ && event->type() == QEvent::WindowStateChange && child_.Modes().panelView) {
        if (SimulationController* sim = SimulationController::Find(child_)) {
            if (sim->ValueDialog()) sim->ValueDialog()->hide();
            if (sim->LinkPanel()) sim->LinkPanel()->hide();
            if (sim->IoPanel()) sim->IoPanel()->hide();
        }
    }
    return QObject::eventFilter(watched, event);
}

// ---- timers -----------------------------------------------------------------------

QTimer* PanelController::Timer(PanelTimer timer) const
{
    if (timer == PanelTimer::OnlinePoll) return monitor_ ? monitor_->Timer(LinkTimer::Poll) : nullptr;
    const auto it = timers_.find(timer);
    return it == timers_.end() ? nullptr : it->second;
}

void PanelController::SetTimer(PanelTimer timer, int milliseconds)
{
    if (timer == PanelTimer::OnlinePoll) {
        if (monitor_) monitor_->SetTimer(LinkTimer::Poll, milliseconds);
        return;
    }
    QTimer*& t = timers_[timer];
    if (!t) {
        t = new QTimer(this);
        // The long press fires once.
        t->setSingleShot(timer == PanelTimer::LongPress);
        connect(t, &QTimer::timeout, this, [this, timer] { OnTimer(timer); });
    }
    t->start(milliseconds);
}

void PanelController::KillTimer(PanelTimer timer)
{
    if (timer == PanelTimer::OnlinePoll) {
        if (monitor_) monitor_->KillTimer(LinkTimer::Poll);
        return;
    }
    if (QTimer* t = Timer(timer)) t->stop();
}

void PanelController::OnTimer(PanelTimer timer)
{
    switch (timer) {
    case PanelTimer::Blink:
        if (widget_) widget_->blinkTick();
        else machine_.lcd().OnBlinkTick();
        break;
    case PanelTimer::LongPress:
        machine_.OnLongPressTick();
        Repaint();
        break;
    case PanelTimer::PasswordNotice: machine_.OnPasswordNoticeTick(); break;
    case PanelTimer::OnlinePoll: OnlineStep(); break;
    }
}

void PanelController::OnlineStep()
{
    // The relay link has read the relay's clock on this tick already.
    if (!child_.Modes().panelView) return;
    const PanelState& s = machine_.state();
    // While a running relay is monitored, its text displays come up at the home level
    // as the states read on this tick switch them.
    if (IsMonitoring() && !child_.Modes().uploading) machine_.lcd().OnScan();
    if (s.Level() == LevelMenu && s.Screen() == 8) machine_.menu().ShowClockScreen();
    Repaint();
}

void PanelController::Repaint()
{
    if (widget_ && child_.Modes().panelView) widget_->refresh();
    else child_.View().viewport()->update();
}

// ---- what the panel asks of the window ---------------------------------------------

bool PanelController::IsSimulating() const
{
    const SimulationController* sim = SimulationController::Find(child_);
    return sim != nullptr && sim->IsSimulating();
}

DiagramRunState& PanelController::RunState() { return child_.View().RunState(); }

bool PanelController::IsMonitoring() const { return child_.Modes().monitoring; }

bool PanelController::IsDeviceRun() const
{
    if (IsSimulating()) return Sim().Simulation().m_bDeviceRun != 0;
    // A monitored relay runs.
    return IsMonitoring() && monitor_ && monitor_->Monitor().DeviceRun();
}

bool PanelController::IsConnected() const { return child_.Modes().connected; }

int PanelController::ModelCode() const { return child_.Document().m_nModelCode; }

int PanelController::IoState(char kind, int n) const
{
    const int k = kind == 'I' ? 0 : kind == 'X' ? 1 : kind == 'Q' ? 2 : kind == 'Y' ? 3 : kind == 'M' ? 4 : kind == 'N' ? 5 : -1;
    const SimulationController* sim = SimulationController::Find(child_);
    if (!sim || k < 0) return 0;
    const int* e = Sim().Simulation().m_io.Entry(k, n);
    return e ? *e : 0;
}

int PanelController::ModelItemCount(char kind) const
{
    const CModelInfo* m = child_.Document().Model();
    if (!m) return 0;
    switch (kind) {
    case 'I': return m->m_nInputs;
    case 'X': return m->m_nXInputs;
    case 'A': return m->m_nAnalogInputs;
    case 'Q': return m->m_nOutputs;
    case 'Y': return m->m_nYOutputs;
    case 'M': return m->m_nMarkers;
    case 'N': return m->m_nNMarkers;
    case 'H': return m->m_nTextDisplays;
    case 'L': return m->m_nLinks;
    case 'P': return m->m_nPwm;
    case 'S': return m->m_nShift;
    case 'R': return m->m_nRtc;
    case 'T': return m->m_nTimers;
    case 'C': return m->m_nCounters;
    case 'G': return m->m_nComparators;
    default: return 0;
    }
}

PanelClock PanelController::LocalTime() const { return ToPanelClock(pcClock_->Now()); }

PanelClock PanelController::DeviceClock() const
{
    const dorvik::DeviceClock& c = frame_.relay().link().session().g_clock;
    return {c.g_nRtcYear, c.g_nRtcMonth, c.g_nRtcDay, c.g_nRtcWeekday, c.g_nRtcHour, c.g_nRtcMinute};
}

std::string PanelController::DeviceText() const
{
    const DiagramView& view = child_.View();
    return view.Modes().connected ? view.m_strDeviceText : std::string();
}

// The Relay menu's own commands carry out run, stop, write and read, with their checks
// and questions.
void PanelController::RunOrStop() { frame_.RunCommand(IsDeviceRun() ? cmd::DeviceStop : cmd::DeviceRun); }
void PanelController::WriteToDevice() { frame_.RunCommand(cmd::DeviceWrite); }
void PanelController::ReadFromDevice() { frame_.RunCommand(cmd::DeviceRead); }

void PanelController::WriteDeviceClock(const PanelClock& clock)
{
    if (!IsConnected()) return;
    dorvik::DeviceClock c;
    c.g_nRtcYear = clock.year;
    c.g_nRtcMonth = clock.month;
    c.g_nRtcDay = clock.day;
    c.g_nRtcWeekday = clock.weekday;
    c.g_nRtcHour = clock.hour;
    c.g_nRtcMinute = clock.minute;
    frame_.relay().link().session().WriteDeviceClock(c);
}

void PanelController::ClearProgram()
{
    // One undo step: everything selected, then deleted.
    DiagramView& view = child_.View();
    view.OnEditSelectAll();
    view.OnEditDelete();
}

void PanelController::MarkModified() { child_.Document().m_bModified = true; }

void PanelController::ShowMessage(int stringId)
{
    CMessageDlg dlg;
    dlg.m_nText = stringId;
    dlg.DoModal(child_.View().Messages());
}

std::optional<std::string> PanelController::Exchange(std::string_view command, std::string_view data)
{
    if (!IsConnected()) return std::nullopt;
    LinkSession& session = frame_.relay().link().session();
    const std::optional<LinkFrame> frame = BuildPanelFrame(session.g_nIdNumber, command, data);
    if (!frame) return std::nullopt;
    const LinkOutcome out = session.Exchange(*frame);
    if (!out.answered()) return std::nullopt;
    const auto bytes = out.reply.bytes();
    return std::string(bytes.begin(), bytes.end());
}

void PanelController::SetLinkStation(int station)
{
    if (IsConnected()) frame_.relay().link().session().g_nIdNumber = station;
}

void PanelController::ToggleInput(char kind, int n)
{
    if (!IsSimulating() || (kind != 'I' && kind != 'X')) return;
    int* e = Sim().Simulation().m_io.Entry(kind == 'I' ? 0 : 1, n);
    if (!e) return;
    *e = *e ? 0 : 1;
    Diagram& d = child_.Document().m_diagram;
    const std::string label = std::string(1, kind) + FormatLabelNumber(n);
    CItemBase* block = d.m_blockList.At(d.m_blockList.FindLabel(label));
    if (block && !RunState().Of(*block).m_bHeld) {
        // The scan keeps this previous value once.
        BlockRunState& run = RunState().Of(*block);
        run.m_nPrevValue = run.m_nValue;
        run.m_nValue = *e;
        if (block->m_nType == ItemType::Input || block->m_nType == ItemType::X) run.m_bUserSet = 1;
    }
    Repaint();
}

void PanelController::RefreshWorkingParameters()
{
    if (IsSimulating()) Sim().Simulation().RefreshWorkingParameters();
}

} // namespace dorvik
