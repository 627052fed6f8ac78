#include "ladder/editor/QtSimulationDialogs.h"

#include "ladder/editor/EditorGeometry.h"
#include "ladder/sim/SimAnaInDialog.h"
#include "ladder/sim/SimHighInDialog.h"
#include "ladder/sim/SimInDialog.h"
#include "platform/FrameWatch.h"

#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace selvan {

namespace {
constexpr SimDialog AllDialogs[] = {SimDialog::SimIn, SimDialog::SimAnaIn, SimDialog::SimHighIn, SimDialog::SimExtAnaIn};
} // namespace

QtSimulationDialogs::QtSimulationDialogs(QWidget& editor, ProgramTables& tables, RunTimeTables& run,
                                         const platform::StringTable& strings)
    : editor_(editor), t_(tables), run_(run), strings_(strings)
{
}

// The dialogs are children of the editor window and go with it.
QtSimulationDialogs::~QtSimulationDialogs() = default;

SimInDialog* QtSimulationDialogs::simIn() const { return simIn_; }
SimAnaInDialog* QtSimulationDialogs::simAnaIn() const { return simAnaIn_; }
SimExtAnaInDialog* QtSimulationDialogs::simExtAnaIn() const { return simExtAnaIn_; }
SimHighInDialog* QtSimulationDialogs::simHighIn() const { return simHighIn_; }

SimDialogBase* QtSimulationDialogs::Existing(SimDialog dialog) const
{
    switch (dialog) {
    case SimDialog::SimIn: return simIn_;
    case SimDialog::SimAnaIn: return simAnaIn_;
    case SimDialog::SimHighIn: return simHighIn_;
    case SimDialog::SimExtAnaIn: break;
    }
    return simExtAnaIn_;
}

SimDialogScreen QtSimulationDialogs::Screen() const
{
    SimDialogScreen s;
    s.screen = StoredScreenMetrics(t_);
    const QPoint origin = editor_.mapToGlobal(QPoint(0, 0));
    s.editorX = origin.x();
    s.editorY = origin.y();
    if (const QScreen* real = editor_.screen()) {
        const QRect area = real->availableGeometry();
        s.area = {area.x(), area.y(), area.width(), area.height()};
    }
    if (bars_) s.bars = bars_();
    return s;
}

std::vector<WindowBox> QtSimulationDialogs::ShownBoxes(const SimDialogBase* except) const
{
    std::vector<WindowBox> boxes;
    for (SimDialog dialog : AllDialogs) {
        const SimDialogBase* d = Existing(dialog);
        if (!d || d == except || !d->isVisible()) continue;
        const QRect r = d->frameGeometry();
        boxes.push_back({r.x(), r.y(), r.width(), r.height()});
    }
    return boxes;
}

QPoint QtSimulationDialogs::Position(SimDialog dialog, const QSize& size) const
{
    const std::vector<lcd::PanelRect> work = work_ ? work_() : std::vector<lcd::PanelRect>{};
    const WindowBox box =
        PlaceSimDialog(dialog, size.width(), size.height(), Screen(), ShownBoxes(Existing(dialog)), work);
    return {box.x, box.y};
}

void QtSimulationDialogs::Place(SimDialog dialog, SimDialogBase& d) const
{
    // A window's place is that of its frame, which is what must not cover anything.
    d.MoveTo(Position(dialog, d.frameGeometry().size()));
}

void QtSimulationDialogs::KeepClearOfView()
{
    std::vector<ShownSimDialog> shown;
    for (SimDialog dialog : AllDialogs) {
        const SimDialogBase* d = Existing(dialog);
        if (!d || !d->isVisible()) continue;
        const QRect r = d->frameGeometry();
        shown.push_back({dialog, {r.x(), r.y(), r.width(), r.height()}});
    }
    const std::vector<lcd::PanelRect> work = work_ ? work_() : std::vector<lcd::PanelRect>{};
    KeepSimDialogsClear(shown, Screen(), work);
    for (const ShownSimDialog& d : shown) Existing(d.dialog)->MoveTo(QPoint(d.box.x, d.box.y));
}

void QtSimulationDialogs::KeepClearOfViewLater()
{
    if (placingLater_) return;
    placingLater_ = true;
    QTimer::singleShot(0, &later_, [this] {
        placingLater_ = false;
        KeepClearOfView();
    });
}

void QtSimulationDialogs::Create(SimDialog dialog)
{
    SimDialogBase* created = nullptr;
    switch (dialog) {
    case SimDialog::SimIn:
        simIn_ = new SimInDialog(&editor_, t_, run_, strings_);
        simIn_->SetupWindow();
        created = simIn_;
        break;
    case SimDialog::SimAnaIn:
        simAnaIn_ = new SimAnaInDialog(&editor_, t_, run_, strings_);
        simAnaIn_->SetupWindow();
        created = simAnaIn_;
        break;
    case SimDialog::SimHighIn:
        simHighIn_ = new SimHighInDialog(&editor_, t_, strings_);
        simHighIn_->SetupWindow();
        created = simHighIn_;
        break;
    case SimDialog::SimExtAnaIn:
        simExtAnaIn_ = new SimExtAnaInDialog(&editor_, t_, strings_);
        simExtAnaIn_->SetupWindow();
        created = simExtAnaIn_;
        break;
    }
    created->adjustSize();
    // Under a window manager the frame comes later: then all are placed again by their
    // frames, once for all the windows whose frames came at the same moment.
    new platform::FrameWatch(*created, [this] { KeepClearOfViewLater(); });
    Place(dialog, *created);
    created->show();
    // Where the window has its frame as soon as it is shown, placed again by it.
    Place(dialog, *created);
    // Where it found no place clear of the others and of the work, the dialogs shown
    // make room for each other: once the dialogs opened together are all shown and the
    // view they open for is laid out (a change of view opens them before it lays out the
    // view).
    KeepClearOfViewLater();
}

void QtSimulationDialogs::MakeVisible(SimDialog dialog)
{
    SimDialogBase* d = Existing(dialog);
    if (!d) {   // gone with an earlier editor window
        Create(dialog);
        return;
    }
    d->show();
    d->raise();
}

void QtSimulationDialogs::Close(SimDialog dialog)
{
    if (SimDialogBase* d = Existing(dialog)) d->done(SimDialogCloseResult);
}

void QtSimulationDialogs::ShowStates()
{
    if (simIn_) simIn_->ShowStates();
}

void QtSimulationDialogs::ShowValues()
{
    if (simAnaIn_) simAnaIn_->ShowValues();
}

} // namespace selvan
