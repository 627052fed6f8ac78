/*
 * Prints single characters onto a canvas that records its calls, then checks the log: pen made and
 * selected, one move and one line per segment, the caller's pen selected again, the stroke pen
 * released. The points and pen widths are also tested on their own, since they depend on
 * single-precision inputs and on truncation. The font table supplies the expected number of
 * segments for each code.
 */
#include "lcd/LcdStrokeFont.h"
#include "lcd/PrintLcdChar.h"
#include "lcd/RecordingStrokeCanvas.h"

#include <gtest/gtest.h>

using namespace lcd;
using Call = RecordingStrokeCanvas::Call;

namespace {

// The first scale applies to the coordinates, the second to the pen width only.
constexpr StrokeScales At600Dpi{5.0f, 3.33f};

// Leaves out the pen of each line, so that whole drawings can be compared by their end points.
std::vector<std::pair<DevicePoint, DevicePoint>> linesOf(const RecordingStrokeCanvas& dc)
{
    std::vector<std::pair<DevicePoint, DevicePoint>> out;
    for (const auto& l : dc.lines()) out.push_back({{l.x1, l.y1}, {l.x2, l.y2}});
    return out;
}

} // namespace

TEST(PrintLcdChar, CapitalAAtTheOrigin)
{
    RecordingStrokeCanvas dc;
    PrintLcdChar(dc, 65, 0.0f, 0.0f, 0, At600Dpi);

    const auto& calls = dc.calls();
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0].call, Call::MakePen);
    EXPECT_EQ(calls[0].a, 6) << "2 x 3.33 in single precision is 6.6599998";
    // The handle is taken from the log, and the canvas still describes that pen after PrintLcdChar
    // has released it.
    const PenHandle stroke = calls[0].b;
    EXPECT_EQ(dc.pen(stroke).colour, (PenColour{0, 0, 0}));
    EXPECT_EQ(calls[1].call, Call::SelectPen);
    EXPECT_EQ(calls[1].a, stroke);
    EXPECT_EQ(calls[2].call, Call::MoveTo);
    // The stroke starts at 9,3 in the glyph: 9 x 5 + 5 is 50 and 3 x 5 + 120 is 135. The 5 and the
    // 120 are added in device units.
    EXPECT_EQ(calls[2].a, 50);
    EXPECT_EQ(calls[2].b, 135);
    EXPECT_EQ(calls[3].call, Call::LineTo);
    EXPECT_EQ(calls[3].a, 75);
    EXPECT_EQ(calls[3].b, 135);
    EXPECT_EQ(dc.lines().size(), 8u);
    for (const auto& l : dc.lines()) EXPECT_EQ(l.pen, stroke);
}

