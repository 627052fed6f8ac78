/*
 * Checks how a wire finds its way between two pins, and how it is then hit, enclosed by a
 * rectangle and reset. A wire holds pin ids, not positions, so the tests fill a pin list first and
 * pass it to every geometric call. RoutedPath works out the four-point path without touching the
 * wire, while Route stores the two middle points and returns whether they changed. Many tests
 * therefore ask for the path first, then route, then compare the two.
 */
#include "diagram/model/CWire.h"

#include <gtest/gtest.h>

using namespace dorvik;

namespace {

// GoogleTest builds a new fixture for each test, so the pin list starts empty there; a test that
// loops over a table must clear it for each row.
struct WireFixture : ::testing::Test {
    CPinList pins;
    LogicalRect canvas = CanvasOf(2);

    void addPin(int id, int x, int y, int direction)
    {
        CPin p;
        p.m_nId = id;
        p.m_x = x;
        p.m_y = y;
        p.PinDirection = direction;
        pins.Append(p);
    }
    // The labels matter to routing: the same label at both ends makes the wire a self loop, which
    // is why the loop rows pass "B01" twice.
    static CWire wire(int from, int to, std::string fromLabel = "B01", std::string toLabel = "B02")
    {
        CWire w;
        w.m_nStartPin = from;
        w.m_nEndPin = to;
        w.m_strFrom = std::move(fromLabel);
        w.m_strTo = std::move(toLabel);
        return w;
    }
};

TEST_F(WireFixture, FirstRouteByPinPositions)
{
    struct Case {
        LogicalPoint out, in;
        bool selfLoop;
        LogicalPoint r0, r1;
    };
    // With the output left of the input the middle runs vertically at the mean x: 100 and 300 give
    // 200. With the output to the right it runs horizontally at the mean y, rounded down: 100 and
    // 161 give 130. The self loop instead passes below both pins, at y 200 for pins at 120 and
    // 140.
    const Case cases[] = {
        {{100, 100}, {300, 160}, false, {200, 100}, {200, 160}},
        {{300, 100}, {100, 161}, false, {300, 130}, {100, 130}},
        {{160, 120}, {100, 140}, true, {160, 200}, {100, 200}},
        {{100, 100}, {100, 50}, false, {100, 75}, {100, 75}}, // level: the second kind
        {{101, 100}, {100, 103}, false, {101, 101}, {100, 101}},
    };
    for (const Case& c : cases) {
        pins.Clear();
        addPin(1, c.out.x, c.out.y, PinOutput);
        addPin(2, c.in.x, c.in.y, PinInput);
        CWire w = wire(1, 2, "B01", c.selfLoop ? "B01" : "B02");
        const auto path = w.RoutedPath(pins, canvas);
        // An ASSERT leaves the whole test, later rows included; it is needed here because the path
        // is dereferenced below.
        ASSERT_TRUE(path);
        EXPECT_TRUE(w.m_route.empty()); // the path is found without routing the wire
        EXPECT_TRUE(w.Route(pins, canvas));
        ASSERT_EQ(w.m_route.size(), 2u);
        EXPECT_EQ(path->points, (std::vector<LogicalPoint>{c.out, w.m_route[0], w.m_route[1], c.in}));
        const LogicalPoint r0 = c.r0;
        LogicalPoint r1 = c.r1;
        if (c.out.x == c.in.x && !c.selfLoop) {
            // The same x: the ends are kept level with the pins.
            EXPECT_EQ(w.m_route[0], (LogicalPoint{c.out.x, c.out.y}));
            EXPECT_EQ(w.m_route[1], (LogicalPoint{c.in.x, c.in.y}));
            continue;
        }
        EXPECT_EQ(w.m_route[0], r0) << c.out.x << "," << c.out.y;
        EXPECT_EQ(w.m_route[1], r1) << c.out.x << "," << c.out.y;
        EXPECT_EQ(path->points.size(), 4u);
    }
}

TEST_F(WireFixture, VerticalMiddleFollowsMovedPins)
{
    addPin(1, 100, 100, PinOutput);
    addPin(2, 300, 160, PinInput);
    CWire w = wire(1, 2);
    w.Route(pins, canvas);
    // At takes a position in the list, not a pin id: index 0 is the pin with id 1.
    pins.At(0)->m_y = 500; // the driving block moved down onto page 1's lower half
    pins.At(1)->m_y = 700; // the driven block on page 2
    const auto path = w.RoutedPath(pins, canvas);
    ASSERT_TRUE(path);
    EXPECT_EQ(path->points[1], (LogicalPoint{200, 500}));
    EXPECT_EQ(path->points[2], (LogicalPoint{200, 700}));
    EXPECT_EQ(w.m_route[0], (LogicalPoint{200, 100})); // not stored until routed
    EXPECT_TRUE(w.Route(pins, canvas));
    EXPECT_EQ(w.m_route[0], (LogicalPoint{200, 500}));
    EXPECT_EQ(w.m_route[1], (LogicalPoint{200, 700}));
    // Nothing has moved since the last call, so Route reports no change.
    EXPECT_FALSE(w.Route(pins, canvas));
}

// A pin may reach past the canvas's right or bottom edge (a block near the edge), a
// route run past it: the route points are held on the canvas, a route of the first kind
// stays one, and the route drawn is the one stored, which routing again leaves alone.
TEST_F(WireFixture, RoutePointsAreHeldOnTheCanvas)
{
    struct Case {
        const char* what;
        LogicalPoint out, in;
        bool selfLoop;
        std::vector<LogicalPoint> route; // stored before; empty: the first route
        LogicalPoint r0, r1;
    };
    // The canvas of two pages: x 0 to 1089, y 0 to 1359.
    const Case cases[] = {
        {"into an input below the bottom edge", {100, 1000}, {600, 1385}, false, {}, {350, 1000}, {350, 1359}},
        {"from an output past the right edge, back to the left", {1098, 400}, {600, 500}, false, {}, {1089, 450}, {600, 450}},
        {"a loop below an input near the bottom", {760, 1330}, {700, 1330}, true, {}, {760, 1359}, {700, 1359}},
        {"a middle dragged past the right edge", {100, 100}, {300, 200}, false, {{1200, 100}, {1200, 200}}, {1089, 100}, {1089, 200}},
        {"a middle above the top edge", {300, 100}, {100, 200}, false, {{300, -40}, {100, -40}}, {300, 0}, {100, 0}},
        {"on the canvas: as it was", {300, 100}, {100, 200}, false, {{300, 1359}, {100, 1359}}, {300, 1359}, {100, 1359}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pins.Clear();
        addPin(1, c.out.x, c.out.y, PinOutput);
        addPin(2, c.in.x, c.in.y, PinInput);
        CWire w = wire(1, 2, "B01", c.selfLoop ? "B01" : "B02");
        w.m_route = c.route;
        const auto path = w.RoutedPath(pins, canvas);
        ASSERT_TRUE(path);
        // The result is not checked, since the last row's stored route already equals the expected
        // one.
        w.Route(pins, canvas);
        ASSERT_EQ(w.m_route.size(), 2u);
        EXPECT_EQ(w.m_route[0], c.r0) << w.m_route[0].x << "," << w.m_route[0].y;
        EXPECT_EQ(w.m_route[1], c.r1) << w.m_route[1].x << "," << w.m_route[1].y;
        // Only the middle points are held on the canvas; the path still begins and ends at the
        // true pin positions, even outside it.
        EXPECT_EQ(path->points, (std::vector<LogicalPoint>{c.out, c.r0, c.r1, c.in}));
        EXPECT_FALSE(w.Route(pins, canvas));
    }
}

TEST_F(WireFixture, MissingPinMeansNoRouteNoHitNotInRect)
{
    addPin(1, 100, 100, PinOutput);
    // No pin has id 42, so the wire has one end only. Even a click exactly on the pin that exists
    // must miss.
    CWire w = wire(1, 42);
    EXPECT_FALSE(w.RoutedPath(pins, canvas));
    EXPECT_FALSE(w.Route(pins, canvas));
    EXPECT_TRUE(w.m_route.empty());
    EXPECT_FALSE(w.HitTest(100, 100, pins));
    EXPECT_FALSE(w.InRect({0, 0, 1000, 1000}, pins));
}

TEST(WireSegment, DistanceAndBoxTests)
{
    struct Case {
        int x, y;
        bool hit;
    };
    // The tolerance is not symmetric: at x 50, y from -3 to 2 hits, while -4 and 3 miss. Past the
    // right end, x 102 still hits and 103 does not.
    const Case cases[] = {{50, 2, true},  {2, 2, true},   {1, 2, false}, {-2, 0, false},
                          {50, 3, false}, {103, 0, false}, {102, 0, true}, {50, -3, true}, {50, -4, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(CWire::HitSegment(c.x, c.y, 0, 0, 100, 0), c.hit) << c.x << "," << c.y;
    }
    EXPECT_TRUE(CWire::HitSegment(12, 8, 10, 10, 10, 10));  // zero length: the box
    EXPECT_FALSE(CWire::HitSegment(13, 10, 10, 10, 10, 10));
}

TEST_F(WireFixture, ListHitsTheLaterOfCrossingWires)
{
    addPin(1, 0, 100, PinOutput);
    addPin(2, 200, 100, PinInput);
    addPin(3, 100, 0, PinOutput);
    addPin(4, 100, 200, PinInput);
    CWireList list;
    CWire horizontal = wire(1, 2);
    // Both middle points coincide, so the middle segment has zero length and the wire is a
    // straight line through the crossing at 100,100.
    horizontal.m_route = {{100, 100}, {100, 100}};
    CWire vertical = wire(3, 4);
    vertical.m_route = {{100, 100}, {100, 100}};
    list.Append(horizontal);
    list.Append(vertical);
    // Both wires pass through this point; the higher index wins. A miss everywhere gives -1.
    EXPECT_EQ(list.HitTest(100, 100, pins), 1);
    EXPECT_EQ(list.HitTest(20, 100, pins), 0);
    EXPECT_EQ(list.HitTest(20, 20, pins), -1);
    EXPECT_EQ(list.At(2), nullptr);
    EXPECT_FALSE(list.Remove(-1));
}

TEST_F(WireFixture, InRectNeedsTheWholeWire)
{
    addPin(1, 100, 100, PinOutput);
    addPin(2, 300, 160, PinInput);
    CWire w = wire(1, 2);
    // The stored point at y 260 lies well below the input's 160, so a rectangle can hold both pins
    // and still not the whole wire.
    w.m_route = {{200, 100}, {200, 260}};
    // Left and top are inclusive, right and bottom exclusive: the pin at x 300 needs a right edge
    // of 301, and the point at y 260 a bottom of 261.
    EXPECT_TRUE(w.InRect({100, 100, 301, 261}, pins));
    EXPECT_FALSE(w.InRect({100, 100, 300, 261}, pins)); // right edge excluded
    EXPECT_FALSE(w.InRect({100, 100, 301, 200}, pins)); // route point below
    // The corners may come in either order, as when a selection is dragged up and to the left.
    EXPECT_TRUE(w.InRect({301, 261, 100, 100}, pins));
}

TEST_F(WireFixture, Clear)
{
    addPin(1, 100, 100, PinOutput);
    addPin(2, 300, 900, PinInput);
    CWireList list;
    list.Append(wire(1, 2));
    list.Append(wire(2, 1));
    list.At(0)->Route(pins, canvas);
    CWire& w = *list.At(0);
    w.m_bSelected = 1;
    w.Clear();
    EXPECT_EQ(w.m_bSelected, 0);
    EXPECT_TRUE(w.m_route.empty());
    EXPECT_EQ(w.m_nStartPin, 0);
    EXPECT_EQ(w.m_nEndPin, 0);
    // Clear drops the pin ids, the route and the selection, but the from label survives.
    EXPECT_EQ(w.m_strFrom, "B01");
}

} // namespace
