// Writing the largest diagram a model holds into the relay and reading it back (every
// block slot, every item, the user glyphs, the settings; the read rebuilt, arranged and
// installed), with the real progress dialog, against the virtual relay paced as a
// 19200-baud line (10 bits a byte) with a relay time of 3 ms. The figure that counts is
// "ratio": the time taken over the wire time of the bytes actually exchanged (frames and
// replies); the relay time is part of the time taken, not of the wire time, so
// "ratio_floor" gives what a program that costs nothing would reach and "over_floor"
// what the program adds above it; "host_cpu_ms_per_frame" is the processor time of the
// thread that runs the transfer, per frame.
#include "diagram/link/ProgramDownload.h"
#include "diagram/link/ProgramUpload.h"
#include "diagram/link/TransferProgressDlg.h"
#include "diagram/link/tests/LinkFixture.h"
#include "diagram/link/tests/TransferSamples.h"
#include "relaylink/qt/QtSerialLine.h"
#include "bench/PacedTransferTally.h"
#include "tests/support/VirtualRelay.h"

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <chrono>

using namespace dorvik;

static void BM_DownloadAndUploadFullDiagramPaced(benchmark::State& state)
{
    relaytest::VirtualRelay relay;
    relay.with([](relaytest::RelayDevice& d) { relaytest::makeDiagramRelay(d.state, 1, transfertest::SampleModelCode); });
    relay.setPacing(relaytest::LinePacing{19200, std::chrono::milliseconds{3}});
    relaylink::QtSerialLine line;
    if (!line.open(relay.devicePath(), "COM1")) {
        state.SkipWithError("cannot open the pseudo-terminal");
        return;
    }
    platform::RecordingMessageSink messages;
    platform::StringTable strings;
    linktest::StoredLinkSettings settings;
    LinkSession session{line, messages};
    linktest::RecordingHost host{session};
    session.Bind(settings, host);
    session.g_nIdNumber = 1;
    session.flags.m_bConnected = true;
    QWidget view;
    view.resize(1000, 700);
    view.show();
    WindowUpkeep upkeep;
    CTransferProgressDlg progress(strings, &view, upkeep);

    const auto source = transfertest::FullDocument();
    benchsupport::PacedTransferTally tally(19200, 3.0);
    for (auto _ : state) {
        relay.clearRecording();
        auto target = transfertest::EmptyDocument();
        const auto start = benchsupport::PacedTransferTally::start();
        DownloadPlanResult plan = BuildDownloadPlan(source->m_diagram);
        bool ok = plan.plan && RunDownload(session, *plan.plan, progress);
        std::optional<UploadedProgram> read;
        if (ok) read = UploadProgram(session, *target->Model(), progress);
        if (read) InstallUploadedProgram(*target, transfertest::SampleModel, std::move(*read), messages);
        tally.add(start, relay);
        if (!read || target->m_diagram.m_blockList.Count() != source->m_diagram.m_blockList.Count())
            state.SkipWithError("a transfer failed");
    }
    tally.report(state);
}
BENCHMARK(BM_DownloadAndUploadFullDiagramPaced)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);   // the progress dialog and QSerialPort
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