TEST(PrintLcdChar, DevicePointsTruncateFromDoublePrecision)
{
    struct Case { float column, row; std::int32_t top; int dx, dy; float s; DevicePoint expected; const char* what; };
    // The expected points follow x = 5 + s (16 column + dx) and y = top + 120 + s (12 row + dy),
    // cut to whole units at the very end. At column 12.2 the sum is about 1015.99998, so rounding,
    // or working in single precision, could give 1016.
    const Case cases[] = {
        {12.2f, 0.0f, 0, 7, 3, 5.0f, {1015, 135}, "12.2 is 12.19999981: x 7 lands on 1015, not 1016"},
        {12.2f, 0.0f, 0, 16, 3, 5.0f, {1060, 135}, "x 16 at column 12.2"},
        {0.0f, 0.7f, 0, 7, 3, 5.0f, {40, 176}, "0.7 is 0.69999999: y lands on 176, not 177"},
        {0.0f, 1.0f, 1000, 7, 3, 5.0f, {40, 1195}, "top and 120 are device units, not scaled"},
        {0.0f, 0.0f, -200, 16, 16, 10.0f, {165, 80}, "1200 dpi scale, top above the page origin"},
        {39.2f, 3.0f, 0, 7, 16, 2.5f, {1590, 250}, "300 dpi scale with its column offset"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrokeDevicePoint(c.column, c.row, c.top, c.dx, c.dy, c.s), c.expected) << c.what;
}

TEST(PrintLcdChar, LowLineAtUnitScale)
{
    RecordingStrokeCanvas dc;
    PrintLcdChar(dc, 95, 0.0f, 0.0f, 0, StrokeScales{1.0f, 1.0f});
    const std::vector<std::pair<DevicePoint, DevicePoint>> expected = {
        {{12, 135}, {21, 135}},
        {{12, 136}, {21, 136}},
    };
    EXPECT_EQ(linesOf(dc), expected);
}

TEST(PrintLcdChar, PenWidthFollowsThePenScale)
{
    struct Case { float p; int width; };
    // The width is twice the scale, cut down and not rounded: 6.66 gives 13.32 and so 13.
    for (const Case& c : {Case{1.0f, 2}, Case{2.0f, 4}, Case{3.33f, 6}, Case{6.66f, 13}}) {
        EXPECT_EQ(StrokePenWidth(c.p), c.width) << c.p;
        RecordingStrokeCanvas dc;
        PrintLcdChar(dc, 48, 0.0f, 0.0f, 0, StrokeScales{5.0f, c.p});
        EXPECT_EQ(dc.pen(dc.lines().front().pen).width, c.width) << c.p;
    }
}

TEST(PrintLcdChar, EveryCodeLeavesTheCallersPenCurrent)
{
    // One canvas serves all the codes, so a pen left behind by any of them would show in the live
    // count, where only the caller's pen may remain.
    RecordingStrokeCanvas dc(6);
    for (int code = 0; code < 256; ++code) {
        // Without this, the positions checked below would refer to the calls of the first code.
        dc.clearLog();
        PrintLcdChar(dc, static_cast<std::uint8_t>(code), 12.2f, 3.0f, 400, At600Dpi);
        EXPECT_EQ(dc.currentPen(), dc.callerPen()) << code;
        EXPECT_EQ(dc.livePenCount(), 1) << "the stroke pen of code " << code << " was released";
        // The streamed message is evaluated only when the assertion fails, so front() is not
        // called on an empty list.
        ASSERT_TRUE(dc.faults().empty()) << code << ": " << dc.faults().front();

        // One pen per call, selected before the first line and deselected after the last.
        const auto& calls = dc.calls();
        // Even a blank code makes, selects, deselects and releases a pen, hence at least four
        // calls.
        ASSERT_GE(calls.size(), 4u);
        EXPECT_EQ(calls.front().call, Call::MakePen);
        EXPECT_EQ(calls[1].call, Call::SelectPen);
        EXPECT_EQ(calls[calls.size() - 2].call, Call::SelectPen);
        EXPECT_EQ(calls[calls.size() - 2].a, dc.callerPen());
        EXPECT_EQ(calls.back().call, Call::ReleasePen);

        const auto segments = LcdStrokeFont::Glyph(code).size();
        EXPECT_EQ(dc.lines().size(), segments) << code;
        EXPECT_EQ(static_cast<std::size_t>(dc.moveCount()), segments) << "one move per segment, code " << code;
    }
}

TEST(PrintLcdChar, CodesThatPrintBlankDrawNothing)
{
    // 0, 1, 15, 254 and 255 have no entry in the font, while the others have an entry without
    // strokes. Both kinds must print nothing.
    for (int code : {0, 1, 15, 18, 24, 31, 32, 229, 231, 239, 240, 241, 243, 247, 254, 255}) {
        RecordingStrokeCanvas dc;
        PrintLcdChar(dc, static_cast<std::uint8_t>(code), 10.0f, 1.0f, 0, At600Dpi);
        EXPECT_EQ(dc.moveCount(), 0) << code;
        EXPECT_TRUE(dc.lines().empty()) << code;
        EXPECT_EQ(dc.currentPen(), dc.callerPen()) << code;
    }
}

TEST(PrintLcdChar, SegmentsStartingAtOnePointEachGetTheirOwnMove)
{
    RecordingStrokeCanvas dc;
    PrintLcdChar(dc, 37, 0.0f, 0.0f, 0, At600Dpi);
    const auto& calls = dc.calls();
    // 7,3-10,3 then 7,3-7,6: move, line, move to the same start, line.
    ASSERT_GE(calls.size(), 6u);
    EXPECT_EQ(calls[2].call, Call::MoveTo);
    EXPECT_EQ(calls[4].call, Call::MoveTo);
    EXPECT_EQ(calls[2].a, calls[4].a);
    EXPECT_EQ(calls[2].b, calls[4].b);
    EXPECT_EQ(calls[5].a, 40); // 7,6 -> (40, 150)
    EXPECT_EQ(calls[5].b, 150);
}

TEST(PrintLcdChar, OutOfRangeArithmeticSaturates)
{
    // Converting a float beyond the integer range is undefined in C++, so the limits have to be
    // applied before the conversion. NaN gives a width of 0.
    EXPECT_EQ(StrokeDevicePoint(3.0e9f, 0.0f, 0, 7, 3, 5.0f).x, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(StrokeDevicePoint(0.0f, 0.0f, std::numeric_limits<std::int32_t>::max(), 7, 3, 5.0f).y,
              std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(StrokePenWidth(std::numeric_limits<float>::quiet_NaN()), 0);
}
