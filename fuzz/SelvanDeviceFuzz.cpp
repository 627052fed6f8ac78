// Selvan's device operations as a whole against a relay whose replies are garbled,
// refused, lost, split, late or replaced by any data (FaultyLine.h): connect, station
// search, program read and write, run and stop, monitoring, password, station and
// settings, clock and language. The first bytes are the operations and the dialogs'
// answers, the rest the line's script. Whatever the replies, nothing reaches past a
// table, and a program read that fails leaves the open program as it was.
#include "FaultyLine.h"

#include "ladder/link/DeviceOperations.h"
#include "ladder/link/tests/LinkTestPrograms.h"
#include "ladder/program/ProgramFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace selvan;
using namespace linefuzz;

namespace {

constexpr std::size_t StepBytes = 10;

// The windows around the operations: each dialog answers as the input says.
struct ScriptedUi final : DeviceUi {
    std::uint8_t answers = 0;
    PortOpenResult OpenPort(int, std::string&) override { return PortOpenResult::Opened; }
    void ClosePort() override {}
    int RunPortDialog() override { return answers & 1 ? 1 : 2; }
    int RunIdDialog(IdDialogResult& r) override
    {
        r.newStation = answers % 100;
        return answers & 2 ? 1 : 2;
    }
    std::optional<PasswordEntry> RunPasswordDialog(bool) override
    {
        if (answers & 4) return std::nullopt;
        return PasswordEntry{answers * 37 % 10000, (answers & 8) != 0};
    }
    std::optional<NewPasswordEntry> RunNewPasswordDialog(bool) override
    {
        if (answers & 4) return std::nullopt;
        return NewPasswordEntry{1234, answers & 16 ? 0 : 4321};
    }
    bool RunClockDialog() override { return answers & 32; }
    std::optional<int> RunLanguageDialog() override
    {
        if (answers & 64) return std::nullopt;
        return answers % 3;
    }
    void ShowConnecting(bool) override {}
    void ProgressOpen(const std::string&, int) override {}
    void ProgressStep() override {}
    void ProgressClose() override {}
    void SearchOpen(const std::string&, int) override {}
    void SearchText(const std::string&) override {}
    void SearchStep() override {}
    void SearchClose() override {}
    void PumpMessages() override {}
    void ShowPane(DevicePane, const std::string&) override {}
    void AdoptModel(int) override {}
    void SendEditor(EditorCode) override {}
    void ClosePreview() override {}
    bool CheckProgram() override { return true; }
    void NewProgramQuietly() override {}
    void StopSimulationTimers() override {}
};

const relaytest::RelayState& loadedRelay()
{
    static const relaytest::RelayState state = [] {
        relaytest::RelayDevice relay;
        relay.state.station = 1;
        relay.state.modelCode = "04";
        relay.state.settings = "01100";
        auto t = linktest::FullProgram();
        t->Mode.ProgramOpen = true;
        t->StationId = {'0', '1'};
        t->Mode.Linked = true;
        t->setting(Setting::ModelCode) = 4;
        RunTimeTables run;
        PanelState panel;
        EditorState editor;
        DeviceLinkState link;
        platform::StringTable strings;
        platform::RecordingMessageSink messages;
        ScriptedUi ui;
        relaytest::ScriptedSerialLine line{relaytest::ScriptedSerialLine::relay(relay)};
        DeviceOperations ops{DeviceContext{*t, run, panel, editor, link, strings, messages, ui, line}};
        if (ops.CmWriteProgram() != DeviceResult::Done) {
            for (const auto& m : messages.shown) std::fprintf(stderr, "writing the relay's program: message %d\n", m.textId);
            std::abort();
        }
        return relay.state;
    }();
    return state;
}

} // namespace

// The relay is loaded once, before the first input (so that its time counts against none).
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    (void)loadedRelay();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < StepBytes) return 0;
    FaultScript script({data + StepBytes, size - StepBytes});
    relaytest::RelayDevice relay;
    relay.state = loadedRelay();
    relaytest::ScriptedSerialLine line(FaultyRelay(relay, script));

    auto tables = linktest::NewProgram();
    ProgramTables& t = *tables;
    t.Mode.ProgramOpen = true;
    t.StationId = {'0', '1'};
    t.setting(Setting::ModelCode) = 4;
    RunTimeTables run;
    PanelState panel;
    EditorState editor;
    DeviceLinkState link;
    platform::StringTable strings;
    platform::RecordingMessageSink messages;
    ScriptedUi ui;
    DeviceOperations ops{DeviceContext{t, run, panel, editor, link, strings, messages, ui, line}};

    for (std::size_t k = 0; k < StepBytes; ++k) {
        const std::uint8_t b = data[k];
        ui.answers = static_cast<std::uint8_t>(b >> 4 | b << 4);
        switch (b % 13) {
        case 0: ops.CmLink(); break;
        case 1: {
            const std::vector<std::uint8_t> before = EncodeProgramFile(t);
            if (ops.CmReadProgram() != DeviceResult::Done && EncodeProgramFile(t) != before) {
                std::fprintf(stderr, "a program read that failed changed the open program\n");
                std::abort();
            }
            break;
        }
        case 2: (void)ops.CmWriteProgram(); break;
        case 3: ops.DeviceRun(); break;
        case 4: ops.DeviceStop(); break;
        case 5: ops.CmDevicePassword(); break;
        case 6: ops.CmDeviceId(); break;
        case 7: ops.ScanIdNumber(); break;
        case 8: ops.CmDeviceClock(); break;
        case 9: ops.CmDeviceLanguage(); break;
        case 10:
            ops.CmMonitor();
            for (int poll = 0; poll < 3; ++poll) ops.PollMonitor();
            ops.CmEndMonitor();
            break;
        case 11: ops.ReadDeviceClock(); break;
        case 12: ops.Disconnect(); break;
        }
    }
    return 0;
}
