// Point conversion, zoom steps, junction dots, pin names and block pictures.
#include "diagram/model/BlockClasses.h"
#include "diagram/model/BlockFactory.h"
#include "diagram/view/DiagramLabels.h"
#include "diagram/view/EditorHitTests.h"
#include "diagram/view/Junctions.h"
#include "diagram/view/ViewMapping.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <limits>

#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace dorvik {
namespace {

TEST(ViewMapping, ClientPointsMapThroughScrollAndCentringOffsets)
{
    struct Case {
        ViewPort vp;
        LogicalPoint client;
        CentringOffsets offsets;
        LogicalPoint canvas;
        LogicalPoint diagram;
    };
    const Case cases[] = {
        // Wider and higher than the zoomed page: centred both ways.
        {{1200, 800, 0, 0, 1.0f, 1}, {55, 60}, {55, 60}, {55, 60}, {0, 0}},
        {{1200, 800, 0, 0, 1.0f, 1}, {54, 60}, {55, 60}, {54, 60}, {-1, 0}},
        // Zoom 0.8: -1.25 and 1.25 both truncate toward zero.
        {{1200, 800, 0, 0, 0.8f, 1}, {163, 129}, {164, 128}, {163, 129}, {-1, 1}},
        {{1200, 800, 0, 0, 1.0f, 1}, {45, 60}, {55, 60}, {45, 60}, {-10, 0}},
        // Narrower than the canvas: no x offset, the scroll position counts.
        {{800, 800, 100, 0, 1.0f, 1}, {10, 70}, {0, 60}, {110, 70}, {110, 10}},
        // Default zoom, three pages higher than the window: scrolled down.
        {{1000, 600, 0, 400, 0.8f, 3}, {100, 100}, {64, 0}, {100, 500}, {45, 625}},
        // Odd remainders are halved and truncated.
        {{1091, 681, 0, 0, 1.0f, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
        {{1093, 683, 0, 0, 1.0f, 1}, {1, 1}, {1, 1}, {1, 1}, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OffsetsOf(c.vp), c.offsets);
        const MappedPoint m = MapClientPoint(c.vp, c.client);
        EXPECT_EQ(m.canvas, c.canvas);
        EXPECT_EQ(m.diagram, c.diagram) << c.client.x << "," << c.client.y;
    }
}

TEST(ViewMapping, PlacingAreaEndsShortOfTheCanvasEdges)
{
    const ViewPort vp{1090, 680, 0, 0, 1.0f, 1};
    EXPECT_TRUE(InCanvasArea(vp, CanvasArea::BlockPlace, {1064, 649}));
    EXPECT_FALSE(InCanvasArea(vp, CanvasArea::BlockPlace, {1065, 100}));
    EXPECT_FALSE(InCanvasArea(vp, CanvasArea::BlockPlace, {100, 650}));
    EXPECT_TRUE(InCanvasArea(vp, CanvasArea::Connect, {1074, 669}));
    EXPECT_FALSE(InCanvasArea(vp, CanvasArea::Connect, {1075, 0}));
    EXPECT_TRUE(InCanvasArea(vp, CanvasArea::ContextMenu, {1089, 679}));
    EXPECT_FALSE(InCanvasArea(vp, CanvasArea::ContextMenu, {1090, 0}));
    EXPECT_EQ(PageUnderPoint({1090, 680, 0, 0, 1.0f, 3}, {10, 700}), 2);
    EXPECT_EQ(PageUnderPoint({1090, 680, 0, 0, 1.0f, 3}, {10, 680}), 0); // on the border
}

TEST(Zoom, StepsAreTimesOneQuarterAndFourFifthsWithinTheirLimits)
{
    float z = 0.8f;
    int in = 0;
    while (CanZoomIn(z)) {
        z = ZoomedIn(z);
        ++in;
    }
    EXPECT_EQ(in, 8);
    EXPECT_NEAR(z, 4.768, 0.001);
    EXPECT_EQ(ZoomedIn(z), z); // at the limit nothing changes
    z = 0.8f;
    int out = 0;
    while (CanZoomOut(z)) {
        z = ZoomedOut(z);
        ++out;
    }
    EXPECT_EQ(out, 6); // 0.64, 0.512, 0.4096, 0.328, 0.262, 0.2097
    EXPECT_NEAR(z, 0.2097, 0.0001);
    EXPECT_FLOAT_EQ(ZoomedIn(0.8f), 1.0f);
}

// The zooms a comment's size in diagram units must hold its text at: every zoom any
// way of zooming in and out reaches, though the steps there and back may end a little
// off the zoom they started from.
TEST(Zoom, EveryZoomTheCommandsReachIsListed)
{
    const std::vector<float>& zooms = ReachableZooms();
    EXPECT_TRUE(std::is_sorted(zooms.begin(), zooms.end()));
    EXPECT_EQ(std::adjacent_find(zooms.begin(), zooms.end()), zooms.end());
    EXPECT_NEAR(zooms.front(), 0.2097, 0.0001);
    EXPECT_NEAR(zooms.back(), 4.768, 0.001);
    std::mt19937 rng(59);
    for (int walk = 0; walk < 200; ++walk) {
        float z = DefaultZoom;
        for (int step = 0; step < 40; ++step) {
            z = rng() % 2 == 0 ? ZoomedIn(z) : ZoomedOut(z);
            ASSERT_TRUE(std::binary_search(zooms.begin(), zooms.end(), z)) << z;
        }
    }
}

TEST(Zoom, UnitsHoldPixelsAtTheirZoom)
{
    struct Case {
        LogicalPoint pixels;
        float zoom;
        LogicalPoint units;
    };
    const Case cases[] = {
        {{32, 15}, 1.0f, {32, 15}}, {{27, 13}, 0.8f, {34, 17}},  {{40, 20}, 0.8f, {50, 25}},
        {{8, 4}, 0.2097152f, {39, 20}}, {{152, 72}, 4.768372f, {32, 16}}, {{0, 0}, 0.8f, {0, 0}},
    };
    for (const Case& c : cases) {
        const LogicalPoint units = UnitsHolding(c.pixels, c.zoom);
        EXPECT_EQ(units, c.units) << c.pixels.x << " by " << c.pixels.y << " at " << c.zoom;
        EXPECT_GE(static_cast<double>(units.x) * c.zoom, c.pixels.x);
        EXPECT_GE(static_cast<double>(units.y) * c.zoom, c.pixels.y);
    }
}

TEST(EditorHitTests, SegmentAndHandleEdges)
{
    EXPECT_TRUE(HitTestSegment(50, 0, 0, 0, 100, 0));
    EXPECT_TRUE(HitTestSegment(50, -1, 0, 0, 100, 0));
    EXPECT_TRUE(HitTestSegment(1, -1, 0, 0, 100, 0));
    EXPECT_FALSE(HitTestSegment(0, -1, 0, 0, 100, 0));
    EXPECT_FALSE(HitTestSegment(50, 1, 0, 0, 100, 0));
    int hits = 0;
    for (int x = 3; x <= 7; ++x)
        for (int y = 3; y <= 7; ++y) hits += HitTestSegment(x, y, 5, 5, 5, 5) ? 1 : 0;
    EXPECT_EQ(hits, 4);
    EXPECT_TRUE(HitTestHandle(6, 6, 10, 10));
    EXPECT_FALSE(HitTestHandle(14, 10, 10, 10));
    EXPECT_FALSE(HitTestHandle(10, 14, 10, 10));
}

// An output at (100, 100) with fan-out 2 and two inputs right of it.
struct Fan {
    CPinList pins;
    CWireList wires;
    Fan(LogicalPoint out, std::vector<LogicalPoint> ins)
    {
        CPin o;
        o.m_nId = 1;
        o.PinDirection = PinOutput;
        o.m_x = out.x;
        o.m_y = out.y;
        o.FanOut = static_cast<int>(ins.size());
        o.m_strLabel = "B01";
        pins.Append(o);
        int id = 2;
        for (const LogicalPoint& in : ins) {
            CPin p;
            p.m_nId = id;
            p.m_x = in.x;
            p.m_y = in.y;
            p.m_strLabel = "B0" + std::to_string(id);
            pins.Append(p);
            CWire w;
            w.m_strFrom = "B01";
            w.m_strTo = p.m_strLabel;
            w.m_nStartPin = 1;
            w.m_nEndPin = id++;
            wires.Append(w);
        }
    }
};

TEST(Junctions, ForwardWiresFromOneOutputMeetAtTheNearerJog)
{
    // Jogs at x = 200 and x = 150: the dot is at the nearer jog, in either list order.
    Fan a({100, 100}, {{300, 200}, {200, 160}});
    const auto dotsA = JunctionDots(a.pins, a.wires, CanvasOf(1));
    ASSERT_EQ(dotsA.size(), 1u);
    EXPECT_EQ(dotsA[0], (LogicalPoint{150, 100}));
    Fan b({100, 100}, {{200, 160}, {300, 200}});
    const auto dotsB = JunctionDots(b.pins, b.wires, CanvasOf(1));
    ASSERT_EQ(dotsB.size(), 1u);
    EXPECT_EQ(dotsB[0], (LogicalPoint{150, 100}));
    // Three wires: a dot for each pair.
    Fan c({100, 100}, {{300, 200}, {200, 160}, {400, 260}});
    EXPECT_EQ(JunctionDots(c.pins, c.wires, CanvasOf(1)).size(), 3u);
    // A single wire has no junction.
    Fan one({100, 100}, {{300, 200}});
    one.pins.At(0)->FanOut = 1;
    EXPECT_TRUE(JunctionDots(one.pins, one.wires, CanvasOf(1)).empty());
}

TEST(Junctions, AnAreaKeepsEveryDotInItAndDropsPairsWhollyOutside)
{
    // Three wires leave one output (a dot for each pair); only the wire to (600, 500)
    // reaches below y 200 and right of x 300.
    Fan fan({100, 100}, {{300, 200}, {200, 160}, {600, 500}});
    const auto all = JunctionDots(fan.pins, fan.wires, CanvasOf(1));
    ASSERT_EQ(all.size(), 3u);
    struct Case {
        LogicalRect area;
        std::size_t kept;
    };
    const Case cases[] = {
        {{0, 0, 1000, 1000}, 3},   // everything
        {{140, 90, 160, 110}, 3},  // on the output's line: every wire reaches in
        {{550, 400, 700, 600}, 2}, // only the long wire: its two pairs
        {{700, 0, 900, 50}, 0},    // no wire
        {{160, 110, 140, 90}, 3},  // drawn the other way round
    };
    for (const Case& c : cases) {
        const auto kept = JunctionDots(fan.pins, fan.wires, CanvasOf(1), c.area);
        EXPECT_EQ(kept.size(), c.kept) << c.area.left << "," << c.area.top;
        const LogicalRect a = c.area.Normalized();
        for (const LogicalPoint& dot : all) {
            if (dot.x >= a.left && dot.x <= a.right && dot.y >= a.top && dot.y <= a.bottom) {
                EXPECT_NE(std::find(kept.begin(), kept.end(), dot), kept.end()) << dot.x << "," << dot.y;
            }
        }
    }
}

// Positions anywhere in the int range (a damaged file's, or a program's own fault) give
// an answer without overflowing: the hit tests, the junction dots of wires that far out
// and the output mapping, which holds the result to the int range.
TEST(EditorHitTests, FarPositionsNeitherOverflowNorHit)
{
    constexpr int Max = std::numeric_limits<int>::max();
    constexpr int Min = std::numeric_limits<int>::min();
    const struct {
        int x, y, ax, ay, bx, by;
        bool hit;
    } segments[] = {
        {0, 0, Min, Min, Max, Max, true},
        {Max, Max, Min, 0, Max, 0, false},
        {Min, 0, Min, 0, Max, 0, true},
        {Max, 0, Max, 0, Max, 0, true},
        {Min, Min, Max, Max, Max, Max, false},
        {100, 100, Max - 1, 0, Min + 1, 0, false},
    };
    for (const auto& c : segments)
        EXPECT_EQ(HitTestSegment(c.x, c.y, c.ax, c.ay, c.bx, c.by), c.hit) << c.x << " " << c.ax << " " << c.bx;
    EXPECT_FALSE(HitTestHandle(Max, Max, Min, Min));
    EXPECT_TRUE(HitTestHandle(Min + 2, Max - 2, Min, Max));

    Fan far({Max - 10, Min + 10}, {{Min, Max}, {Max, Min}, {0, 0}});
    far.wires.At(0)->m_route = {{Min, Max}, {Max, Min}};
    (void)JunctionDots(far.pins, far.wires, LogicalRect{Min, Min, Max, Max});

    EXPECT_EQ(ToOutput(Max, 4.0f, 0, 0), Max);
    EXPECT_EQ(ToOutput(Min, 4.0f, 0, 0), Min);
    EXPECT_EQ(ToOutput(1000, 1.0f, Min, 0), Max);
    EXPECT_EQ(SaturatedInt(std::nan("")), 0);
    EXPECT_EQ(SaturatedInt(-7.9), -7);
}

TEST(Junctions, DotsAreListedByTheirPage)
{
    const auto lists = JunctionsByPage({{10, 100}, {10, 700}, {10, 8 * 680}, {20, 679}});
    EXPECT_EQ(lists[0].size(), 2u);
    ASSERT_EQ(lists[1].size(), 1u);
    EXPECT_EQ(lists[1][0].y, 700);
    std::size_t total = 0;
    for (const auto& l : lists) total += l.size();
    EXPECT_EQ(total, 3u);
}

TEST(DiagramLabels, PinNamesFollowTypeAndMode)
{
    CTimer timer;
    timer.m_nMode = 6;
    CPin pin;
    pin.PinNumber = "1";
    EXPECT_EQ(InputPinName(timer, pin), "Trig");
    pin.PinNumber = "2";
    EXPECT_EQ(InputPinName(timer, pin), "Pre1");
    pin.PinNumber = "3";
    EXPECT_EQ(InputPinName(timer, pin), "Pre2");
    pin.PinDirection = PinOutput;
    pin.PinNumber = "1";
    EXPECT_EQ(OutputPinName(timer, pin), "On Time");
    pin.PinNumber = "2";
    EXPECT_EQ(OutputPinName(timer, pin), "Off Time");
    timer.m_nMode = 0;
    EXPECT_FALSE(OutputPinName(timer, pin).has_value());
    pin.PinDirection = PinInput;
    EXPECT_EQ(InputPinName(timer, pin), "Pre");
    CCounter counter;
    counter.m_nMode = 7;
    pin.PinNumber = "5";
    EXPECT_EQ(InputPinName(counter, pin), "Low");
    CRSTrigger rs;
    EXPECT_EQ(InputPinName(rs, pin), "Reset");
    CAnd gate;
    pin.PinNumber = "3";
    EXPECT_EQ(InputPinName(gate, pin), "3");
    EXPECT_FALSE(BlockCaption(36).has_value());
    EXPECT_EQ(BlockCaption(25), "AND(Edge)");
    EXPECT_EQ(BlockCaption(40), "");
}

// Every block type's caption, input pin names (numbers 0 to 5) and pictures in mode 0,
// so that moving these facts into the type table keeps what the view shows.
TEST(DiagramLabels, EveryTypeKeepsCaptionPinNamesAndPictures)
{
    const std::map<int, std::string> expected = {
#include "TypeLabels.inc"
    };
    for (int type = 0; type <= 40; ++type) {
        const auto block = MakeBlock(type);
        std::string s;
        if (block) {
            s = BlockCaption(type).value_or("(none)") + "|";
            CPin pin;
            for (int n = 0; n <= 5; ++n) {
                pin.PinNumber = std::to_string(n);
                s += InputPinName(*block, pin) + ",";
            }
            s += "|";
            for (const auto& [value, simulating] : {std::pair{0, false}, {1, true}, {1, false}})
                if (const auto p = BlockPicture(*block, value, simulating)) s += std::to_string(p->id) + ",";
        }
        const auto it = expected.find(type);
        EXPECT_EQ(s, it == expected.end() ? std::string() : it->second) << type;
    }
}

TEST(DiagramLabels, PicturesFollowModeAndState)
{
    CInput input;
    EXPECT_EQ(BlockPicture(input, 0, false)->id, 205);
    EXPECT_EQ(BlockPicture(input, 1, true)->id, 534);
    EXPECT_EQ(BlockPicture(input, 1, false)->id, 601);
    CTimer timer;
    timer.m_nMode = 6;
    EXPECT_EQ(BlockPicture(timer, 0, false)->id, 950);
    CComparator cmp;
    cmp.m_nMode = 5;
    EXPECT_FALSE(BlockPicture(cmp, 0, false).has_value());
    CSplitBlock split;
    split.m_bSecond = 1;
    EXPECT_EQ(BlockPicture(split, 0, false), (PictureRef{575, 48, 24}));
    std::set<int> ids;
    for (const PictureRef& p : AllBlockPictures()) ids.insert(p.id);
    EXPECT_EQ(ids.size(), AllBlockPictures().size()); // no number twice
}

} // namespace
} // namespace dorvik
