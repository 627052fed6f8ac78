/*
 * Moves link settings between the open document and the value structs the link works with, field
 * by field, so callers get copies and never a reference into the diagram. The setters that copy
 * values leave the modified flag alone; MarkModified raises it separately. Counter counts are the
 * exception to document storage: they live in the window's run-time table.
 */
#include "diagram/link/DocumentLinkSettings.h"

#include "diagram/model/BlockClasses.h"

namespace dorvik {

SystemSettings DocumentLinkSettings::System() const
{
    const DeviceSettings& s = doc_.m_diagram.m_settings;
    // Filled by position, so the order here must follow the member order of SystemSettings, with
    // option 2 first.
    return {s.m_bSysOption2, s.m_nSysMode, s.m_bSysOption1, s.m_bRetainCounters};
}

void DocumentLinkSettings::SetSystem(const SystemSettings& v)
{
    DeviceSettings& s = doc_.m_diagram.m_settings;
    s.m_bSysOption2 = v.m_bSysOption2;
    s.m_nSysMode = v.m_nSysMode;
    s.m_bSysOption1 = v.m_bSysOption1;
    s.m_bRetainCounters = v.m_bRetainCounters;
}

ExpansionSettings DocumentLinkSettings::Expansion() const
{
    const DeviceSettings& s = doc_.m_diagram.m_settings;
    return {s.m_nExpUnits, s.m_bExpOption};
}

void DocumentLinkSettings::SetExpansion(const ExpansionSettings& v)
{
    DeviceSettings& s = doc_.m_diagram.m_settings;
    s.m_nExpUnits = v.m_nExpUnits;
    s.m_bExpOption = v.m_bExpOption;
}

AnalogChannels DocumentLinkSettings::Analog() const
{
    const DeviceSettings& s = doc_.m_diagram.m_settings;
    AnalogChannels out;
    // Any nonzero stored sign reads back as 1.
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = {s.m_nAnaGain[i], s.m_nAnaOffset[i], s.m_nAnaOffsetSign[i] ? 1 : 0};
    return out;
}

void DocumentLinkSettings::SetAnalog(int channel, const AnalogChannel& a)
{
    // A channel outside 0..3 is dropped silently, which keeps the index inside the four-channel
    // arrays.
    if (channel < 0 || channel > 3) return;
    const auto i = static_cast<std::size_t>(channel);
    DeviceSettings& s = doc_.m_diagram.m_settings;
    s.m_nAnaGain[i] = a.m_nAnaGain;
    s.m_nAnaOffset[i] = a.m_nAnaOffset;
    s.m_nAnaOffsetSign[i] = a.m_nAnaOffsetSign;
}

void DocumentLinkSettings::AdoptDeviceModel(int modelIndex)
{
    // The same index returns early, so the undo history survives; a refused model change also
    // leaves the name pool usage and history untouched.
    if (modelIndex == doc_.m_nModelIndex) return;
    if (!doc_.ChangeModel(modelIndex)) return;
    doc_.RebuildNamePoolUsage();
    doc_.ResetUndoHistory();
}

void DocumentLinkSettings::SetLinkBlockAddresses()
{
    // SetStationNumber only stores the number, so this must run after it to move the blocks.
    // Station 10 gives slot 2 and first word 17.
    const int slot = doc_.m_diagram.m_nIdNumber % 8;
    CItemList& blocks = doc_.m_diagram.m_blockList;
    for (CItemBase& block : blocks) {
        auto* link = BlockAs<CLink>(&block);
        if (!link || link->m_nMode != 0) continue;
        link->m_nStationSlot = slot;
        link->m_nFirstWord = slot * 8 + 1;
    }
}

void DocumentLinkSettings::ClearCounterCounts()
{
    CItemList& blocks = doc_.m_diagram.m_blockList;
    // Zeroes the run-time count only; the counter block itself is not changed.
    for (CItemBase& block : blocks)
        if (auto* counter = BlockAs<CCounter>(&block)) run_.Of(*counter).m_nCount = 0;
}

} // namespace dorvik
