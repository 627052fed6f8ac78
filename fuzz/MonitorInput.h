#pragma once
// The input of the monitor-poll target, shared with the seed writer: a header that sets
// the screen, view, element information and text rows the poll reads for, a few
// parameter-record bytes, then the replies, each a flag byte, a length byte and the
// bytes. Frame k of the polls gets reply k; when the replies run out the relay is silent.
#include "ladder/link/DeviceOperations.h"
#include "ladder/program/DefaultParams.h"
#include "ladder/sim/SimSettings.h"
#include "ladder/sim/TextScreenLiveFill.h"
#include "relaylink/DeviceFrame.h"
#include "tests/support/ScriptedSerialLine.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace selvanfuzz {

constexpr std::size_t MonitorHeaderBytes = 20 + std::tuple_size_v<selvan::LcdScreenBuffer>;
constexpr int MonitorPolls = 3;
constexpr std::uint8_t ReplyFitEnvelope = 1;   // flag: make the envelope fit the frame (checksum too)
constexpr std::uint8_t ReplyRefused = 2;       // flag: with FitEnvelope, a refusal mark

struct MonitorReply {
    std::uint8_t flags = 0;
    relaylink::Bytes bytes;
};

struct MonitorInput {
    std::array<std::uint8_t, MonitorHeaderBytes> header{};
    std::vector<std::array<std::uint8_t, 4>> paramBytes;   // kind, record, byte, value
    std::vector<MonitorReply> replies;

    // Nullopt when the input is shorter than the header.
    static std::optional<MonitorInput> parse(std::span<const std::uint8_t> in)
    {
        if (in.size() < MonitorHeaderBytes + 1) return std::nullopt;
        MonitorInput m;
        std::copy_n(in.begin(), MonitorHeaderBytes, m.header.begin());
        std::size_t pos = MonitorHeaderBytes;
        const std::size_t params = in[pos++] % 33;
        for (std::size_t i = 0; i < params && pos + 4 <= in.size(); ++i, pos += 4)
            m.paramBytes.push_back({in[pos], in[pos + 1], in[pos + 2], in[pos + 3]});
        while (pos + 2 <= in.size()) {
            MonitorReply r;
            r.flags = in[pos];
            const std::size_t length = std::min<std::size_t>(in[pos + 1], in.size() - pos - 2);
            r.bytes.assign(in.begin() + static_cast<std::ptrdiff_t>(pos + 2),
                           in.begin() + static_cast<std::ptrdiff_t>(pos + 2 + length));
            m.replies.push_back(std::move(r));
            pos += 2 + length;
        }
        return m;
    }

