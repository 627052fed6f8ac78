#pragma once
// Sending a diagram's planned pages to a printer (or a PDF file): the pages of the
// printer's range, each composed for the printer's printable area and painted on a
// sheet of its own, and the reason when the job did not print.
#include "diagram/print/PrintPages.h"
#include "platform/Messages.h"
#include "platform/PrintOutcome.h"

#include <string>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace lcd {
class LcdGlyphPictures;
}

namespace dorvik {

// The document name of every print job.
inline constexpr const char* PrintJobName = "Dorvik diagram";

// How a job went (pages sent, the fault that stopped it): the same for both programs.
using platform::PrintFault;
using platform::PrintResult;

// Every print and preview is landscape A4, whatever the printer was set to.
void SetDiagramPageLayout(QPrinter& printer);

// Paints the pages `first` to `last` of the plan on an open painter of `device` (a
// printer, or the PDF file a job writes), starting a new sheet before every page but
// the first. False when the device refused a new sheet.
bool PaintDiagramPages(QPainter& painter, QPagedPaintDevice& device, const PrintSource& source, const PrintPlan& plan,
                       const lcd::LcdGlyphPictures& pictures, int first, int last, int* pagesSent = nullptr);

// Prints the plan on `printer`: all pages, or the printer's page range held to the plan.
// A plan without pages sends nothing.
PrintResult PrintDiagram(QPrinter& printer, const PrintSource& source, const PrintPlan& plan,
                         const lcd::LcdGlyphPictures& pictures);

// The message that tells the user why a job failed.
platform::Message PrintFailureMessage(const PrintResult& result);

} // namespace dorvik
