#include "diagram/panel/PanelMachine.h"
#include "diagram/panel/tests/PanelTestHost.h"

#include <gtest/gtest.h>

namespace dorvik {
namespace {

using test::Cells;
using test::GlyphsOf;

void SetRow(CHMI& h, int row, const std::string& text)
{
    for (int c = 0; c < 12; ++c)
        h.m_chCells[static_cast<std::size_t>(row * 12 + c)] = c < static_cast<int>(text.size()) ? static_cast<std::uint8_t>(text[static_cast<std::size_t>(c)]) : ' ';
}

struct ValueEdit : ::testing::Test {
    Diagram diagram;
    test::TestPanelHost host;
    PanelMachine panel{diagram, host};
    CHMI* display = nullptr;

    void SetUp() override
    {
        host.connected = true;
        display = &test::AddBlock<CHMI>(diagram, "H0B");
    }
    // The display shown by the keys, as the long press of SEL opens it.
    void Show()
    {
        panel.state().m_nTextDisplay = 11;
        panel.state().m_bTextDisplayMode = 1;
        panel.textDisplays().BuildTextDisplayScreen(11);
    }
    void Keys(std::initializer_list<PanelKey> keys)
    {
        for (PanelKey k : keys) panel.keys().Press(k);
    }
    CTimer& Timer(int number, int base, float preset)
    {
        auto& t = test::AddBlock<CTimer>(diagram, "B0" + std::to_string(number));
        t.m_nTimerNo1 = number;
        t.m_nTimeBase1 = base;
        t.m_fPreset1 = preset;
        CPin in;
        in.m_strLabel = t.m_strLabel;
        in.PinNumber = "2";
        diagram.m_linkList.Append(in);
        return t;
    }
};

TEST_F(ValueEdit, TimerPresetDigitsCommitAndSendTheScaledPreset)
{
    auto& t = Timer(1, 0, 12.34f);
    SetRow(*display, 0, "\xF0T1 1");
    Show();
    panel.textEdit().TextDisplaySel();
    EXPECT_EQ(panel.state().m_bFieldSelect, 1);
    EXPECT_EQ(panel.state().m_nLcdCursor, 4);
    panel.textEdit().TextDisplaySel();
    ASSERT_EQ(panel.state().m_bFieldEdit, 1);
    // Column stops of dd.dd: 4, 5, 7, 8 and no further.
    std::vector<int> stops;
    for (int i = 0; i < 5; ++i) {
        stops.push_back(panel.state().m_nLcdCursor);
        Keys({PanelKey::Right});
    }
    EXPECT_EQ(stops, (std::vector<int>{4, 5, 7, 8, 8}));
    Keys({PanelKey::Up, PanelKey::Left, PanelKey::Left, PanelKey::Left, PanelKey::Up});
    EXPECT_EQ(Cells(panel.state(), 4, 5), GlyphsOf("22.35"));
    Keys({PanelKey::Ok});
    EXPECT_FLOAT_EQ(t.m_fPreset1, 22.35f);
    EXPECT_EQ(panel.state().m_bFieldEdit, 0);
    EXPECT_EQ(panel.state().m_bFieldSelect, 1);
    EXPECT_EQ(host.frames, (std::vector<std::string>{"PWT0102235"}));
    EXPECT_GT(host.modified, 0);

    // A preset in the 1 s base goes out as it is, not times 100.
    host.frames.clear();
    t.m_nTimeBase1 = 2;
    t.m_fPreset1 = 1234;
    Show();
    panel.state().m_bFieldSelect = 0;
    panel.textEdit().TextDisplaySel();
    panel.textEdit().TextDisplaySel();
    Keys({PanelKey::Ok});
    EXPECT_EQ(host.frames, (std::vector<std::string>{"PWT0101234"}));
    // Its column stops end at 7.
    panel.state().m_nLcdCursor = 4;
    for (int i = 0; i < 5; ++i) Keys({PanelKey::Right});
    EXPECT_EQ(panel.state().m_nLcdCursor, 7);
}

TEST_F(ValueEdit, SourceCycleReferencesAndMissingTimers)
{
    auto& t = Timer(1, 1, 12.3f);
    SetRow(*display, 0, "\xF0T1 1");
    Show();
    panel.textEdit().TextDisplaySel();
    panel.textEdit().TextDisplaySel();
    std::vector<std::vector<int>> seen;
    for (int i = 0; i < 4; ++i) {
        panel.textEdit().TextDisplaySel();
        seen.push_back(Cells(panel.state(), 4, 5));
    }
    EXPECT_EQ(seen[0], GlyphsOf("A1   "));
    EXPECT_EQ(seen[1], GlyphsOf("T1   "));
    EXPECT_EQ(seen[2], GlyphsOf("C1   "));
    EXPECT_EQ(seen[3], GlyphsOf("000.0"));
    EXPECT_EQ(panel.state().m_nLcdCursor, 4);
    // T3 while no timer has number 3: x in cell 6, nothing stored or sent.
    panel.textEdit().TextDisplaySel();
    panel.textEdit().TextDisplaySel();
    Keys({PanelKey::Up, PanelKey::Up, PanelKey::Ok});
    EXPECT_EQ(Cells(panel.state(), 4, 3), GlyphsOf("T3x"));
    EXPECT_EQ(panel.state().m_bFieldEdit, 1);
    EXPECT_TRUE(host.frames.empty());
    EXPECT_FLOAT_EQ(t.m_fPreset1, 12.3f);
    // Analog references stop at the model's channel count: A1, A2, A1 on two channels.
    host.analogInputs = 2;
    panel.textEdit().TextDisplaySel();   // C
    panel.textEdit().TextDisplaySel();   // constant
    panel.textEdit().TextDisplaySel();   // A1
    Keys({PanelKey::Up});
    EXPECT_EQ(Cells(panel.state(), 4, 2), GlyphsOf("A2"));
    Keys({PanelKey::Up});
    EXPECT_EQ(Cells(panel.state(), 4, 2), GlyphsOf("A1"));
    Keys({PanelKey::Down, PanelKey::Ok});
    // The analog input is added and the preset linked to it; the frame names it.
    ASSERT_GE(diagram.m_blockList.FindLabel("Ai02"), 0);
    EXPECT_EQ(host.frames, (std::vector<std::string>{"PWT01A02  "}));
    bool linked = false;
    for (const CPin& p : diagram.m_linkList.Pins())
        if (p.m_strLabel == "B01" && p.PinNumber == "2") linked = p.DriverLabel == "Ai02";
    EXPECT_TRUE(linked);
}

TEST_F(ValueEdit, CounterPresetAndMarkerState)
{
    auto& c = test::AddBlock<CCounter>(diagram, "B02");
    c.m_nCounterNo = 2;
    c.m_nPreset = 1200;
    host.run.Of(c).m_nCount = 1500;
    auto& m = test::AddBlock<CMarker>(diagram, "M03");
    host.run.Of(m).m_nValue = 1;
    SetRow(*display, 0, "\xF0" "C2 1");
    SetRow(*display, 1, "\xF1M3 1");
    host.simulating = true;
    host.deviceRun = true;
    Show();
    panel.textEdit().TextDisplaySel();
    panel.textEdit().TextDisplaySel();
    Keys({PanelKey::Right, PanelKey::Right, PanelKey::Right, PanelKey::Right, PanelKey::Up, PanelKey::Up});
    EXPECT_EQ(Cells(panel.state(), 4, 6), GlyphsOf("001220"));
    Keys({PanelKey::Ok});
    EXPECT_EQ(c.m_nPreset, 1220);
    EXPECT_EQ(host.run.Of(c).m_nCount, 1220);
    EXPECT_EQ(host.frames, (std::vector<std::string>{"PWC02001220"}));
    // The marker row: UP on ON gives OFF, OK switches the marker.
    Keys({PanelKey::Down});
    EXPECT_EQ(panel.state().m_nLcdCursor, 16);
    panel.textEdit().TextDisplaySel();
    Keys({PanelKey::Up});
    EXPECT_EQ(Cells(panel.state(), 16, 3), GlyphsOf("OFF"));
    EXPECT_EQ(panel.state().m_nEditBitState, 0);
    Keys({PanelKey::Ok});
    EXPECT_EQ(host.run.Of(m).m_nValue, 0);
}

TEST_F(ValueEdit, AValueTheFrameCannotHoldIsNotSent)
{
    // An upper value from a damaged file does not fit the six digits of its field: the
    // lower value is stored, and no frame goes out with a cut number.
    auto& c = test::AddBlock<CCounter>(diagram, "B02");
    c.m_nCounterNo = 2;
    c.m_nMode = 7;
    c.m_nUpper = 1234567;
    c.m_nLower = 5;
    SetRow(*display, 0, "\xF0" "C2 3");
    Show();
    panel.textEdit().TextDisplaySel();
    panel.textEdit().TextDisplaySel();
    Keys({PanelKey::Right, PanelKey::Right, PanelKey::Right, PanelKey::Right, PanelKey::Right, PanelKey::Up, PanelKey::Ok});
    EXPECT_EQ(c.m_nLower, 6);
    EXPECT_TRUE(host.frames.empty());
    c.m_nUpper = 999999;
    panel.textEdit().TextDisplaySel();
    Keys({PanelKey::Ok});
    EXPECT_EQ(host.frames, (std::vector<std::string>{"PWC0200000999999000006"}));
}

TEST_F(ValueEdit, ComparatorReferenceCommitsAndSendsItsFrame)
{
    // The reference row of comparator 3: the edited digits go into the reference, and the
    // frame names both inputs' sources (unlinked: the first two analog inputs) before it.
    auto& g = test::AddBlock<CComparator>(diagram, "B03");
    g.m_nComparatorNo = 3;
    g.m_fReference = 2.5f;
    SetRow(*display, 0, "\xF0G3 3");
    Show();
    EXPECT_EQ(Cells(panel.state(), 4, 6), GlyphsOf("02.50V"));
    panel.textEdit().TextDisplaySel();
    panel.textEdit().TextDisplaySel();
    ASSERT_EQ(panel.state().m_bFieldEdit, 1);
    Keys({PanelKey::Up, PanelKey::Ok});
    EXPECT_FLOAT_EQ(g.m_fReference, 12.5f);
    EXPECT_EQ(host.frames, (std::vector<std::string>{"PWG03A01A021250"}));
}

TEST_F(ValueEdit, ClockSwitchDateClampsTheDay)
{
    auto& r = test::AddBlock<CRTC>(diagram, "B04");
    r.m_nRtcNo = 4;
    r.m_nMode = 2;
    r.m_strOnYear = "24";
    r.m_nOnMonth = 2;
    r.m_nOnDay = 28;
    SetRow(*display, 0, "\xF0R4 2");
    Show();
    EXPECT_EQ(Cells(panel.state(), 4, 7), GlyphsOf("02.28ON"));
    panel.textEdit().TextDisplaySel();
    panel.textEdit().TextDisplaySel();
    EXPECT_EQ(panel.state().m_nLcdCursor, 5);
    Keys({PanelKey::Right, PanelKey::Up, PanelKey::Up, PanelKey::Up});
    EXPECT_EQ(Cells(panel.state(), 4, 5), GlyphsOf("02.29"));   // 29, then 30 and 31 limited to 29
    Keys({PanelKey::Left, PanelKey::Down, PanelKey::Ok});
    EXPECT_EQ(r.m_nOnMonth, 1);
    EXPECT_EQ(r.m_nOnDay, 29);
    EXPECT_EQ(host.frames, (std::vector<std::string>{"PWR04240301290101"}));
}

} // namespace
} // namespace dorvik
