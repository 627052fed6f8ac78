// Monitoring a relay whose replies arrive garbled: the values and states read while
// monitoring never reach past a table, whatever the reply data, panel screen or
// element information asks for (the sanitizers watch).
#include "DeviceTestFixture.h"
#include "ladder/sim/SimSettings.h"
#include "ladder/sim/TextScreenLiveFill.h"

#include "relaylink/DeviceFrame.h"

#include <random>

using namespace selvan;
using namespace selvan::linktest;

namespace {

struct GarbledMonitor : DeviceTest {
    std::mt19937 random{515};
    relaytest::ScriptedSerialLine::Responder clean = relaytest::ScriptedSerialLine::relay(relay);
    // The relay's replies with their data changed (and the checksum made to fit, so the
    // reply is taken), cut, or replaced by noise.
    relaytest::ScriptedSerialLine garbled{[this](const relaylink::Bytes& frame) {
        auto deliveries = clean(frame);
        for (auto& d : deliveries) {
            auto& b = d.bytes;
            switch (random() % 4) {
            case 0:
                if (b.size() > 10) {
                    for (std::size_t i = 7; i + 3 < b.size(); ++i)
                        if (random() % 3 == 0) b[i] = static_cast<std::uint8_t>(random() % 2 ? random() : '0' + random() % 16);
                    relaylink::finishFrame(b);
                }
                break;
            case 1: b.resize(random() % (b.size() + 1)); break;
            case 2:
                for (auto& c : b) c = static_cast<std::uint8_t>(random());
                break;
            default: break;
            }
        }
        return deliveries;
    }};
    DeviceOperations garbledOps{DeviceContext{t, run, panel, editor, state, strings, messages, ui, garbled}};
};

} // namespace

TEST_F(GarbledMonitor, EveryScreenPollsCleanOnGarbledReplies)
{
    static constexpr int Screens[] = {PanelStates::Home, PanelStates::RtcSet, 6, 7, 8, 9, 10, 11, 12,
                                      PanelStates::CoilText, PanelStates::StartupText};
    for (int round = 0; round < 150; ++round) {
        link();
        t.Mode.MonitorMode = t.Mode.RunState = true;
        relay.state.running = true;
        t.setting(Setting::ModelCode) = static_cast<int>(std::array{0, 4, 8, 16, 20, 24, 48, 52}[random() % 8]);
        t.Mode.LadderView = random() % 2;
        t.Mode.ViewOption402 = random() % 2;
        auto& info = editor.ElementInfo;
        info.InfoKind = static_cast<int>(random() % 8);
        info.InfoNumber = static_cast<int>(random() % 17);
        info.InfoPaired = random() % 2;
        for (auto& ref : info.InfoValueRefs) ref = {static_cast<int>(random() % 6), static_cast<int>(random() % 17)};
        panel.PanelMenuState = Screens[random() % std::size(Screens)];
        panel.PanelHomePage = static_cast<int>(random() % 9);
        for (auto& c : panel.PanelWorkScreen) c = static_cast<std::uint8_t>(random() % 2 ? random() : "TCAG0159F"[random() % 9]);
        for (int row = 0; row < 4; ++row) {
            t.setting(Setting::TextRowSourceKind0 + row) = static_cast<int>(random() % 12);
            t.setting(Setting::TextRowSourceNumber0 + row) = static_cast<int>(random() % 18) - 1;
        }
        for (auto& kind : t.BlockParamTable)
            for (auto& rec : kind)
                for (auto& b : rec) b = static_cast<std::uint8_t>(random());
        for (int poll = 0; poll < 3; ++poll) garbledOps.PollMonitor();
    }
    EXPECT_GT(garbled.written.size(), 300u);   // the polls did reach the line
}
