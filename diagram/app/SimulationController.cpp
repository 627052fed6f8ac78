#include "diagram/app/SimulationController.h"

#include "diagram/app/PanelController.h"
#include "diagram/model/BlockClasses.h"
#include "diagram/model/Commands.h"
#include "diagram/sim/SimPanelPlacement.h"
#include "diagram/view/DiagramWindow.h"
#include "platform/FrameWatch.h"

#include <QScreen>
#include <QTimer>

#include <optional>
#include <utility>
#include <vector>

namespace dorvik {

namespace {

WindowBox BoxOf(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

} // namespace

SimulationController::SimulationController(DiagramWindow& child, const platform::StringTable& strings)
    : QObject(&child), child_(child), strings_(strings), sim_(child.Document().m_diagram, child.View().RunState(), clock_, *this)
{
    setObjectName(QStringLiteral("simulation"));
    sim_.ReadModes(child.Modes());
    child.View().Editor().SimClicks().SetInput(this);
}

SimulationController::~SimulationController()
{
    // The diagram may already be gone with its window: only the timers stop here.
    onStateChanged = nullptr;
    onPanelsChanged = nullptr;
    for (auto& [id, timer] : timers_) timer->stop();
    // No code of a panel is under way here: they go at once.
    for (QDialog* panel : std::initializer_list<QDialog*>{sliders_, value_, bits_, io_, freq_, analog_})
        if (panel) delete panel;
}

SimulationController& SimulationController::Of(DiagramWindow& child, const platform::StringTable& strings)
{
    if (SimulationController* c = Find(child)) return *c;
    return *new SimulationController(child, strings);
}

SimulationController* SimulationController::Find(DiagramWindow& child)
{
    return child.findChild<SimulationController*>(QStringLiteral("simulation"), Qt::FindDirectChildrenOnly);
}

SimPanelContext SimulationController::Context() const
{
    return {child_.Document().m_nModelCode, child_.Modes()};
}

QTimer* SimulationController::Timer(int id) const
{
    const auto it = timers_.find(id);
    return it == timers_.end() ? nullptr : it->second;
}

void SimulationController::SetTimer(int id, int periodMs)
{
    QTimer*& timer = timers_[id];
    if (!timer) {
        timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, id] { OnTimer(id); });
    }
    timer->start(periodMs);
}

void SimulationController::KillTimer(int id)
{
    if (QTimer* timer = Timer(id)) timer->stop();
}

void SimulationController::OnTimer(int id)
{
    if (!sim_.OnTimer(id)) return;
    if (id == TimerScan) RefreshPanels();
    Repaint();
}

void SimulationController::Repaint() { child_.View().viewport()->update(); }

void SimulationController::RefreshPanels()
{
    if (bits_) bits_->Refresh();
    if (io_) io_->Refresh();
}

void SimulationController::Wire(SimPanelBase* panel)
{
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->changed = [this] {
        RefreshPanels();
        Repaint();
    };
    // Later, when the window that goes may be taking its panels with it.
    connect(panel, &QObject::destroyed, this, [this] {
        QMetaObject::invokeMethod(this, [this] {
            if (onPanelsChanged) onPanelsChanged();
        }, Qt::QueuedConnection);
    });
}

void SimulationController::OnSimulation()
{
    DiagramView& view = child_.View();
    sim_.OnSimulation();
    child_.SetSimulating(sim_.IsSimulating());
    if (sim_.IsSimulating()) {
        OnPanelCommand(cmd::SimIoPanel);
        if (view.Modes().panelView) {
            // The emulated panel has its own terminals: only the frequencies come beside it.
            if (io_) io_->hide();
            OnPanelCommand(cmd::SimHsFreqPanel);
        } else if ((child_.Document().m_nModelCode & ModelNoBaseAnalog) == 0) {
            OnPanelCommand(cmd::AnalogSliders);
            OnPanelCommand(cmd::SimAnalogPanel);
        }
    } else {
        DestroyPanels();
    }
    if (onStateChanged) onStateChanged(sim_.IsSimulating());
    Repaint();
}

bool SimulationController::OnStop()
{
    if (!sim_.IsSimulating()) return false;
    OnSimulation();
    return true;
}

