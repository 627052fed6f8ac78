// Writing a full 200-line program to the relay and reading it back as the user does
// (the device commands with the real progress window), against the virtual relay paced
// as a 19200-baud line (10 bits a byte) with a relay time of 3 ms. The figure that
// counts is "ratio": the time taken over the wire time of the bytes actually exchanged
// (frames and replies); the relay time is part of the time taken, not of the wire time,
// so "ratio_floor" gives what a program that costs nothing would reach and "over_floor"
// what the program adds above it; "host_cpu_ms_per_frame" is the processor time of the
// thread that runs the transfer, per frame.
#include "ladder/link/DeviceOperations.h"
#include "ladder/link/QtDeviceUi.h"
#include "ladder/program/DefaultParams.h"
#include "ladder/program/Junctions.h"
#include "ladder/program/Operands.h"
#include "relaylink/qt/QtSerialLine.h"
#include "bench/PacedTransferTally.h"
#include "tests/support/VirtualRelay.h"

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace selvan;

namespace {

// Every line holds three contacts and a coil; the block records are the defaults (a
// program write sends every record all the same).
std::unique_ptr<ProgramTables> fullProgram()
{
    auto t = std::make_unique<ProgramTables>();
    InitStartValues(*t);
    ResetForNewProgram(*t, "/tmp");
    LoadDefaultParams(*t);
    const char contacts[] = "IiXxQqYyMmRrCcTtGg";
    const char coils[] = "QMYTCRGHL";
    for (int line = 0; line < LadderLineCount; ++line) {
        auto cell = [&](int column) -> std::uint8_t& {
            return t->LadderGrid[static_cast<std::size_t>(ProgramTables::cellOffset(line, column))];
        };
        for (int c = 0; c < 3; ++c) {
            cell(ContactColumn[c]) = static_cast<std::uint8_t>(contacts[(line * 3 + c) % 18]);
            cell(ContactColumn[c] + 1) = static_cast<std::uint8_t>(numberCharacter(1 + (line + c) % 8));
        }
        cell(CoilColumn) = CoilPlain;
        cell(CoilColumn + 1) = static_cast<std::uint8_t>(coils[line % 9]);
        cell(CoilColumn + 2) = static_cast<std::uint8_t>(numberCharacter(1 + line % 8));
    }
    RebuildJunctions(*t);
    t->setting(Setting::ModelCode) = 4;
    t->StationId = {'0', '1'};
    t->Mode.ProgramOpen = true;
    t->Mode.Linked = true;
    return t;
}

struct TransferRig {
    relaytest::VirtualRelay relay;
    relaylink::QtSerialLine line;
    std::unique_ptr<ProgramTables> tables = fullProgram();
    RunTimeTables run;
    PanelState panel;
    EditorState editor;
    DeviceLinkState link;
    platform::StringTable strings;
    platform::RecordingMessageSink messages;
    platform::MemorySettingsStore settings;
    QWidget window;
    QtDeviceUi ui{QtDeviceContext{&window, *tables, run, link, strings, messages, settings, line},
                  DeviceShellHooks{[](DevicePane, const std::string&) {}, [](int) {}, [](EditorCode) {}, [] {},
                                   [] { return true; }, [] {}, [] {}}};
    DeviceOperations ops{DeviceContext{*tables, run, panel, editor, link, strings, messages, ui, line}};

    TransferRig()
    {
        relay.with([](relaytest::RelayDevice& d) {
            d.state.station = 1;
            d.state.modelCode = "04";
            d.state.settings = "01100";
        });
        relay.setPacing(relaytest::LinePacing{19200, std::chrono::milliseconds{3}});
        window.show();
    }
};

} // namespace

static void BM_WriteAndReadFullProgramPaced(benchmark::State& state)
{
    TransferRig rig;
    if (!rig.line.open(rig.relay.devicePath(), "COM1")) {
        state.SkipWithError("cannot open the pseudo-terminal");
        return;
    }
    benchsupport::PacedTransferTally tally(19200, 3.0);
    for (auto _ : state) {
        rig.relay.clearRecording();
        const auto start = benchsupport::PacedTransferTally::start();
        if (rig.ops.CmWriteProgram() != DeviceResult::Done || rig.ops.CmReadProgram() != DeviceResult::Done)
            state.SkipWithError("a transfer failed");
        tally.add(start, rig.relay);
    }
    tally.report(state);
}
BENCHMARK(BM_WriteAndReadFullProgramPaced)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);   // the progress window and QSerialPort
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
