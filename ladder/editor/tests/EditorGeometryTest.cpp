#include "ladder/editor/EditorGeometry.h"

#include <gtest/gtest.h>

using namespace selvan;

TEST(EditorGeometry, RowsPerPageOnA768LineScreen)
{
    EXPECT_EQ(RowsPerPageFor({1024, 768, false}), 10);   // (768 - 168) / 60
    EXPECT_EQ(RowsPerPageFor({1024, 768, true}), 9);     // (768 - 181) / 60
}

TEST(EditorGeometry, RowsPerPageNeverZeroAndLargeFontsKeepTheGridInside)
{
    for (int height : {-50, 0, 1, 100, 168, 227})
        EXPECT_EQ(RowsPerPageFor({800, height, false}), 1) << height;
    // With large fonts the editor is 13 pixels lower at every height, so no row is cut:
    // every row of the page ends inside the editor.
    for (int height = 300; height <= 2200; height += 7) {
        const ScreenMetrics s{1280, height, true};
        const EditorRect r = EditorPlacement(s, true);
        EXPECT_LE(LadderGridTop + RowsPerPageFor(s) * LadderRowHeight, r.height) << height;
    }
}

TEST(EditorGeometry, PlacementFollowsThePalette)
{
    const ScreenMetrics normal{1024, 768, false};
    const EditorRect shown = EditorPlacement(normal, true);
    EXPECT_EQ(shown.x, 2);
    EXPECT_EQ(shown.y, 2);
    EXPECT_EQ(shown.width, 1009);
    EXPECT_EQ(shown.height, 635);
    EXPECT_EQ(EditorPlacement(normal, false).height, 668);
    EXPECT_EQ(EditorPlacement({1024, 768, true}, true).height, 622);
    EXPECT_EQ(EditorPlacement({1024, 768, true}, false).height, 655);
    EXPECT_EQ(EditorPlacement({640, 40, false}, true).width, 785);   // width at least 800 - 15
    EXPECT_GE(EditorPlacement({640, 40, false}, true).height, LadderGridTop + LadderRowHeight);
}

TEST(EditorGeometry, ScreenDerivedFromTheClientAreaFillsIt)
{
    for (bool large : {false, true})
        for (bool palette : {false, true}) {
            const ScreenMetrics s = ScreenMetricsForClient(1200, 700, large, palette);
            const EditorRect r = EditorPlacement(s, palette);
            EXPECT_EQ(r.x + r.width + 2, 1200);
            EXPECT_EQ(r.y + r.height + 2, 700);
        }
    EXPECT_EQ(ScreenMetricsForClient(300, 700, false, true).width, 800);
}

TEST(EditorGeometry, Origins)
{
    const ScreenMetrics s{1024, 768, false};
    EXPECT_EQ(LadderOriginXFor(s), 274);   // (1024 - 475) / 2
    EXPECT_EQ(PanelOriginXFor(s), 172);    // (1024 - 679) / 2
    EXPECT_EQ(PanelOriginYFor(s), 146);    // (768 - 476) / 2
    EXPECT_EQ(PanelOriginYFor({1024, 300, false}), 0);

    ProgramTables t;
    StoreScreenMetrics(t, {700, 600, true});
    EXPECT_EQ(t.setting(Setting::ScreenWidth), 800);
    EXPECT_EQ(t.setting(Setting::ScreenHeight), 600);
    EXPECT_TRUE(t.Mode.LargeFonts);
    EXPECT_TRUE(LargeFontsForDpi(120.0));
    EXPECT_FALSE(LargeFontsForDpi(96.0));
}

TEST(EditorGeometry, FitRowsPerPageKeepsTopRowAndCursor)
{
    ProgramTables t;
    EditorState e;
    t.setting(Setting::RowsPerPage) = 10;
    e.ScrollOffset = 20 * 10;          // top row 20
    e.CursorRow = 7;                   // display row 27
    FitRowsPerPage(t, e, 5);           // the cursor would fall off the page: the page follows it
    EXPECT_EQ(t.RowsPerPage(), 5);
    EXPECT_EQ(e.ScrollOffset / 5 + e.CursorRow, 27);
    EXPECT_EQ(e.CursorRow, 4);

    FitRowsPerPage(t, e, 12);          // taller: the top row stays
    EXPECT_EQ(e.ScrollOffset, 23 * 12);
    EXPECT_EQ(e.ScrollOffset / 12 + e.CursorRow, 27);

    e.ScrollOffset = 195 * 12;         // near the end: a taller page starts earlier
    e.CursorRow = 4;
    FitRowsPerPage(t, e, 20);
    EXPECT_EQ(e.ScrollOffset, 180 * 20);
    EXPECT_EQ(e.CursorRow, 19);

    FitRowsPerPage(t, e, 0);           // never zero rows
    EXPECT_EQ(t.RowsPerPage(), 1);
    EXPECT_EQ(e.ScrollOffset, 199);
    EXPECT_EQ(e.CursorRow, 0);
}
