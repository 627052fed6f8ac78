#pragma once
// Sending a planned document to a printer: the canvas row of the printer's resolution,
// then every page of the plan, each composed and painted on a page of its own.
#include "ladder/print/PageContext.h"


class QPrinter;

namespace selvan {

class LcdGlyphPictures;

// The document name of every print job.
inline constexpr const char* PrintDocumentName = "LAD Print Lines....";

// Prints every page of `plan` on `printer`. A plan without pages sends nothing (no sheet
// is fed). Returns the number of pages sent.
int PrintDocument(QPrinter& printer, const ProgramTables& t, const SimClock& clock, const PrintLabels& labels,
                  const PagePlan& plan, const LcdGlyphPictures& pictures);

} // namespace selvan
