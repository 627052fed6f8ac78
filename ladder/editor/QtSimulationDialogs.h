#pragma once
// The editor's four simulation input dialogs as Qt windows: created on their first
// show with the editor as parent and placed by the editor's screen geometry, shown
// again while they exist, closed with result 2.
#include "ladder/editor/HubInterfaces.h"
#include "ladder/sim/RunTimeTables.h"
#include "platform/StringTable.h"

#include <QPoint>
#include <QPointer>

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

    // Where a dialog opens, in global coordinates: SimIn at (1, Y0 + 13) of the editor,
    // the others at (X0 + 476, Y0 + 95), (X0 + 200, Y0 + 240) and (X0 + 335, Y0 + 95) of
    // the screen the editor is laid out for (X0 = (width - 475) / 2, Y0 = (height -
    // 476) / 2), kept inside the real screen.
    QPoint Position(SimDialog dialog, const QSize& size) const;

private:
    SimDialogBase* Existing(SimDialog dialog) const;

    QWidget& editor_;
    ProgramTables& t_;
    RunTimeTables& run_;
    const platform::StringTable& strings_;
    QPointer<SimInDialog> simIn_;
    QPointer<SimAnaInDialog> simAnaIn_;
    QPointer<SimExtAnaInDialog> simExtAnaIn_;
    QPointer<SimHighInDialog> simHighIn_;
};

} // namespace selvan
