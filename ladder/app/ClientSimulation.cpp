// The main window's simulation commands: start (302), run (303) and stop (304) of the
// simulation on the PC, and what starting and stopping need of the window.
#include "ladder/app/MyEditClient.h"

#include "ladder/app/MyFrame.h"

namespace selvan {

void MyEditClient::CmSimulationStart()
{
    simulation_.CmSimulationStart();
}

// Run and stop of a linked relay belong to the device link; without a link they run
// and stop the simulation.
void MyEditClient::CmRun()
{
    simulation_.CmRunOffline();
}

void MyEditClient::CmStop()
{
    simulation_.CmStopOffline();
}

void MyEditClient::StartSimulationTimers()
{
    if (!secondTimer_.isActive()) secondTimer_.start();
    if (!minuteTimer_.isActive()) minuteTimer_.start();
}

void MyEditClient::StopSimulationTimers()
{
    secondTimer_.stop();
    minuteTimer_.stop();
}

void MyEditClient::ShowRunModeText(int stringId)
{
    frame_.statusPanes().setText(StatusPanes::Mode, text(stringId));
}

void MyEditClient::FocusMainWindow()
{
    frame_.activateWindow();
    setFocus(Qt::OtherFocusReason);
}

bool MyEditClient::TellRelay(bool)
{
    // No relay exchange exists in this build, so no relay is ever linked here; a link
    // without an exchange counts as a silent relay and changes nothing.
    return false;
}

} // namespace selvan
