#include "diagram/print/PrintJob.h"

#include "diagram/print/PrintPainter.h"
#include "diagram/print/PrintStrings.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace dorvik {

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

} // namespace

void SetDiagramPageLayout(QPrinter& printer)
{
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageSize(QPageSize(QPageSize::A4));
}

bool PaintDiagramPages(QPainter& painter, QPrinter& printer, const PrintSource& source, const PrintPlan& plan,
                       const selvan::LcdGlyphPictures& pictures, int first, int last, int* pagesSent)
{
    const PrintGeometry g = MakePrintGeometry(printer.width(), printer.height());
    PrintPainter pagePainter(pictures);
    for (int p = first; p <= last; ++p) {
        if (p > first && !printer.newPage()) return false;
        pagePainter.paint(painter, ComposePrintPage(source, plan, g, p));
        if (pagesSent) ++*pagesSent;
    }
    return true;
}

PrintResult PrintDiagram(QPrinter& printer, const PrintSource& source, const PrintPlan& plan,
                         const selvan::LcdGlyphPictures& pictures)
{
    PrintResult result;
    result.target = (printsToFile(printer) ? printer.outputFileName() : printer.printerName()).toStdString();
    int first = 1, last = plan.pageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(first, printer.fromPage());
        last = std::min(last, std::max(printer.fromPage(), printer.toPage()));
    }
    if (first > last) return result;
    result.pagesPlanned = last - first + 1;
    printer.setDocName(QString::fromLatin1(PrintJobName));

    QPainter painter;
    if (!painter.begin(&printer)) {
        if (printsToFile(printer)) {
            result.detail = fileProblem(printer.outputFileName());
            if (!result.detail.empty()) result.fault = PrintFault::OutputNotWritable;
        }
        if (result.fault == PrintFault::None) result.fault = PrintFault::NotStarted;
        return result;
    }
    if (!PaintDiagramPages(painter, printer, source, plan, pictures, first, last, &result.pagesSent))
        result.fault = PrintFault::PrinterError;
    const bool ended = painter.end();
    if (result.fault == PrintFault::None &&
        (!ended || printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted))
        result.fault = PrintFault::PrinterError;
    if (result.fault == PrintFault::PrinterError && printsToFile(printer)) {
        result.detail = fileProblem(printer.outputFileName());
        if (!result.detail.empty()) result.fault = PrintFault::OutputNotWritable;
    }
    return result;
}

platform::Message PrintFailureMessage(const PrintResult& result)
{
    platform::Message m;
    m.captionId = PrintStr::Caption;
    m.icon = platform::MessageIcon::Warning;
    m.beep = true;
    switch (result.fault) {
    case PrintFault::OutputNotWritable:
        m.textId = PrintStr::OutputNotWritable;
        m.args = {result.target, result.detail};
        break;
    case PrintFault::NotStarted:
        m.textId = PrintStr::NotStarted;
        m.args = {result.target};
        break;
    case PrintFault::PrinterError:
    case PrintFault::None:
        m.textId = PrintStr::PrinterError;
        m.args = {result.target, std::to_string(result.pagesSent), std::to_string(result.pagesPlanned)};
        break;
    }
    return m;
}

} // namespace dorvik
