#pragma once
// The editor's four simulation input dialogs as Qt windows: created on their first
// show with the editor as parent and placed by the editor's screen geometry clear of
// the main window's menu bar and toolbar, of each other and of the view's work
// (SimDialogPlacement.h), by their frames (placed again once the window manager has
// given them their frames), shown again while they exist, closed with result 2.
#include "ladder/editor/HubInterfaces.h"
#include "ladder/editor/SimDialogPlacement.h"
#include "ladder/sim/RunTimeTables.h"
#include "platform/StringTable.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <vector>

class QWidget;

namespace selvan {

class SimInDialog;
class SimAnaInDialog;
class SimExtAnaInDialog;
class SimHighInDialog;
class SimDialogBase;

class QtSimulationDialogs : public SimulationDialogs {
public:
    QtSimulationDialogs(QWidget& editor, ProgramTables& tables, RunTimeTables& run,
                        const platform::StringTable& strings);
    ~QtSimulationDialogs() override;

    void Create(SimDialog dialog) override;
    void MakeVisible(SimDialog dialog) override;
    void Close(SimDialog dialog) override;
    void ShowStates() override;
    void ShowValues() override;

    // The dialog while it exists (null otherwise).
    SimInDialog* simIn() const;
    SimAnaInDialog* simAnaIn() const;
    SimExtAnaInDialog* simExtAnaIn() const;
    SimHighInDialog* simHighIn() const;

    // What the view shows that the dialogs leave uncovered, in the editor's client
    // pixels; asked each time a dialog is placed (none until set).
    void setWork(std::function<std::vector<lcd::PanelRect>()> work) { work_ = std::move(work); }
    // The main window's menu bar and toolbar on the real screen, which no dialog covers;
    // asked each time a dialog is placed (none until set).
    void setFrameBars(std::function<std::vector<WindowBox>()> bars) { bars_ = std::move(bars); }

    // Where a dialog of the given outer size opens, in global coordinates: at its place
    // (SimDialogPlacement.h), clear of the main window's bars, the other dialogs shown and
    // the view's work, inside the real screen.
    QPoint Position(SimDialog dialog, const QSize& size) const;

    // After the view changed: the shown dialogs clear of the bars, the new view's work and
    // each other stay; the others move clear of them, or where there is no room, to where
    // they cover the least.
    void KeepClearOfView();

private:
    // KeepClearOfView once after the events of the moment, however many windows opened or
    // had their frames changed in them.
    void KeepClearOfViewLater();
    SimDialogBase* Existing(SimDialog dialog) const;
    SimDialogScreen Screen() const;
    // The outer boxes of the shown dialogs other than `except`.
    std::vector<WindowBox> ShownBoxes(const SimDialogBase* except) const;
    void Place(SimDialog dialog, SimDialogBase& d) const;

    QWidget& editor_;
    ProgramTables& t_;
    RunTimeTables& run_;
    const platform::StringTable& strings_;
    QPointer<SimInDialog> simIn_;
    QPointer<SimAnaInDialog> simAnaIn_;
    QPointer<SimExtAnaInDialog> simExtAnaIn_;
    QPointer<SimHighInDialog> simHighIn_;
    std::function<std::vector<lcd::PanelRect>()> work_;
    std::function<std::vector<WindowBox>()> bars_;
    QObject later_;   // the placement waiting for the events of the moment goes with us
    bool placingLater_ = false;
};

} // namespace selvan
