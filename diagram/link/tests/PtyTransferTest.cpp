// The program download and upload end to end: QSerialPort on a pseudo-terminal, the
// virtual relay on the other side.
#include "LinkFixture.h"
#include "TransferSamples.h"

#include "diagram/editor/EditorSupport.h"
#include "diagram/editor/Linking.h"
#include "diagram/link/ProgramDownload.h"
#include "diagram/link/ProgramUpload.h"
#include "relaylink/qt/QtSerialLine.h"
#include "tests/support/VirtualRelay.h"

#include <gtest/gtest.h>

using namespace dorvik;
using namespace dorvik::linktest;
using namespace dorvik::transfertest;

namespace {

struct TransferOnPty : ::testing::Test {
    relaytest::VirtualRelay relay;
    relaylink::QtSerialLine line;
    platform::RecordingMessageSink messages;
    StoredLinkSettings doc;
    LinkSession session{line, messages};
    RecordingHost host{session};
    NoProgress progress;
    void SetUp() override
    {
        relay.with([](relaytest::RelayDevice& d) { relaytest::makeDiagramRelay(d.state, 1, SampleModelCode); });
        const relaylink::SerialOpenResult r = line.open(relay.devicePath(), "COM1", true);
        ASSERT_TRUE(r) << r;
        session.Bind(doc, host);
        session.g_nIdNumber = 1;
        session.flags.m_bConnected = true;
    }
    // Downloads the diagram and hands back the frames the relay received.
    std::vector<relaylink::Bytes> Download(const CMirelPCDoc& from)
    {
        DownloadPlanResult plan = BuildDownloadPlan(from.m_diagram);
        EXPECT_TRUE(plan.plan) << plan.problem;
        if (!plan.plan) return {};
        relay.clearRecording();
        EXPECT_TRUE(RunDownload(session, *plan.plan, progress));
        return relay.receivedFrames();
    }
};

} // namespace

TEST_F(TransferOnPty, DownloadThenUploadGivesTheSameDiagramAndTheSameFramesAgain)
{
    const auto source = RealisticDocument();
    const std::vector<relaylink::Bytes> first = Download(*source);
    ASSERT_FALSE(first.empty());
    // The settings go with the write command's clear, before the download.
    const DeviceSettings& set = source->m_diagram.m_settings;
    ASSERT_TRUE(session.Exchange(BuildSystemWriteFrame(1, 1, {set.m_bSysOption2, set.m_nSysMode, set.m_bSysOption1,
                                                               set.m_bRetainCounters})).answered());
    ASSERT_TRUE(session.Exchange(BuildExpansionWriteFrame(1, {set.m_nExpUnits, set.m_bExpOption})).answered());
    // The read command unlocks the relay with the diagram's password before it reads.
    ASSERT_TRUE(session.Exchange(BuildPasswordFrame(1, 1234)).answered());

    auto target = EmptyDocument();
    std::optional<UploadedProgram> read = UploadProgram(session, *target->Model(), progress);
    ASSERT_TRUE(read);
    InstallUploadedProgram(*target, SampleModel, std::move(*read), messages);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(ProgramText(*target), ProgramText(*source));
    EXPECT_TRUE(target->m_bModified);
    EXPECT_TRUE(target->CanUndo()) << "the read diagram is one undo step after the empty one";

    // Every link read is a connected input with its driver's output pin, and a wire.
    const Diagram& d = target->m_diagram;
    int links = 0;
    for (const CPin& in : d.m_linkList.Pins()) {
        if (in.IsOutput() || in.DriverLabel.empty()) continue;
        ++links;
        EXPECT_EQ(in.m_bConnected, 1);
        const CPin* out = d.m_linkList.At(editor::FirstPinIndexById(d.m_linkList, in.m_nDriverPin));
        ASSERT_NE(out, nullptr);
        EXPECT_TRUE(out->IsOutput());
        EXPECT_EQ(out->m_strLabel, in.DriverLabel);
        bool wired = false;
        for (const CWire& wire : d.m_wireList) {
            wired = wired || (wire.m_nEndPin == in.m_nId && wire.m_nStartPin == out->m_nId);
        }
        EXPECT_TRUE(wired) << in.m_strLabel << " input " << in.PinNumber;
    }
    EXPECT_EQ(static_cast<std::size_t>(links), d.m_wireList.Count());
    // The value inputs read their sources through the driver pins.
    const CItemBase& counter = *d.m_blockList.At(d.m_blockList.FindLabel("B06"));
    EXPECT_EQ(editor::GetValueSourceCode(d, counter, 4), "T3");
    for (const CItemBase& b : d.m_blockList) EXPECT_EQ(b.m_bArranged, 1);

    // Written again, the read diagram sends the very same frames (the relay does not hand
    // its password back: the diagram keeps its own).
    target->m_diagram.m_settings.m_nPassword = 1234;
    EXPECT_EQ(Download(*target), first);
}
