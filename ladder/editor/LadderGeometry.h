#pragma once
// Where the ladder view puts things, in client pixels. The view is laid out from
// LadderOriginX ((ScreenWidth - 475) / 2): line numbers at its left, the grid of 60 x 60
// cells from LadderOriginX + 40 and 35 pixels from the top, the rails on both sides of
// the grid and the element information balloon to the right of it.
namespace selvan::ladder_geometry {

constexpr int CellSize = 60;
constexpr int GridTop = 35;
constexpr int GridColumns = 7;           // contact, link, contact, link, contact, link, coil
constexpr int CoilGridColumn = 6;
constexpr int CharWidth = 8;             // every character cell of the view's font
constexpr int CharHeight = 17;

constexpr int GridLeft(int originX) { return originX + 40; }
constexpr int CellLeft(int originX, int column) { return GridLeft(originX) + CellSize * column; }
constexpr int RowTop(int pageRow) { return GridTop + CellSize * pageRow; }
constexpr int RowCentre(int pageRow) { return 65 + CellSize * pageRow; }
// Bottom edge of the page's last row.
constexpr int PageBottom(int rowsPerPage) { return CellSize * rowsPerPage + GridTop; }
// Lower end of the rails and of the vertical grid lines.
constexpr int RailBottom(int rowsPerPage) { return CellSize * rowsPerPage + 94; }
constexpr int LeftRailX(int originX) { return originX + 38; }
constexpr int RightRailX(int originX) { return originX + 466; }
// x of the vertical link drawn at link position 0..2 (grid columns 1, 3, 5).
constexpr int LinkX(int originX, int junction) { return originX + 130 + 120 * junction; }

constexpr int LineNumberX(int originX) { return originX + 4; }
constexpr int LineNumberY(int pageRow) { return 55 + CellSize * pageRow; }
constexpr int CommentX(int originX) { return originX + 45; }
constexpr int CommentY(int pageRow, int line) { return 31 + CellSize * pageRow + 16 * line; }

// The header line.
constexpr int ModeCaptionX(int screenWidth) { return screenWidth - 190; }
constexpr int HeaderY = 1;
constexpr int FreeLabelX(int originX) { return originX + 100; }
constexpr int FreeCountX(int originX) { return originX + 180; }
constexpr int FreeBlankCount = 28;
constexpr int ElementLabelX = 10;
constexpr int ElementLabelY = 1;
constexpr int SymbolLabelY = 16;
constexpr int ElementTextX = 125;
constexpr int SymbolTextX = 97;

// The I/O status list at the left edge.
constexpr int StatusX = 4;
constexpr int StatusHeadingY = 53;
constexpr int StatusLabelY(int row) { return 70 + 34 * row; }
constexpr int StatusStateY(int row) { return 87 + 34 * row; }
constexpr int StatusOneShotY = 444;
constexpr int StatusOneShotCountX = 20;
constexpr int StatusBlankLines = 23;     // lines of 17 pixels blanked from y 70
constexpr int StatusBlankCount = 18;

// The element information balloon (y0 = 60 x row + shift).
constexpr int BalloonStubX(int originX) { return originX + 467; }
constexpr int BalloonLeft(int originX) { return originX + 476; }
constexpr int BalloonRight(int originX) { return originX + 596; }
constexpr int BalloonTitleX(int originX) { return originX + 572; }
constexpr int BalloonLeftColumnX(int originX) { return originX + 484; }
constexpr int BalloonValueX(int originX) { return originX + 512; }
constexpr int BalloonExtraX(int originX) { return originX + 536; }

} // namespace selvan::ladder_geometry
