// The main window's simulation commands: start (302), run (303) and stop (304) of the
// simulation on the PC, and what starting and stopping need of the window.
#include "ladder/app/ClientArea.h"

#include "ladder/app/MainWindow.h"
#include "ladder/app/SelvanApplication.h"
#include "ladder/link/DeviceOperations.h"

namespace selvan {

void ClientArea::CmSimulationStart()
{
    simulation_.CmSimulationStart();
}

// Run and stop of a linked relay belong to the device link; without a link they run
// and stop the simulation.
void ClientArea::CmRun()
{
    ProgramTables& t = app_.tables();
    if (!t.Mode.Linked) {
        simulation_.CmRunOffline();
        return;
    }
    closeFind();
    device_->DeviceRun();
    t.Mode.CtrlDown = false;
}

void ClientArea::CmStop()
{
    ProgramTables& t = app_.tables();
    if (!t.Mode.Linked) {
        simulation_.CmStopOffline();
        return;
    }
    closeFind();
    // The relay's stop ends the simulation with it; a relay that did not stop (shown by
    // the stop itself) leaves the simulation running, and is not asked a second time.
    device_->DeviceStop();
    t.Mode.CtrlDown = false;
}

void ClientArea::StartSimulationTimers()
{
    if (!secondTimer_.isActive()) secondTimer_.start();
    if (!minuteTimer_.isActive()) minuteTimer_.start();
}

void ClientArea::StopSimulationTimers()
{
    secondTimer_.stop();
    minuteTimer_.stop();
}

void ClientArea::ShowRunModeText(int stringId)
{
    frame_.statusPanes().setText(StatusPanes::Mode, text(stringId));
}

void ClientArea::FocusMainWindow()
{
    frame_.activateWindow();
    setFocus(Qt::OtherFocusReason);
}

bool ClientArea::TellRelay(bool run)
{
    return device_->TellRelay(run);
}

} // namespace selvan
