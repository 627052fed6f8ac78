#pragma once
// The page canvas: page units (24 to a character column and to a text row) and the
// values that map them to the device units of a target, the printer by its resolution
// or the preview window at its fixed scale.
//
// Conversions (computed in double precision from the single-precision values, truncated
// toward zero at the end):
//   line form  x = trunc((24 * PageColumnOffset + xu) * PageScale + 5)
//   text form  x = trunc((24 * TextColumnOffset + xu) * PageScale)
//   y          = trunc(base + 120 + yu * PageScale)
#include "lcd/PrintLcdChar.h"

#include <cstdint>

namespace selvan {

enum class PageTarget { Printer, Preview };

struct PageCanvas {
    PageTarget target = PageTarget::Printer;
    float PageScale = 5.0f;
    float FontScale = 9.4f;
    float PenScale = 3.33f;
    float PageColumnOffset = 2.2f;
    float TextColumnOffset = 2.2f;
    float PageTop = 300.0f;          // device units, the body origin
    float RowGap = 240.0f;           // added to the row base after each ladder row
    float TextLift = 66.0f;
    float SymbolDrop = -158.4f;      // -2.4 x TextLift
    float RowBase = 1.0f;            // rows, start of the parameter and text-screen pages
    float HeadTextShift = -2.0f;     // printer only
    float HeadRuleShift = -2.0f;     // printer only
    float HeadGap = 2.0f;            // printer only: the section heading's gap factor
    float CommentGap = 2.0f;         // printer only: comment lines sit -54 x CommentGap higher
    float BlockStep = 240.0f;        // printer only: text-screen block step
    bool LargeFonts = false;         // preview only

    bool preview() const { return target == PageTarget::Preview; }
    // The integer page top that each page starts from.
    int top() const { return static_cast<int>(PageTop); }
};

// The printer's canvas for its resolution: the first row of 1200, 360, 180, 300 dpi that
// either direction matches, else the 600 dpi row.
PageCanvas PrinterCanvas(int dpiX, int dpiY, bool twelveRows);
// The preview's canvas.
PageCanvas PreviewCanvas(bool twelveRows, bool largeFonts);

// Truncation toward zero into device units; values beyond 32 bits saturate.
inline std::int32_t TruncDevice(double v) { return lcd::TruncateToDevice(v); }

// The fonts and pens of a target.
enum class PageFont { F10, F16, F12B, F12, TNR12 };
int FontHeight(const PageCanvas& c, PageFont font);
bool FontBold(PageFont font);
bool FontSerif(PageFont font);
// trunc(units x PenScale).
int PenWidth(const PageCanvas& c, double units);

} // namespace selvan
