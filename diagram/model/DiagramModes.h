#pragma once
// The modes of one diagram window: whether its diagram is simulated, a relay running it
// is monitored, the emulated panel is shown in place of the diagram, the relay link is up
// for it, and a program goes up from or down to the relay. The window owns the one value
// and alone changes it; the view, the editor's mouse handling, the simulation and the
// relay commands read it.

namespace dorvik {

struct DiagramModes {
    bool simulating = false;
    bool monitoring = false;
    bool panelView = false;
    bool connected = false;
    bool uploading = false;
    bool downloading = false;

    // The diagram runs: simulated, or on a monitored relay.
    bool Running() const { return simulating || monitoring; }
    friend bool operator==(const DiagramModes&, const DiagramModes&) = default;
};

} // namespace dorvik