    std::vector<std::uint8_t> serialize() const
    {
        std::vector<std::uint8_t> out(header.begin(), header.end());
        out.push_back(static_cast<std::uint8_t>(paramBytes.size()));
        for (const auto& p : paramBytes) out.insert(out.end(), p.begin(), p.end());
        for (const MonitorReply& r : replies) {
            out.push_back(r.flags);
            out.push_back(static_cast<std::uint8_t>(std::min<std::size_t>(r.bytes.size(), 255)));
            out.insert(out.end(), r.bytes.begin(), r.bytes.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(r.bytes.size(), 255)));
        }
        return out;
    }

    // Sets up the tables as the header says (monitoring a running relay, linked).
    void apply(selvan::ProgramTables& t, selvan::PanelState& panel, selvan::EditorState& editor) const
    {
        using namespace selvan;
        static constexpr int Models[] = {0, 4, 8, 16, 20, 24, 48, 52};
        static constexpr int Screens[] = {PanelStates::Home, PanelStates::RtcSet, 6, 7, 8, 9, 10, 11, 12,
                                          PanelStates::CoilText, PanelStates::StartupText};
        const auto& h = header;
        t.Mode.Linked = t.Mode.MonitorMode = t.Mode.RunState = true;
        t.setting(Setting::ModelCode) = Models[h[0] % std::size(Models)];
        t.Mode.LadderView = (h[1] & 1) != 0;
        t.Mode.ViewOption402 = (h[1] & 2) != 0;
        auto& info = editor.ElementInfo;
        info.InfoPaired = (h[1] & 4) != 0;
        info.InfoKind = h[2] % 8;
        info.InfoNumber = h[3] % 17;
        for (std::size_t i = 0; i < info.InfoValueRefs.size(); ++i)
            info.InfoValueRefs[i] = {h[4 + 2 * i] % 6, h[5 + 2 * i] % 17};
        panel.PanelMenuState = Screens[h[10] % std::size(Screens)];
        panel.PanelHomePage = h[11] % 9;
        for (int row = 0; row < 4; ++row) {
            t.setting(Setting::TextRowSourceKind0 + row) = h[static_cast<std::size_t>(12 + row)] % 12;
            t.setting(Setting::TextRowSourceNumber0 + row) = h[static_cast<std::size_t>(16 + row)] % 18 - 1;
        }
        for (std::size_t i = 0; i < panel.PanelWorkScreen.size(); ++i) {
            const std::uint8_t b = h[20 + i];
            panel.PanelWorkScreen[i] = b < 0x80 ? static_cast<std::uint8_t>("TCAG0159F "[b % 10]) : b;
        }
        for (const auto& p : paramBytes)
            t.BlockParamTable[p[0] % BlockKindCount][p[1] % BlockRecordsPerKind][p[2] % BlockRecordBytes] = p[3];
    }
};

// The windows around a device operation, as a monitor poll needs them: none answer.
struct QuietDeviceUi : selvan::DeviceUi {
    selvan::PortOpenResult OpenPort(int, std::string&) override { return selvan::PortOpenResult::Opened; }
    void ClosePort() override {}
    int RunPortDialog() override { return 2; }
    int RunIdDialog(selvan::IdDialogResult&) override { return 2; }
    std::optional<selvan::PasswordEntry> RunPasswordDialog(bool) override { return std::nullopt; }
    std::optional<selvan::NewPasswordEntry> RunNewPasswordDialog(bool) override { return std::nullopt; }
    bool RunClockDialog() override { return false; }
    std::optional<int> RunLanguageDialog() override { return std::nullopt; }
    void ShowConnecting(bool) override {}
    void ProgressOpen(const std::string&, int) override {}
    void ProgressStep() override {}
    void ProgressClose() override {}
    void SearchOpen(const std::string&, int) override {}
    void SearchText(const std::string&) override {}
    void SearchStep() override {}
    void SearchClose() override {}
    void PumpMessages() override {}
    void ShowPane(selvan::DevicePane, const std::string&) override {}
    void AdoptModel(int) override {}
    void SendEditor(selvan::EditorCode) override {}
    void ClosePreview() override {}
    bool CheckProgram() override { return true; }
    void NewProgramQuietly() override {}
    void StopSimulationTimers() override {}
};

// Selvan linked to a relay at station 1 over a scripted line, monitoring.
struct MonitorRig {
    explicit MonitorRig(relaytest::ScriptedSerialLine::Responder responder) : line(std::move(responder))
    {
        selvan::InitStartValues(t);
        selvan::LoadDefaultParams(t);
        t.Mode.ProgramOpen = true;
        t.StationId = {'0', '1'};
    }
    std::unique_ptr<selvan::ProgramTables> tables = std::make_unique<selvan::ProgramTables>();
    selvan::ProgramTables& t = *tables;
    selvan::RunTimeTables run;
    selvan::PanelState panel;
    selvan::EditorState editor;
    selvan::DeviceLinkState link;
    platform::StringTable strings;
    platform::RecordingMessageSink messages;
    QuietDeviceUi ui;
    relaytest::ScriptedSerialLine line;
    selvan::DeviceOperations ops{selvan::DeviceContext{t, run, panel, editor, link, strings, messages, ui, line}};
};

} // namespace selvanfuzz
