#include "ladder/print/PrintDocument.h"

#include "ladder/print/PagePainter.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <vector>

namespace selvan {

namespace {

// The factor that brings pages of `extent` into the printable area `width` x `height`:
// 1 when they fit, never more.
double fitFactor(const PageExtent& extent, int width, int height)
{
    double f = 1.0;
    if (extent.right > width && extent.right > 0) f = std::min(f, static_cast<double>(width) / extent.right);
    if (extent.bottom > height && extent.bottom > 0) f = std::min(f, static_cast<double>(height) / extent.bottom);
    return f;
}

} // namespace

PrintResult PrintDocument(QPrinter& printer, const ProgramTables& t, const SimClock& clock, const PrintLabels& labels,
                          const PagePlan& plan, const lcd::LcdGlyphPictures& pictures)
{
    PrintResult result;
    result.target = platform::PrintTarget(printer);
    const auto [first, last] = platform::ChosenPages(printer, plan.TotalPages);
    if (first > last) return result;

    // Copies that the printer does not make itself are sent as pages of their own.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    const bool collate = printer.collateCopies();
    std::vector<int> sequence;
    for (int c = 0; c < (collate ? copies : 1); ++c)
        for (int n = first; n <= last; ++n)
            for (int k = 0; k < (collate ? 1 : copies); ++k) sequence.push_back(n);
    result.pagesPlanned = static_cast<int>(sequence.size());

    printer.setDocName(QString::fromLatin1(PrintDocumentName));
    QPainter painter;
    platform::PrintOutput output(printer);
    if (!output.begin(painter, result)) return result;
    const QPagedPaintDevice& device = output.device();
    const PageCanvas canvas =
        PrinterCanvas(device.logicalDpiX(), device.logicalDpiY(), t.PrintOptions.TwelveRungsPerPage == 1);
    std::vector<PageDrawing> pages;
    PageExtent extent;
    for (int n = first; n <= last; ++n) {
        const PageContext ctx{t, clock, labels, plan, canvas, n, plan.TotalPages};
        pages.push_back(ComposePage(ctx, plan.page(n)));
        const PageExtent e = ExtentOf(pages.back());
        extent.right = std::max(extent.right, e.right);
        extent.bottom = std::max(extent.bottom, e.bottom);
    }

    // Every page of the job at one scale: the largest page fits the printable area (a
    // letter sheet is shorter than the pages are laid out for).
    const double factor = fitFactor(extent, device.width(), device.height());
    if (factor < 1.0) painter.scale(factor, factor);

    PagePainter pagePainter(pictures);
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        if (i > 0 && !output.newPage()) {
            result.fault = PrintFault::PrinterError;
            break;
        }
        pagePainter.paint(painter, pages[static_cast<std::size_t>(sequence[i] - first)]);
        ++result.pagesSent;
    }
    output.finish(painter, result);
    return result;
}

platform::Message PrintFailureMessage(const PrintResult& result)
{
    return platform::PrintFailureMessage(result, {PrintString::Caption, PrintString::OutputNotWritable, PrintString::NotStarted,
                                                        PrintString::PrinterError, PrintString::NoPrinter});
}

} // namespace selvan
