/*
 * Puts a LinkSession between test doubles, so that a test can run an exchange and then look at its
 * effects. Frames go over the scripted line to the simulated relay and the replies come back the
 * same way. Messages to the user land in a recording sink, changed settings in public fields, and
 * requests to the host in a list of strings in call order. The host refers back to the session,
 * since it runs the station search on it and reads its flags.
 */
#pragma once
// What the link tests share: the diagram's settings in memory, a host that records what
// the exchange did to timers, port and monitor mode and runs the station search to its
// end, and a session on a scripted line to a RelayDevice.
#include "diagram/link/IdSearch.h"
#include "diagram/link/LinkSession.h"
#include "relaylink/SerialLine.h"
#include "tests/support/DorvikRelay.h"
#include "tests/support/ScriptedSerialLine.h"

#include <algorithm>
#include <string>
#include <vector>

namespace dorvik::linktest {

// Tests set start values straight in the fields and read back there what came in through the
// setters.
class StoredLinkSettings final : public DiagramLinkSettings {
public:
    // adoptedModel stays -1 until AdoptDeviceModel is called, so no adoption can be told from
    // index 0.
    int station = 1, language = 1, password = 0, modelCode = 0x04, adoptedModel = -1;
    bool hasExpansion = true;
    SystemSettings system;
    ExpansionSettings expansion;
    AnalogChannels analog{};
    int modifiedCount = 0, linkAddressCount = 0, counterClears = 0;

    int StationNumber() const override { return station; }
    void SetStationNumber(int s) override { station = s; }
    int Language() const override { return language; }
    void SetLanguage(int l) override { language = l; }
    SystemSettings System() const override { return system; }
    void SetSystem(const SystemSettings& s) override { system = s; }
    ExpansionSettings Expansion() const override { return expansion; }
    void SetExpansion(const ExpansionSettings& e) override { expansion = e; }
    int Password() const override { return password; }
    void SetPassword(int p) override { password = p; }
    AnalogChannels Analog() const override { return analog; }
    // at() throws on a channel beyond the end; a negative one becomes a huge index in the cast and
    // throws too.
    void SetAnalog(int channel, const AnalogChannel& a) override { analog.at(static_cast<std::size_t>(channel)) = a; }
    int ModelCode() const override { return modelCode; }
    bool HasExpansionInputs() const override { return hasExpansion; }
    void AdoptDeviceModel(int index) override { adoptedModel = index; }
    void MarkModified() override { ++modifiedCount; }
    void SetLinkBlockAddresses() override { ++linkAddressCount; }
    void ClearCounterCounts() override { ++counterClears; }
};

class RecordingHost final : public LinkHost {
public:
    explicit RecordingHost(LinkSession& s) : session(s) {}
    LinkSession& session;
    std::vector<std::string> calls;      // "kill 6", "set 6 400", "hide", "search 0-99 quiet", "close", ...
    bool portOpen = true;

    void KillTimer(int id) override { calls.push_back("kill " + std::to_string(id)); }
    void SetTimer(int id, int ms) override { calls.push_back("set " + std::to_string(id) + " " + std::to_string(ms)); }
    void HideTransferProgress() override { calls.push_back("hide"); }
    // The search runs to its end inside this call, on the session that asked for it. The call is
    // recorded first, so entries caused by the search come after it.
    std::optional<int> RunIdSearch(int low, int high, bool quiet) override
    {
        calls.push_back("search " + std::to_string(low) + "-" + std::to_string(high) + (quiet ? " quiet" : ""));
        return IdSearch(session, low, high, quiet).RunToEnd();
    }
    void ClosePort() override
    {
        calls.push_back("close");
        portOpen = false;
    }
    // The flag is read at the moment of the call, so the entry still tells its value if the
    // session clears it later.
    void LeaveMonitor() override { calls.push_back(session.flags.m_bLinkLost ? "leave monitor (lost)" : "leave monitor"); }
    void Repaint() override { calls.push_back("repaint"); }
    bool dialogUp = false;
    bool DialogUp() const override { return dialogUp; }
    // Whole entries are compared: "set 6 400" is found, "set 6" is not.
    bool called(const std::string& c) const { return std::find(calls.begin(), calls.end(), c) != calls.end(); }
};

// A session on a scripted line (virtual clock) to a relay in diagram mode at station 1.
struct ScriptedLink {
    // Members are built in this order, and each needs those above it: the line takes the relay,
    // the session the line and messages, the host the session.
    relaytest::RelayDevice relay;
    relaytest::ScriptedSerialLine line{relaytest::ScriptedSerialLine::relay(relay)};
    platform::RecordingMessageSink messages;
    StoredLinkSettings doc;
    LinkSession session{line, messages};
    RecordingHost host{session};
    ScriptedLink()
    {
        relaytest::makeDiagramRelay(relay.state);
        session.Bind(doc, host);
        // The session holds its own station number beside the document's, so the two are made
        // equal here.
        session.g_nIdNumber = doc.station;
    }
    // Gives the main text of each message only; arguments and appended texts have to be checked on
    // messages.shown.
    std::vector<int> shownTexts() const
    {
        std::vector<int> out;
        for (const auto& m : messages.shown) out.push_back(m.textId);
        return out;
    }
};

} // namespace dorvik::linktest
