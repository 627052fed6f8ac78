// The relay link: frames built and replies checked per second, and a whole ladder
// program written to and read back from the virtual relay on a pseudo-terminal, against
// the time its bytes need on the real line at 19200 baud (10 bits a byte with start and
// stop bit). A pseudo-terminal does not pace bytes, so the transfer measures the
// program's own cost per exchange.
#include "ladder/link/AnalogTransfer.h"
#include "ladder/link/CommPg.h"
#include "ladder/link/LineBlockTransfer.h"
#include "ladder/link/ParamRecordTransfer.h"
#include "ladder/program/DefaultParams.h"
#include "relaylink/DeviceReply.h"
#include "relaylink/qt/QtSerialLine.h"
#include "tests/support/VirtualRelay.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace selvan;
using relaylink::DeviceCommand;

namespace {

const relaylink::IdNumber Station = *relaylink::IdNumber::fromInt(1);

std::unique_ptr<ProgramTables> busyProgram()
{
    auto t = std::make_unique<ProgramTables>();
    InitStartValues(*t);
    LoadDefaultParams(*t);
    for (int line = 0; line < LadderLineCount; ++line) {
        auto* l = &t->LadderGrid[static_cast<std::size_t>(line * LadderLineBytes)];
        l[0] = 'I';
        l[1] = static_cast<std::uint8_t>("123456789ABC"[line % 12]);
        l[3] = 'm';
        l[4] = '5';
        l[CoilColumn] = CoilPlain;
        l[CoilColumn + 1] = 'Q';
        l[CoilColumn + 2] = '1';
    }
    for (int k = 0; k < BlockKindCount; ++k)
        for (int n = 1; n <= BlockRecordsPerKind; ++n) t->block(static_cast<BlockKind>(k), n)[2] = 0x12;
    for (int n = 1; n <= TextScreenCount; ++n) t->textScreen(n).fill('A');
    t->PwmParams[1] = 2;
    return t;
}

} // namespace

static void BM_BuildFrame(benchmark::State& state)
{
    auto t = busyProgram();
    const std::string params = EncodeLineBlock(*t, 7);
    for (auto _ : state) {
        relaylink::DeviceFrame f(Station, DeviceCommand::CmdLinesWrite, params);
        benchmark::DoNotOptimize(f.bytes().data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BuildFrame);

static void BM_ParseReply(benchmark::State& state)
{
    auto t = busyProgram();
    const relaylink::Bytes reply = relaylink::DeviceReply::build(Station, DeviceCommand::CmdLinesRead, EncodeLineBlock(*t, 7));
    for (auto _ : state) {
        const auto r = relaylink::DeviceReply::parse(reply, DeviceCommand::CmdLinesRead, "07");
        benchmark::DoNotOptimize(r.data().data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseReply);

// Writes every line block, every parameter record and the analog scalings ("LW", "FW",
// "AW"), then reads them all back ("LR", "FR", "AR").
static void BM_WholeProgramOverPty(benchmark::State& state)
{
    relaytest::VirtualRelay relay;
    relaylink::QtSerialLine line;
    if (!line.open(relay.devicePath(), "COM1")) {
        state.SkipWithError("cannot open the pseudo-terminal");
        return;
    }
    auto t = busyProgram();
    t->StationId = {'0', '1'};
    CommPg comm(*t, line);
    std::size_t bytes = 0;
    auto send = [&](DeviceCommand c, const std::string& p) {
        const auto out = comm.SendFrame(c, p);
        if (!out.accepted()) state.SkipWithError("an exchange failed");
        bytes += 10 + p.size() + out.reply.size();
        return out;
    };
    int frames = 0;
    for (auto _ : state) {
        bytes = 0;
        frames = 0;
        for (int b = 1; b <= LineBlockCount; ++b, ++frames) send(DeviceCommand::CmdLinesWrite, EncodeLineBlock(*t, b));
        for (char kind : ParamRecordKinds)
            for (int n = 1; n <= ParamRecordCount(kind); ++n, ++frames)
                send(DeviceCommand::CmdParamWrite, EncodeParamRecord(*t, kind, n));
        for (int c = 1; c <= AnalogChannelCount; ++c, ++frames) send(DeviceCommand::CmdAnalogWrite, EncodeAnalogScaling(*t, c));
        for (int b = 1; b <= LineBlockCount; ++b, ++frames)
            DecodeLineBlock(*t, b, send(DeviceCommand::CmdLinesRead, EncodeLineBlock(*t, b).substr(0, 2)).reply.data());
        for (char kind : ParamRecordKinds)
            for (int n = 1; n <= ParamRecordCount(kind); ++n, ++frames)
                DecodeParamRecord(*t, kind, n, send(DeviceCommand::CmdParamRead, ParamRecordTag(kind, n)).reply.data());
        for (int c = 1; c <= AnalogChannelCount; ++c, ++frames)
            DecodeAnalogScaling(*t, c, send(DeviceCommand::CmdAnalogRead, AnalogReadParameters(c)).reply.data());
    }
    state.counters["exchanges"] = frames;
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["ms_at_19200_baud"] = static_cast<double>(bytes) * 10.0 / 19200.0 * 1000.0;
}
BENCHMARK(BM_WholeProgramOverPty)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);   // QSerialPort wants an application object
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
