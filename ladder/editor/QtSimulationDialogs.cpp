#include "ladder/editor/QtSimulationDialogs.h"

#include "ladder/editor/EditorGeometry.h"
#include "ladder/sim/SimAnaInDialog.h"
#include "ladder/sim/SimHighInDialog.h"
#include "ladder/sim/SimInDialog.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace selvan {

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

QPoint QtSimulationDialogs::Position(SimDialog dialog, const QSize& size) const
{
    const ScreenMetrics screen = StoredScreenMetrics(t_);
    const int x0 = LadderOriginXFor(screen);
    const int y0 = PanelOriginYFor(screen);
    QPoint at;
    switch (dialog) {
    case SimDialog::SimIn: at = editor_.mapToGlobal(QPoint(1, y0 + 13)); break;
    case SimDialog::SimAnaIn: at = QPoint(x0 + 476, y0 + 95); break;
    case SimDialog::SimHighIn: at = QPoint(x0 + 200, y0 + 240); break;
    case SimDialog::SimExtAnaIn: at = QPoint(x0 + 335, y0 + 95); break;
    }
    // The editor's screen starts where the editor's margin does.
    if (dialog != SimDialog::SimIn) at = editor_.mapToGlobal(at - QPoint(EditorLeft, EditorTop));
    if (const QScreen* real = editor_.screen()) {
        const QRect area = real->availableGeometry();
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - size.width())));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - size.height())));
    }
    return at;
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
    created->MoveTo(Position(dialog, created->frameGeometry().size()));
    created->show();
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