void SimulationController::DestroyPanels()
{
    // The panels may be closed from inside their own code: a marker switched on the I/O
    // panel is forced on the relay, and when that finds the link lost, monitoring ends and
    // closes the panels while the panel's click is still under way. Each is hidden and
    // forgotten at once, and deleted once the code under way has returned.
    const auto drop = [](auto& pointer) {
        QDialog* panel = pointer.data();
        if (!panel) return;
        pointer = nullptr;
        panel->hide();
        panel->deleteLater();
    };
    drop(sliders_);
    drop(value_);
    drop(bits_);
    drop(io_);
    drop(freq_);
    drop(analog_);
}

void SimulationController::OnPanelCommand(int command)
{
    const SimPanelContext c = Context();
    QWidget* parent = &child_;
    const auto toggle = [this, parent, command, c](auto& pointer, auto make) {
        if (!pointer) {
            pointer = make(parent);
            Wire(pointer);
            // Under a window manager the frame comes after the panel is shown: the panel
            // is placed again by it then.
            new platform::FrameWatch(*pointer, [this, panel = QPointer<QWidget>(pointer)] {
                if (panel) Place(panel);
            });
            Place(pointer);
            // The panel view has the inputs on the relay's picture. Where the window has
            // its frame as soon as it is shown, placed again by it.
            if (command != cmd::SimIoPanel || !c.modes.panelView) {
                pointer->show();
                Place(pointer);
            }
        } else if (pointer->isVisible()) {
            delete pointer.data();
        } else {
            pointer->show();
        }
    };
    switch (command) {
    case cmd::SimIoPanel:
        toggle(io_, [this, c](QWidget* p) {
            auto* panel = new SimIoPanel(sim_, c.modelCode, strings_, p);
            panel->Model().m_pSliders = sliders_ ? &sliders_->Model() : nullptr;
            return panel;
        });
        break;
    case cmd::AnalogSliders:
        if (c.modelCode & ModelNoBaseAnalog) return;
        toggle(sliders_, [this, c](QWidget* p) { return new AnalogSliderPanel(sim_, c.modelCode, strings_, p); });
        break;
    case cmd::SimAnalogPanel:
        if (analog_) delete analog_.data();
        else toggle(analog_, [this](QWidget* p) { return new AnalogPanel(sim_, strings_, p); });
        break;
    case cmd::SimHsFreqPanel:
        if (c.modelCode & ModelNoBaseAnalog) return;
        toggle(freq_, [this](QWidget* p) { return new HsFreqPanel(sim_, strings_, p); });
        break;
    case cmd::SimLinkPanel:
        toggle(bits_, [this](QWidget* p) { return new LinkBitPanel(sim_, strings_, p); });
        break;
    default: return;
    }
    // The I/O panel drives the base analog channels through the slider panel while it exists.
    if (io_) io_->Model().m_pSliders = sliders_ ? &sliders_->Model() : nullptr;
    if (sliders_) sliders_->Model().onCommitted = [this] {
        RefreshPanels();
        Repaint();
    };
    if (onPanelsChanged) onPanelsChanged();
}

void SimulationController::Place(QWidget* panel)
{
    panel->adjustSize();
    const QScreen* screen = child_.screen();
    if (!screen) return;
    const QWidget* face = child_.widget() ? child_.widget() : &child_;
    SimPanelSurroundings at{BoxOf(screen->geometry()), BoxOf(screen->availableGeometry()),
                            BoxOf(QRect(face->mapToGlobal(QPoint(0, 0)), face->size())), {}, {}};
    const std::pair<SimPanelKind, QWidget*> panels[] = {{SimPanelKind::Io, io_},
                                                        {SimPanelKind::HsFrequency, freq_},
                                                        {SimPanelKind::AnalogSliders, sliders_},
                                                        {SimPanelKind::Analog, analog_},
                                                        {SimPanelKind::LinkBits, bits_}};
    std::optional<SimPanelKind> kind;
    for (const auto& [k, shown] : panels) {
        if (shown == panel) kind = k;
        else if (shown && shown->isVisible()) at.shown.emplace_back(k, BoxOf(shown->frameGeometry()));
    }
    if (!kind) return;
    // In the panel view no panel covers the relay's LCD and keys.
    if (const PanelController* p = PanelController::Find(child_)) at.lcdAndKeys = BoxOf(p->LcdAndKeysOnScreen());
    const QSize size = panel->frameGeometry().size();
    const WindowBox box = PlaceSimPanel(*kind, size.width(), size.height(), at);
    panel->move(box.x, box.y);
}

