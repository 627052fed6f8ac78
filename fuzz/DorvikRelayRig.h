#pragma once
// Dorvik linked to a relay over a line whose replies an input spoils (FaultyLine.h),
// shared by the upload and monitoring targets and their seed writer. The relay holds
// the realistic sample program, written to it by the program's own download and
// unlocked with its password, as the read command finds it.
#include "FaultyLine.h"

#include "diagram/link/LinkFrames.h"
#include "diagram/link/ProgramDownload.h"
#include "diagram/link/tests/LinkFixture.h"
#include "diagram/link/tests/TransferSamples.h"
#include "diagram/model/VfxFile.h"
#include "platform/Messages.h"

#include <cstdlib>
#include <memory>

namespace dorvikfuzz {
using namespace linefuzz;

struct LoadedRelay {
    relaytest::RelayState state;
    std::vector<std::uint8_t> diagramFile;   // the sample as a ".vfx" file
    dorvik::ModelTables tables;
};

inline const LoadedRelay& loadedRelay()
{
    static const LoadedRelay loaded = [] {
        using namespace dorvik;
        LoadedRelay out;
        linktest::ScriptedLink link;
        relaytest::makeDiagramRelay(link.relay.state, 1, transfertest::SampleModelCode);
        link.session.flags.m_bConnected = true;
        const std::unique_ptr<CMirelPCDoc> doc = transfertest::RealisticDocument();
        DownloadPlanResult plan = BuildDownloadPlan(doc->m_diagram);
        NoProgress progress;
        if (!plan.plan || !RunDownload(link.session, *plan.plan, progress)) std::abort();
        if (!link.session.Exchange(BuildPasswordFrame(1, doc->m_diagram.m_settings.m_nPassword)).answered()) std::abort();
        link.relay.clearRecording();
        out.state = link.relay.state;
        out.diagramFile = WriteVfx(doc->m_diagram, doc->m_nModelIndex);
        out.tables = doc->Tables();
        return out;
    }();
    return loaded;
}

// Opens the sample's file in `doc` as the open diagram: read by the file reader and
// taken over as the document takes a file it has read.
inline void OpenSample(dorvik::CMirelPCDoc& doc)
{
    const LoadedRelay& loaded = loadedRelay();
    dorvik::VfxContent content;
    if (!dorvik::ReadVfx(loaded.diagramFile, loaded.tables.models, content)) std::abort();
    doc.SetModelTables(loaded.tables);
    doc.m_strHeader = std::move(content.header);
    doc.m_diagram = std::move(content.diagram);
    if (!doc.SetModel(content.modelIndex)) std::abort(); // with a fresh name pool
    doc.RebuildNamePoolUsage();
    doc.ResetUndoHistory();
}

// A session at station 1, connected, over the spoiled line to the loaded relay.
struct DorvikRig {
    explicit DorvikRig(std::span<const std::uint8_t> input) : script(input)
    {
        relay.state = loadedRelay().state;
        session.Bind(settings, host);
        session.g_nIdNumber = 1;
        session.flags.m_bConnected = true;
    }
    FaultScript script;
    relaytest::RelayDevice relay;
    relaytest::ScriptedSerialLine line{FaultyRelay(relay, script)};
    platform::RecordingMessageSink messages;
    dorvik::linktest::StoredLinkSettings settings;
    dorvik::LinkSession session{line, messages};
    dorvik::linktest::RecordingHost host{session};
};

} // namespace dorvikfuzz
