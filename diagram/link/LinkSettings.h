#pragma once
// What the relay commands read and write of the diagram: the station number, the relay
// menu language, the system and expansion settings, the program password, the analog
// channel settings and the model. The diagram's document implements it; tests use
// StoredLinkSettings. Every setter is called only with a value the relay accepted (or,
// while not connected, the dialog's checked value).
#include <array>

namespace dorvik {

// The four setting digits of "SR"/"SW" after the language and the edit mode, in frame
// order: byte 9 option 2, byte 10 the mode, byte 11 option 1, byte 12 retain counters.
struct SystemSettings {
    int m_bSysOption2 = 0;
    int m_nSysMode = 1;
    int m_bSysOption1 = 0;
    int m_bRetainCounters = 0;
    friend bool operator==(const SystemSettings&, const SystemSettings&) = default;
};

// The two digits of "XR"/"XW".
struct ExpansionSettings {
    int m_nExpUnits = 0;     // 0..3 groups of four expansion points
    int m_bExpOption = 0;
    friend bool operator==(const ExpansionSettings&, const ExpansionSettings&) = default;
};

// One analog channel: display gain 0..999 and signed offset -50..50 with its sign flag
// (1 '+', 0 '-', kept apart so that "-0" survives).
struct AnalogChannel {
    int m_nAnaGain = 10;
    int m_nAnaOffset = 0;
    int m_nAnaOffsetSign = 1;
    friend bool operator==(const AnalogChannel&, const AnalogChannel&) = default;
};
using AnalogChannels = std::array<AnalogChannel, 4>;

class DiagramLinkSettings {
public:
    virtual ~DiagramLinkSettings() = default;

    virtual int StationNumber() const = 0;                 // 0..99
    virtual void SetStationNumber(int station) = 0;
    virtual int Language() const = 0;                      // 1..7
    virtual void SetLanguage(int language) = 0;
    virtual SystemSettings System() const = 0;
    virtual void SetSystem(const SystemSettings& settings) = 0;
    virtual ExpansionSettings Expansion() const = 0;
    virtual void SetExpansion(const ExpansionSettings& settings) = 0;
    virtual int Password() const = 0;                      // 0..9999, 0 none
    virtual void SetPassword(int password) = 0;
    virtual AnalogChannels Analog() const = 0;
    virtual void SetAnalog(int channel, const AnalogChannel& settings) = 0;   // channel 0..3

    // The document's model code and whether its model has expansion inputs.
    virtual int ModelCode() const = 0;
    virtual bool HasExpansionInputs() const = 0;
    // Makes the relay's model (index 0..7) the document's own: model tables, name pool,
    // panel geometry, a fresh undo history.
    virtual void AdoptDeviceModel(int modelIndex) = 0;

    virtual void MarkModified() = 0;
    // Data-link blocks that send take their station slot and first link bit from the
    // station number.
    virtual void SetLinkBlockAddresses() = 0;
    // Every counter block's count back to 0 (counters no longer keep their count).
    virtual void ClearCounterCounts() = 0;
};

} // namespace dorvik
