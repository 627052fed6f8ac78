#pragma once
// What a page composer reads: the program tables, the relay clock, the labels, the plan
// and the canvas of the target, and the page's number in the document.
#include "ladder/print/PageDrawing.h"
#include "ladder/print/PagePlan.h"
#include "ladder/print/PrintLabels.h"
#include "ladder/program/ProgramTables.h"
#include "ladder/sim/SimClock.h"

namespace selvan {

struct PageContext {
    const ProgramTables& tables;
    const SimClock& clock;
    const PrintLabels& labels;
    const PagePlan& plan;
    PageCanvas canvas;
    int pageNumber = 1;   // shown as "n/m"
    int pageCount = 1;
};

// The parts of a page, in the order a composer runs them. The page Parts draw on `dc`,
// whose canvas is the context's.
void FrameSetup(PageDc& dc, const PageContext& ctx);
void FrameHeader(PageDc& dc, const PageContext& ctx);
// The clock line of the first parameter page; advances `rowF`.
void FrameClockLine(PageDc& dc, const PageContext& ctx, float& rowF);
enum class HeadingKind { BlockParams, TextScreens };
void FrameSectionEnd(PageDc& dc, const PageContext& ctx, HeadingKind kind);

void LadderPageBody(PageDc& dc, const PageContext& ctx, int firstRow, int rowCount);
void BlockParamPageBody(PageDc& dc, const PageContext& ctx, int page);
void TextScreenPageBody(PageDc& dc, const PageContext& ctx, int page);

// The whole page `page` of the plan: frame, body, section end.
PageDrawing ComposePage(const PageContext& ctx, const PlannedPage& page);

// The clock text of the frame's clock line, e.g. "MO 08:05  07.03.09".
std::string ClockLineText(const SimClock& clock, int language);

} // namespace selvan
