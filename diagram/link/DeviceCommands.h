#pragma once
// The relay commands that need no diagram blocks: connect (after the port dialog opened
// the port), run and stop, and what the OK buttons of the device dialogs send. Each
// runs its frames through the link session, which has reported every failed exchange;
// a value reaches the diagram's settings only after the relay accepted it.
#include "diagram/link/LinkSession.h"

#include <optional>

namespace dorvik {

// What the port dialog hands to connect.
struct PortChoice {
    int m_nSearchMode = 0;          // 1: search the station number over the range
    int m_nLowId = 0;
    int m_nHighId = 99;
};

struct ConnectResult {
    enum class Kind {
        Failed,          // reported; the port is closed
        Connected,       // the diagram has the relay's model and the link is up
        Unsuitable,      // the relay's model does not suit the diagram: connect a new diagram
    };
    Kind kind = Kind::Failed;
    int modelIndex = 0;             // the relay's model index
    bool running = false;           // the relay is in RUN: the caller turns monitoring on
};

// Connect on an open port: "MR" (with the station search when chosen), "SR", "MR", the
// model check, then the link is up under the number that answered.
ConnectResult ConnectDevice(LinkSession& session, const PortChoice& choice);
// Connect on the new diagram made for an unsuitable relay (its model already set).
ConnectResult ReconnectDevice(LinkSession& session);

// "RU" and "ST"; true when the relay acknowledged.
bool StartDevice(LinkSession& session);
bool StopDevice(LinkSession& session);

// "MR": whether the relay's program has a password; nullopt when it failed (reported).
std::optional<bool> ReadDevicePasswordFlag(LinkSession& session);

// What a device dialog does after its OK.
enum class DialogEnd { Close, StayOpen };

// The language dialog: "SR", then "SW" with the new language (1..7) and the relay's own
// setting digits; the diagram takes the language when the relay accepted it.
DialogEnd ApplyDeviceLanguage(LinkSession& session, int language);

// The password dialog of a relay that has a password. Opening: "IR" (the number the
// relay answers under) and "MR"; true when the relay's program has a password (the old
// password field is offered only then).
std::optional<bool> OpenChangePassword(LinkSession& session);
// OK: the old password unlocks, then the new one is sent and kept. A wrong old password
// shows its message and closes.
DialogEnd ApplyChangePassword(LinkSession& session, bool passwordSet, int oldPassword, int newPassword);
// The password dialog of a relay without one: "PA" with the new password.
DialogEnd ApplySetPassword(LinkSession& session, int password);

// The password prompt before a transfer or monitoring.
enum class PasswordPromptMode { Write = 0, Read = 1 };
struct PasswordPromptResult {
    DialogEnd end = DialogEnd::Close;
    bool accepted = false;
    bool clearInstead = false;      // write: go on without the password (the write clears the relay)
};
// The typed password unlocks the relay; it is not kept anywhere.
PasswordPromptResult ApplyPasswordPrompt(LinkSession& session, PasswordPromptMode mode, bool noPassword,
                                         int password);

// The settings dialog's values.
struct DeviceSettingsValues {
    int station = 0;
    SystemSettings system;
    ExpansionSettings expansion;
};
// OK: not connected, the diagram takes the values; connected, "IW" under the old number,
// then "SW" and "XW" under the new one, each value taken when the relay accepted it.
// Then counters that keep no count are cleared and the link blocks follow the station.
DialogEnd ApplyDeviceSettings(LinkSession& session, const DeviceSettingsValues& values);

// The analog channel settings: while connected an "AW" per channel, the first failure
// ends the loop; a channel is taken when the relay accepted it (all four when not
// connected). A failure keeps the dialog open with what was typed, as the settings and
// language dialogs do.
DialogEnd ApplyAnalogSettings(LinkSession& session, const AnalogChannels& channels);

} // namespace dorvik
