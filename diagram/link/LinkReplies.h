#pragma once
// The replies Dorvik reads, decoded with every field checked against its range. A reply
// whose field is out of range gives no value and a problem text that names the field:
// the caller reports it as a protocol error and stores nothing.
#include "diagram/link/LinkFrames.h"
#include "diagram/link/LinkSettings.h"
#include "relaylink/DeviceReply.h"

#include <optional>
#include <string>

namespace dorvik {

template <class T>
struct Decoded {
    std::optional<T> value;
    std::string problem;      // set when there is no value
    explicit operator bool() const { return value.has_value(); }
    const T& operator*() const { return *value; }
    const T* operator->() const { return &*value; }
};

// "MR": run state, firmware version, model code, password flag.
struct ModelReply {
    bool running = false;
    char versionMajor = '0';
    char versionMinor = '0';
    int modelCode = 0;               // 0..255
    bool passwordSet = false;
    // The version as the status bar shows it, "2.1".
    std::string VersionText() const { return std::string{versionMajor, '.', versionMinor}; }
};
Decoded<ModelReply> DecodeModelReply(const relaylink::DeviceReply& reply);

// "SR": language 1..7, the edit-mode digit and the four setting digits.
struct SystemReply {
    int language = 1;
    char editMode = '1';
    SystemSettings settings;
};
Decoded<SystemReply> DecodeSystemReply(const relaylink::DeviceReply& reply);

Decoded<ExpansionSettings> DecodeExpansionReply(const relaylink::DeviceReply& reply);
Decoded<AnalogChannel> DecodeAnalogReply(const relaylink::DeviceReply& reply);
// "IR": the station number 0..99.
Decoded<int> DecodeIdReply(const relaylink::DeviceReply& reply);
// "PA": true when the password was accepted ('0'), false for '1'.
Decoded<bool> DecodePasswordReply(const relaylink::DeviceReply& reply);
// "BRR01" field by field (seconds are not read): each field that is a number inside its
// range (weekday 0..6, hour 0..23, minute 0..59, year 0..99, month 1..12, day 1..31). A
// relay whose clock was never set answers month 00 and day 00: those fields are not taken.
struct ClockFields {
    bool running = false;    // the clock state '1'
    std::optional<int> weekday, hour, minute, year, month, day;
    // Every field in range and the clock running: a date and time to go by.
    bool Complete() const;
    // The fields in range into `clock`; each other field keeps what `clock` had.
    void ApplyTo(DeviceClock& clock) const;
};
// Nothing when the reply is no clock reply (not accepted, or not 14 data characters).
std::optional<ClockFields> DecodeClockFields(const relaylink::DeviceReply& reply);

} // namespace dorvik
