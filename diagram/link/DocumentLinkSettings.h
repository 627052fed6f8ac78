#pragma once
// The link settings of a diagram document: the station number and relay settings kept
// with its diagram, its model, its data-link and counter blocks.
#include "diagram/link/LinkSettings.h"
#include "diagram/model/DiagramDocument.h"
#include "diagram/sim/RunState.h"

namespace dorvik {

class DocumentLinkSettings final : public DiagramLinkSettings {
public:
    // `run` is the run-time table of the document's window (the counters' counts).
    DocumentLinkSettings(CMirelPCDoc& doc, DiagramRunState& run) : doc_(doc), run_(run) {}
    CMirelPCDoc& Document() { return doc_; }

    int StationNumber() const override { return doc_.m_diagram.m_nIdNumber; }
    void SetStationNumber(int station) override { doc_.m_diagram.m_nIdNumber = station; }
    int Language() const override { return doc_.m_diagram.m_settings.m_nLanguage; }
    void SetLanguage(int language) override { doc_.m_diagram.m_settings.m_nLanguage = language; }
    SystemSettings System() const override;
    void SetSystem(const SystemSettings& settings) override;
    ExpansionSettings Expansion() const override;
    void SetExpansion(const ExpansionSettings& settings) override;
    int Password() const override { return doc_.m_diagram.m_settings.m_nPassword; }
    void SetPassword(int password) override { doc_.m_diagram.m_settings.m_nPassword = password; }
    AnalogChannels Analog() const override;
    void SetAnalog(int channel, const AnalogChannel& settings) override;
    int ModelCode() const override { return doc_.m_nModelCode; }
    bool HasExpansionInputs() const override { return doc_.Model() && doc_.Model()->m_nXInputs > 0; }
    void AdoptDeviceModel(int modelIndex) override;
    void MarkModified() override { doc_.m_bModified = true; }
    void SetLinkBlockAddresses() override;
    void ClearCounterCounts() override;

private:
    CMirelPCDoc& doc_;
    DiagramRunState& run_;
};

} // namespace dorvik
