#pragma once
// A Selvan main window (ShellFixture.h) linked to a virtual relay on a pseudo-terminal
// through its own commands: the relay's terminal set as COM1 in the settings, a new
// program, port 1 and Relay > Connect.
#include "ladder/app/ClientArea.h"
#include "ladder/app/CommandIds.h"
#include "ladder/link/DeviceOperations.h"
#include "ShellFixture.h"
#include "tests/support/VirtualRelay.h"

#include <QTest>

#include <vector>

namespace selvan::test {

class LinkedShellTest : public ShellTest {
protected:
    // Builds the window with a new program. `manualTicks`: the tick timer stopped, so that
    // the polls run only when the test ticks and each frame is known.
    void startWithProgram(bool manualTicks = false)
    {
        start();
        client().runCommand(cmd::FileNew);
        ASSERT_TRUE(tables().Mode.ProgramOpen);
        if (manualTicks) client().timer(TickTimerId).stop();
    }
    // Connects to `to` on COM1: the relay at station 00, of model 00 (analog inputs, a
    // clock and text displays), in ladder edit mode.
    void linkTo(relaytest::VirtualRelay& to)
    {
        app->settings().setValue("SerialPorts/COM1", to.devicePath());
        to.with([](relaytest::RelayDevice& d) {
            d.state.station = 0;
            d.state.modelCode = "00";
            d.state.settings = "01100";
        });
        tables().setting(Setting::PortNumber) = 1;
        client().device().Connect();
        ASSERT_TRUE(tables().Mode.Linked);
    }
    // One tick of monitoring, until its poll has ended.
    void poll()
    {
        client().EvTimer(TickTimerId);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !client().device().PollUnderWay(); }, 30000));
    }
    // The text numbers of the messages shown, in order.
    std::vector<int> shownTexts() const
    {
        std::vector<int> out;
        for (const auto& m : messages.shown) out.push_back(m.textId);
        return out;
    }
};

// The same with a relay of its own.
class RelayShellTest : public LinkedShellTest {
protected:
    relaytest::VirtualRelay relay;

    // A new program linked to the relay.
    void startLinked(bool manualTicks = false)
    {
        startWithProgram(manualTicks);
        linkTo(relay);
    }
};

} // namespace selvan::test
