#pragma once
// Composition of the printed pages of a diagram as drawing lists in device units: the
// diagram pages, the page frame with the title block on every page, the operand-list
// pages and the text-display page. The page geometry follows from the printable area
// alone, so a printer, the preview and an image give the same page at their own size.
#include "diagram/model/Diagram.h"
#include "diagram/model/DiagramGeometry.h"
#include "diagram/model/GlyphFont.h"
#include "diagram/print/PrintDrawing.h"
#include "diagram/print/PrintPlan.h"
#include "diagram/sim/RunState.h"
#include "platform/StringTable.h"

#include <array>
#include <vector>

namespace dorvik {

inline constexpr int PrintPageWidth = 1090;  // one diagram page in diagram units
inline constexpr int PrintPageHeight = 680;

struct PrintGeometry {
    int right = 0, bottom = 0; // the printable area, from (0, 0)
    int mx = 0, my = 0;        // margins
    float s = 0.0f;            // diagram units to device units
    int ux = 0, uy = 0;        // title-block column and row units
    int yb = 0, ytop = 0;      // bottom of the frame, top of the title block
    int d = 0;                 // text offset below a row line

    // The device point of diagram point (x, y) of diagram page `page`.
    // Held to the int range: a position far outside the page gives the nearest int.
    int X(double x) const { return SaturatedInt(mx + s * x); }
    int Y(double y, int page) const { return SaturatedInt(s * (y - (page - 1) * PrintPageHeight)); }
};
PrintGeometry MakePrintGeometry(int right, int bottom);

// The em height in device units of the page font of `points` points, as a point font
// sized at screen resolution (96 per inch) and scaled by the page scale.
int PrintFontPixels(float s, float points);

// Draws one block of a diagram page. The default draws it as the diagram view does: the
// comment and label over the body, the view's picture of the block by type, mode and
// state (with its pins), and the line of values under the body.
class BlockPainter {
public:
    virtual ~BlockPainter() = default;
    // `rect` is the block's square (x, y) to (x + 60, y + 60) on the page in device
    // units; `scale` the page scale; `run` the block's run-time words and `modes` whose
    // they are (the picture and the PWM's line follow them).
    virtual void DrawBlock(PrintPageDrawing& page, const CItemBase& block, const PrintRect& rect, float scale,
                           const BlockRunState& run, RunModes modes) const;
};

// The 48 cells of text display n (1 to 15) as the LCD shows them: character codes,
// with a two-cell glyph as 0xFF and its built-in slot or 0xFE and its user glyph number
// + 5. The default gives the screen as stored in the text-display block labelled for n
// (blank when there is none); the screen renderer supplies live screens through this.
using TextDisplayCells = std::array<std::uint8_t, 48>;
class TextDisplaySource {
public:
    virtual ~TextDisplaySource() = default;
    virtual TextDisplayCells Cells(const Diagram& diagram, int n) const;
};

// Everything a print job reads, fixed when the job is prepared.
struct PrintSource {
    const Diagram& diagram;
    const platform::StringTable& strings;
    const BuiltinGlyphTable* builtinGlyphs = nullptr; // null: the built-in glyphs print blank
    const BlockPainter* blockPainter = nullptr;       // null: the default
    const TextDisplaySource* screens = nullptr;       // null: the default
    const DiagramRunState* run = nullptr;             // null: every value at rest
    // The junction dots of each diagram page, as the diagram painter recorded them.
    std::array<std::vector<LogicalPoint>, 8> junctions{};
};

// Page p (1-based) of the job: the diagram page when p lies in the diagram section, the
// frame and title block always, then the operand-list or text-display content.
PrintPageDrawing ComposePrintPage(const PrintSource& source, const PrintPlan& plan, const PrintGeometry& g, int page);

// The parts, for tests and for the preview of one part.
void ComposeDiagramPage(PrintPageDrawing& out, const PrintSource& source, const PrintGeometry& g, int page);
void ComposeTitleBlock(PrintPageDrawing& out, const PrintSource& source, const PrintGeometry& g, int page);
void ComposeOperandList(PrintPageDrawing& out, const PrintSource& source, const PrintPlan& plan,
                        const PrintGeometry& g, int first, int end);
void ComposeTextDisplays(PrintPageDrawing& out, const PrintSource& source, const PrintGeometry& g);

// The title of text display n (1 to 15): "H01" to "H09", then "H10" to "H15".
std::string TextDisplayTitle(int n);

} // namespace dorvik
