/*
 * Checks the settings page and the analog page against the values kept in the Diagram and the
 * frames exchanged with a relay. Offline, a commit changes the Diagram and sends nothing.
 * Connected, the settings page reads the relay on entry and again before each commit, so the
 * written frame is built on the relay's present values. The test host plays the relay: a command
 * with an entry in replies succeeds, any other fails, and frames keeps the exchanges in order.
 */
#include "diagram/panel/PanelMachine.h"
#include "diagram/panel/tests/PanelTestHost.h"

#include <gtest/gtest.h>

namespace dorvik {
namespace {

using test::Cells;
using test::GlyphsOf;

struct PanelSettings : ::testing::Test {
    Diagram diagram;
    test::TestPanelHost host;
    PanelMachine panel{diagram, host};

    void Keys(std::initializer_list<PanelKey> keys)
    {
        for (PanelKey k : keys) panel.keys().Press(k);
    }
    void OpenLine(int line)
    {
        panel.menu().OpenMainMenu();
        for (int i = 0; i < line; ++i) panel.keys().Press(PanelKey::Down);
        panel.keys().Press(PanelKey::Ok);
    }
    // A reply whose data bytes (from byte 7) are `data`.
    static std::string Reply(const std::string& data) { return "#00" "XX0" + std::string(1, '0') + data; }
};

TEST_F(PanelSettings, OfflineEditsTheStoredValuesAndSendsNothing)
{
    diagram.m_nIdNumber = 7;
    OpenLine(6);
    ASSERT_EQ(panel.state().Screen(), 7);
    EXPECT_EQ(panel.state().m_nLcdCursor, 11);
    EXPECT_EQ(Cells(panel.state(), 10, 2), GlyphsOf("07"));
    // The cursor starts on the units of 07: UP gives 08, LEFT goes to the tens, and two UPs give
    // 28.
    Keys({PanelKey::Sel, PanelKey::Up, PanelKey::Left, PanelKey::Up, PanelKey::Up, PanelKey::Ok});
    EXPECT_EQ(diagram.m_nIdNumber, 28);
    EXPECT_TRUE(host.frames.empty());
    // Mode N -> M, option switches toggle.
    Keys({PanelKey::Right, PanelKey::Down, PanelKey::Sel, PanelKey::Up, PanelKey::Ok});
    EXPECT_EQ(diagram.m_settings.m_nSysMode, 2);
    EXPECT_EQ(panel.state().m_lcd[23], LcdGlyphFromChar('M'));
    // Page 2 after line 3; expansion units cannot be stepped without X inputs.
    host.xInputs = 0;
    // Three DOWNs from the mode line run past the last line of page 1, and the cursor starts page
    // 2 on its first line.
    Keys({PanelKey::Down, PanelKey::Down, PanelKey::Down});
    EXPECT_EQ(panel.state().m_nSettingsPage, 2);
    EXPECT_EQ(panel.state().m_nLcdCursor, 11);
    // The step is refused while the host reports no X inputs, so OK stores the old 0. The count is
    // asked for during editing, and a change in the host takes effect on the open page.
    Keys({PanelKey::Sel, PanelKey::Up, PanelKey::Ok});
    EXPECT_EQ(diagram.m_settings.m_nExpUnits, 0);
    host.xInputs = 12;
    Keys({PanelKey::Sel, PanelKey::Up, PanelKey::Ok});
    EXPECT_EQ(diagram.m_settings.m_nExpUnits, 1);
    // ESC goes back to line 6 and page 1 comes first next time.
    Keys({PanelKey::Esc});
    EXPECT_EQ(panel.state().Screen(), 0);
    EXPECT_EQ(panel.state().m_nLcdCursor, 72);
    EXPECT_EQ(panel.state().m_nSettingsPage, 1);
}

TEST_F(PanelSettings, ConnectedReadsOnEntryAndWritesWithTheRelaysOwnDigits)
{
    // The page reads the relay when it opens, so the connection and the replies have to be in
    // place before OpenLine.
    host.connected = true;
    host.replies["IR"] = Reply("42");
    host.replies["SR"] = Reply("311201");   // language 3, -, option 2 = 1, mode 2, option 1 = 0, retain 1
    host.replies["XR"] = Reply("21");
    OpenLine(6);
    EXPECT_EQ(diagram.m_nIdNumber, 42);
    EXPECT_EQ(diagram.m_settings.m_nSysMode, 2);
    EXPECT_EQ(diagram.m_settings.m_bSysOption2, 1);
    EXPECT_EQ(diagram.m_settings.m_nExpUnits, 2);
    EXPECT_EQ(host.frames, (std::vector<std::string>{"IR", "SR", "XR"}));
    host.frames.clear();
    // The relay's mode changed meanwhile: option 1 is sent with the relay's mode 3.
    host.replies["SR"] = Reply("311301");
    Keys({PanelKey::Down, PanelKey::Down, PanelKey::Sel, PanelKey::Up, PanelKey::Ok});
    EXPECT_EQ(diagram.m_settings.m_bSysOption1, 1);
    // The frame repeats the fresh reply 311301 with its fifth digit set to 1. Mode 3 comes from
    // the relay, although the page had read mode 2 before.
    EXPECT_EQ(host.frames, (std::vector<std::string>{"IR", "SR", "XR", "SW311311"}));
    // A failed read writes nothing.
    host.frames.clear();
    host.replies.erase("SR");
    Keys({PanelKey::Sel, PanelKey::Up, PanelKey::Ok});
    // The XR read still follows the failed SR, but no SW frame goes out.
    EXPECT_EQ(host.frames, (std::vector<std::string>{"IR", "SR", "XR"}));
    // A new station number goes out with "IW", then the link answers to it.
    host.frames.clear();
    host.replies["IW"] = Reply("");
    Keys({PanelKey::Up, PanelKey::Up, PanelKey::Sel, PanelKey::Up, PanelKey::Ok});
    EXPECT_EQ(diagram.m_nIdNumber, 43);
    // The reads before the commit come first, so the write is the last frame. The link moves to
    // station 43 after that write has been answered.
    EXPECT_EQ(host.frames.back(), "IW43");
    EXPECT_EQ(host.linkStation, 43);
}

TEST_F(PanelSettings, DamagedRepliesChangeNoSetting)
{
    host.connected = true;
    host.replies["IR"] = Reply("4");          // short
    host.replies["SR"] = Reply("31x9z1");     // mode 9 and option 1 'z' out of range
    host.replies["AR"] = Reply("12+");        // short
    // Set to a value that differs from the damaged reply, so a number taken from the short "4"
    // would show.
    diagram.m_nIdNumber = 5;
    OpenLine(6);
    EXPECT_EQ(diagram.m_nIdNumber, 5);
    EXPECT_EQ(diagram.m_settings.m_nSysMode, 1);
    EXPECT_EQ(diagram.m_settings.m_bSysOption1, 0);
    EXPECT_EQ(diagram.m_settings.m_bRetainCounters, 1);
    Keys({PanelKey::Esc});
    OpenLine(8);
    EXPECT_EQ(diagram.m_settings.m_nAnaGain, (std::array<int, 4>{10, 10, 10, 10}));
}

TEST_F(PanelSettings, AnalogOffsetsStayWithinFiftyAndFramesStopAtTheFirstFailure)
{
    host.connected = true;
    // Three digits of gain, then a sign and two digits of offset: gain 25, offset -49. The host
    // answers by command alone, so all four channels read these values.
    host.replies["AR"] = Reply("025-49");
    OpenLine(8);
    ASSERT_EQ(panel.state().Screen(), 9);
    EXPECT_EQ(diagram.m_settings.m_nAnaGain[0], 25);
    EXPECT_EQ(diagram.m_settings.m_nAnaOffset[0], -49);
    EXPECT_EQ(Cells(panel.state(), 21, 3), GlyphsOf("-49"));
    host.frames.clear();
    // Units of 49 up give 40; the tens up to 5 force the units to 0.
    Keys({PanelKey::Down, PanelKey::Sel});
    // Cell 21 holds the sign, 22 the tens and 23 the units. The cursor is placed directly, so each
    // UP acts on a known cell. No digit carries: 9 wraps to 0, and at 50 the units cannot move
    // because 51 is out of range.
    panel.state().m_nLcdCursor = 23;
    Keys({PanelKey::Up});
    EXPECT_EQ(Cells(panel.state(), 21, 3), GlyphsOf("-40"));
    panel.state().m_nLcdCursor = 22;
    Keys({PanelKey::Up});
    EXPECT_EQ(Cells(panel.state(), 21, 3), GlyphsOf("-50"));
    panel.state().m_nLcdCursor = 23;
    Keys({PanelKey::Up});
    EXPECT_EQ(Cells(panel.state(), 21, 3), GlyphsOf("-50"));
    panel.state().m_nLcdCursor = 21;
    Keys({PanelKey::Up, PanelKey::Ok});
    // UP on the sign turns -50 into +50; the stored offset carries the sign, and m_nAnaOffsetSign
    // records it as well.
    EXPECT_EQ(diagram.m_settings.m_nAnaOffset[0], 50);
    EXPECT_EQ(diagram.m_settings.m_nAnaOffsetSign[0], 1);
    // Without an "AW" reply the first frame fails and the loop stops.
    EXPECT_EQ(host.frames, (std::vector<std::string>{"AW1025+50"}));
    host.frames.clear();
    host.replies["AW"] = Reply("");
    // One OK writes all four channels. Channels 2 to 4 still hold the 025-49 read on entry, and
    // only channel 1 has the edited +50.
    Keys({PanelKey::Sel, PanelKey::Ok});
    EXPECT_EQ(host.frames, (std::vector<std::string>{"AW1025+50", "AW2025-49", "AW3025-49", "AW4025-49"}));
}

TEST_F(PanelSettings, TwoChannelModelsShowOnlyTheFirstPair)
{
    host.analogInputs = 2;
    OpenLine(8);
    for (int i = 0; i < 6; ++i) panel.keys().Press(PanelKey::Down);
    EXPECT_EQ(panel.state().m_nAnalogPair, 0);
    EXPECT_EQ(panel.state().m_nLcdCursor / 12, 3);
    host.analogInputs = 4;
    panel.keys().Press(PanelKey::Down);
    EXPECT_EQ(panel.state().m_nAnalogPair, 1);
    EXPECT_EQ(panel.state().m_lcd[1], DigitGlyph(3));
}

} // namespace
} // namespace dorvik
