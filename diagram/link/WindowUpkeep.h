#pragma once
// Keeps the program's windows on the screen while the relay link holds the thread. A
// transfer or a connect waits on the relay for seconds at a time, and the boxes that say
// what the link is doing must meanwhile be mapped, painted, and drawn again when they are
// uncovered. The upkeep lets through the window system's events and the paint requests
// only: not the user's input, timers or the notifiers of the serial port, so that no
// command, poll or runner step starts inside an exchange; a window is not closed while an
// exchange is under way. It is never entered from inside itself.
#include <chrono>

class QWidget;

namespace dorvik {

class WindowUpkeep {
public:
    // How often a blocking exchange that waits on the relay draws the windows.
    static constexpr std::chrono::milliseconds Every{50};
    // How long a box that is shown is waited for to be on the screen.
    static constexpr std::chrono::milliseconds ShowLimit{500};

    // Draws what waits to be drawn and takes the window system's news (exposes, moves).
    void Keep();
    // Shows `box` and returns once the window system has put it on the screen, drawn
    // whole (or after ShowLimit, when the window system does not show it).
    void ShowDrawn(QWidget& box);

private:
    bool keeping_ = false;
};

} // namespace dorvik
