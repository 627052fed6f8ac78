#include "ladder/print/PrintDocument.h"

#include "ladder/print/PagePainter.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <vector>

namespace selvan {

namespace {

// What keeps `name` from being written, or nothing when it can be. A file that did not
// exist before is not left behind.
std::string fileProblem(const QString& name)
{
    QFile file(name);
    const bool existed = file.exists();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return file.errorString().toStdString();
    file.close();
    if (!existed) file.remove();
    return {};
}

bool printsToFile(const QPrinter& printer) { return !printer.outputFileName().isEmpty(); }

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
                          const PagePlan& plan, const LcdGlyphPictures& pictures)
{
    PrintResult result;
    result.target = (printsToFile(printer) ? printer.outputFileName() : printer.printerName()).toStdString();
    int first = 1, last = plan.TotalPages;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(first, printer.fromPage());
        last = std::min(last, std::max(printer.fromPage(), printer.toPage()));
    }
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
    const PageCanvas canvas =
        PrinterCanvas(printer.logicalDpiX(), printer.logicalDpiY(), t.PrintOptions.TwelveRungsPerPage == 1);
    std::vector<PageDrawing> pages;
    PageExtent extent;
    for (int n = first; n <= last; ++n) {
        const PageContext ctx{t, clock, labels, plan, canvas, n, plan.TotalPages};
        pages.push_back(ComposePage(ctx, plan.page(n)));
        const PageExtent e = ExtentOf(pages.back());
        extent.right = std::max(extent.right, e.right);
        extent.bottom = std::max(extent.bottom, e.bottom);
    }

    QPainter painter;
    if (!painter.begin(&printer)) {
        if (printsToFile(printer)) {
            result.detail = fileProblem(printer.outputFileName());
            if (!result.detail.empty()) result.fault = PrintFault::OutputNotWritable;
        }
        if (result.fault == PrintFault::None) result.fault = PrintFault::NotStarted;
        return result;
    }
    // Every page of the job at one scale: the largest page fits the printable area (a
    // letter sheet is shorter than the pages are laid out for).
    const double factor = fitFactor(extent, printer.width(), printer.height());
    if (factor < 1.0) painter.scale(factor, factor);

    PagePainter pagePainter(pictures);
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        if (i > 0 && !printer.newPage()) {
            result.fault = PrintFault::PrinterError;
            break;
        }
        pagePainter.paint(painter, pages[static_cast<std::size_t>(sequence[i] - first)]);
        ++result.pagesSent;
    }
    const bool ended = painter.end();
    if (result.fault == PrintFault::None &&
        (!ended || printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)) {
        result.fault = PrintFault::PrinterError;
    }
    if (result.fault == PrintFault::PrinterError && printsToFile(printer)) {
        result.detail = fileProblem(printer.outputFileName());
        if (!result.detail.empty()) result.fault = PrintFault::OutputNotWritable;
    }
    return result;
}

platform::Message PrintFailureMessage(const PrintResult& result)
{
    platform::Message m;
    m.captionId = PrintString::Caption;
    m.icon = platform::MessageIcon::Warning;
    m.beep = true;
    switch (result.fault) {
    case PrintFault::OutputNotWritable:
        m.textId = PrintString::OutputNotWritable;
        m.args = {result.target, result.detail};
        break;
    case PrintFault::NotStarted:
        m.textId = result.target.empty() ? PrintString::NoPrinter : PrintString::NotStarted;
        m.args = {result.target};
        break;
    case PrintFault::PrinterError:
    case PrintFault::None:
        m.textId = PrintString::PrinterError;
        m.args = {result.target, std::to_string(result.pagesSent), std::to_string(result.pagesPlanned)};
        break;
    }
    return m;
}

} // namespace selvan
