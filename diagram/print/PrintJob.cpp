/*
 * Runs a print job from a finished plan to the printer. PrintDiagram settles the page range, opens
 * the output, has PaintDiagramPages compose and paint the sheets, and closes the output again. One
 * PrintResult collects the target, page counts and fault along the way, and PrintFailureMessage
 * turns it into the user's message.
 */
#include "diagram/print/PrintJob.h"

#include "diagram/print/PrintPainter.h"
#include "diagram/print/PrintStrings.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace dorvik {

void SetDiagramPageLayout(QPrinter& printer)
{
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageSize(QPageSize(QPageSize::A4));
}

bool PaintDiagramPages(QPainter& painter, QPagedPaintDevice& device, const PrintSource& source, const PrintPlan& plan,
                       const lcd::LcdGlyphPictures& pictures, int first, int last, int* pagesSent)
{
    // Measured once for all pages, so the page layout must be set before this call.
    const PrintGeometry g = MakePrintGeometry(device.width(), device.height());
    PrintPainter pagePainter(pictures);
    for (int p = first; p <= last; ++p) {
        if (p > first && !device.newPage()) return false;
        pagePainter.paint(painter, ComposePrintPage(source, plan, g, p));
        // Counted only after painting: if the third sheet of five is refused, the count stays at
        // 2.
        if (pagesSent) ++*pagesSent;
    }
    return true;
}

PrintResult PrintDiagram(QPrinter& printer, const PrintSource& source, const PrintPlan& plan,
                         const lcd::LcdGlyphPictures& pictures)
{
    PrintResult result;
    result.target = platform::PrintTarget(printer);
    const auto [first, last] = platform::ChosenPages(printer, plan.pageCount());
    if (first > last) return result;
    // Both ends are included: pages 2 to 4 make 3.
    result.pagesPlanned = last - first + 1;
    printer.setDocName(QString::fromLatin1(PrintJobName));

    QPainter painter;
    platform::PrintOutput output(printer);
    if (!output.begin(painter, result)) return result;
    if (!PaintDiagramPages(painter, output.device(), source, plan, pictures, first, last, &result.pagesSent))
        result.fault = PrintFault::PrinterError;
    // Also runs after a refused sheet, with the fault already in the result.
    output.finish(painter, result);
    return result;
}

platform::Message PrintFailureMessage(const PrintResult& result)
{
    return platform::PrintFailureMessage(result, {PrintStr::Caption, PrintStr::OutputNotWritable, PrintStr::NotStarted,
                                                        PrintStr::PrinterError});
}

} // namespace dorvik