void SimulationController::KeepClearOfPanelFace(QWidget* panel)
{
    const PanelController* p = PanelController::Find(child_);
    const QScreen* screen = child_.screen();
    if (!panel || !p || !screen) return;
    const QRect lcd = p->LcdAndKeysOnScreen();
    if (lcd.isEmpty()) return;
    const WindowBox avoid[] = {BoxOf(lcd)};
    const WindowBox box = KeepClearOf(BoxOf(panel->frameGeometry()), avoid, BoxOf(screen->availableGeometry()));
    panel->move(box.x, box.y);
}

void SimulationController::OperandSwitched(char kind, int n, int value)
{
    const int code = child_.Document().m_nModelCode;
    const int k = kind == 'I' ? 0 : kind == 'X' ? 1 : kind == 'M' ? 4 : kind == 'N' ? 5 : -1;
    const int previous = [&] {
        const int* e = sim_.m_io.Entry(k, n);
        return e ? *e : 0;
    }();
    if (int* e = sim_.m_io.Entry(k, n)) *e = value;
    // An analog input used as a digital one: while the slider panel is open its channel
    // follows as on the I/O panel; without the panel the analog value stays.
    const bool analogTwin = kind == 'I' && n >= 9 && n <= 12 && !((code & ModelWidePanel) && (code & ModelNoBaseAnalog));
    if (analogTwin && sliders_) {
        const int channel = n - 9;
        sim_.diagram().m_fAnalog[static_cast<std::size_t>(channel)] = value ? 9.98f : 4.99f;
        sliders_->Model().SetState(channel, previous);
        if (value) sliders_->Model().OnButton(channel);
        else sliders_->Model().OffButton(channel);
    }
    RefreshPanels();
    Repaint();
}

void SimulationController::OpenHsValueDialog(int index, LogicalPoint client)
{
    const auto* hs = BlockAs<CHSInput>(child_.Document().m_diagram.m_blockList.At(index));
    if (!hs || !sim_.IsSimulating()) return;
    CloseValueDialog();
    value_ = new InputValueDialog(sim_, index, hs->m_nFrequency, strings_, &child_);
    Wire(value_);
    value_->move(child_.View().viewport()->mapToGlobal(QPoint(client.x, client.y)));
    value_->show();
}

void SimulationController::CloseValueDialog()
{
    if (value_) delete value_.data();
}

void SimulationController::PauseTimers()
{
    KillTimer(TimerScan);
    KillTimer(TimerBlocks);
}

void SimulationController::ResumeTimers()
{
    if (!sim_.IsSimulating()) return;
    SetTimer(TimerScan, ScanPeriodMs);
    SetTimer(TimerBlocks, ScanPeriodMs);
}

bool SimulationController::OnBlockClicked(int blockIndex, const QPoint& globalPos)
{
    if (!sim_.IsSimulating()) return false;
    CItemBase* block = child_.Document().m_diagram.m_blockList.At(blockIndex);
    if (!block) return false;
    if (auto* hs = BlockAs<CHSInput>(block)) {
        if (value_) delete value_.data();
        value_ = new InputValueDialog(sim_, blockIndex, hs->m_nFrequency, strings_, &child_);
        Wire(value_);
        value_->move(globalPos);
        value_->show();
        return true;
    }
    SimIoPanelModel model(sim_, child_.Document().m_nModelCode);
    model.m_pSliders = sliders_ ? &sliders_->Model() : nullptr;
    if (!model.ClickBlock(block->m_strLabel)) return false;
    RefreshPanels();
    Repaint();
    return true;
}

bool SimulationController::PanelChecked(int command) const
{
    switch (command) {
    case cmd::SimIoPanel: return io_ && io_->isVisible();
    case cmd::AnalogSliders: return sliders_ && sliders_->isVisible();
    case cmd::SimAnalogPanel: return analog_ != nullptr;
    case cmd::SimHsFreqPanel: return freq_ && freq_->isVisible();
    case cmd::SimLinkPanel: return bits_ && bits_->isVisible();
    default: return false;
    }
}

} // namespace dorvik
