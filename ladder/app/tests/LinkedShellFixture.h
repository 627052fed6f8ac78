#pragma once
// A Selvan main window (ShellFixture.h) linked to a virtual relay on a pseudo-terminal
// through its own commands: the relay's terminal set as COM1 in the settings, a new
// program, port 1 and Relay > Connect.
#include "ladder/app/ClientArea.h"
#include "ladder/app/CommandIds.h"
#include "ladder/link/DeviceDialogs.h"
#include "ladder/link/DeviceOperations.h"
#include "ladder/link/DeviceTexts.h"
#include "ShellFixture.h"
#include "tests/support/VirtualRelay.h"

#include <QLineEdit>
#include <QTest>

#include <array>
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
    // The ladder view with the coil of timer T1 in the first row under the cursor: its
    // balloon shows the timer's value, which each poll of monitoring reads.
    void showTimerBalloon()
    {
        tables().Mode.LadderView = true;
        tables().Mode.ViewOption402 = true;
        tables().LadderGrid[9] = CoilPlain;
        tables().LadderGrid[10] = 'T';
        tables().LadderGrid[11] = '1';
        app->editorState().CursorColumn = 6;
        app->editorState().CursorRow = 0;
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

    // A program with a different line in every block of four lines: M1..MF and Q1..Q4.
    void fillProgram()
    {
        for (int b = 0; b < 50; ++b) {
            const std::size_t at = static_cast<std::size_t>(b) * 4 * 12;
            tables().LadderGrid[at] = 'M';
            tables().LadderGrid[at + 1] = relaylink::hexDigit(b % 15 + 1);
            tables().LadderGrid[at + 9] = CoilPlain;
            tables().LadderGrid[at + 10] = 'Q';
            tables().LadderGrid[at + 11] = static_cast<char>('1' + b / 15);
        }
    }
    // The program written into the relay (at once), and Selvan's program blanked.
    std::array<std::uint8_t, LadderGridBytes> relayHoldsAProgram()
    {
        fillProgram();
        const auto program = tables().LadderGrid;
        client().runCommand(cmd::WriteProgram);
        EXPECT_TRUE(shownTexts().empty() || shownTexts() == std::vector<int>{DeviceText::ConfirmWrite});
        messages.shown.clear();
        tables().LadderGrid.fill(' ');
        return program;
    }
    // Selvan's program is `program`, the relay's: every element and coil of every line (the
    // junction glyphs are drawn anew from the links).
    void expectProgram(const std::array<std::uint8_t, LadderGridBytes>& program)
    {
        const auto& grid = tables().LadderGrid;
        for (std::size_t i = 0; i + 1 < grid.size(); ++i) {
            if (i % 12 == 2 || i % 12 == 5 || i % 12 == 8) continue;
            if (grid[i] != program[i]) {
                ADD_FAILURE() << "the program is not the relay's from line " << i / 12 + 1;
                return;
            }
        }
    }

    // The clock dialog, once it opens: 15.06.25 10:42 entered, and OK.
    void enterClockWhenAsked()
    {
        onModal<RTCSetDialog>([](RTCSetDialog& d) {
            d.field(ClockField::Year)->setText("25");
            d.field(ClockField::Month)->setText("06");
            d.field(ClockField::Day)->setText("15");
            d.field(ClockField::Hour)->setText("10");
            d.field(ClockField::Minute)->setText("42");
            d.CmOk();
        });
    }
    // The relay's clock is the one entered.
    static void expectClockEntered(const relaytest::RelayClock& c)
    {
        EXPECT_EQ(c.year, 25);
        EXPECT_EQ(c.month, 6);
        EXPECT_EQ(c.day, 15);
        EXPECT_EQ(c.hour, 10);
        EXPECT_EQ(c.minute, 42);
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
    // A new program, the relay's terminal as COM1 and port 1, not linked yet.
    void startOnTheRelaysPort()
    {
        start();
        app->settings().setValue("SerialPorts/COM1", relay.devicePath());
        client().runCommand(cmd::FileNew);
        tables().setting(Setting::PortNumber) = 1;
    }
};

} // namespace selvan::test
