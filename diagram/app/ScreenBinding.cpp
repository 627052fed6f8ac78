/*
 * Takes a snapshot of a diagram window's modes, clocks and simulation for building its
 * text-display screens, and tells whether a screen uses large fonts. Flags and clocks are copied,
 * but the block values are pointed to inside the view, so a snapshot must not outlive its window.
 */
#include "diagram/app/ScreenBinding.h"

#include "diagram/app/SimulationController.h"
#include "diagram/sim/SimClock.h"
#include "diagram/view/DiagramWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace dorvik {

namespace {

PanelClock ToPanelClock(const ClockReading& c) { return PanelClock{c.year, c.month, c.day, c.weekday, c.hour, c.minute}; }

} // namespace

ScreenRunState ScreenStateOf(DiagramWindow& child)
{
    ScreenRunState state;
    DiagramView& view = child.View();
    state.run = &view.RunState();
    state.simulating = view.Modes().simulating;
    state.monitoring = view.Modes().monitoring;
    state.localTime = ToPanelClock(SystemPcClock().Now());
    // Without a simulation controller deviceRun stays false and the device clock keeps its
    // default.
    if (SimulationController* sim = SimulationController::Find(child)) {
        const DiagramSimulation& s = sim->Simulation();
        state.deviceRun = s.m_bDeviceRun != 0;
        if (s.m_pRelayClock) state.deviceClock = ToPanelClock(*s.m_pRelayClock);
    }
    return state;
}

bool LargeFontsFor(const QWidget* widget)
{
    const QScreen* screen = widget ? widget->screen() : QGuiApplication::primaryScreen();
    // The limit itself is not large: 96 gives false, 120 gives true. No screen gives false.
    return screen && screen->logicalDotsPerInchX() > 96.0;
}

} // namespace dorvik
