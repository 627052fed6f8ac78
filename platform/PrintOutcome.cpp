#include "platform/PrintOutcome.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace platform {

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

std::string PrintTarget(const QPrinter& printer)
{
    return (printsToFile(printer) ? printer.outputFileName() : printer.printerName()).toStdString();
}

std::pair<int, int> ChosenPages(const QPrinter& printer, int pageCount)
{
    int first = 1, last = pageCount;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(first, printer.fromPage());
        last = std::min(last, std::max(printer.fromPage(), printer.toPage()));
    }
    return {first, last};
}

bool BeginPrintJob(QPainter& painter, QPrinter& printer, PrintResult& result)
{
    if (painter.begin(&printer)) return true;
    if (printsToFile(printer)) {
        result.detail = fileProblem(printer.outputFileName());
        if (!result.detail.empty()) result.fault = PrintFault::OutputNotWritable;
    }
    if (result.fault == PrintFault::None) result.fault = PrintFault::NotStarted;
    return false;
}

void FinishPrintJob(QPainter& painter, QPrinter& printer, PrintResult& result)
{
    const bool ended = painter.end();
    if (result.fault == PrintFault::None &&
        (!ended || printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)) {
        result.fault = PrintFault::PrinterError;
    }
    if (result.fault == PrintFault::PrinterError && printsToFile(printer)) {
        result.detail = fileProblem(printer.outputFileName());
        if (!result.detail.empty()) result.fault = PrintFault::OutputNotWritable;
    }
}

Message PrintFailureMessage(const PrintResult& result, const PrintFailureTexts& texts)
{
    Message m;
    m.captionId = texts.caption;
    m.icon = MessageIcon::Warning;
    m.beep = true;
    switch (result.fault) {
    case PrintFault::OutputNotWritable:
        m.textId = texts.outputNotWritable;
        m.args = {result.target, result.detail};
        break;
    case PrintFault::NotStarted:
        m.textId = result.target.empty() && texts.noPrinter != 0 ? texts.noPrinter : texts.notStarted;
        m.args = {result.target};
        break;
    case PrintFault::PrinterError:
    case PrintFault::None:
        m.textId = texts.printerError;
        m.args = {result.target, std::to_string(result.pagesSent), std::to_string(result.pagesPlanned)};
        break;
    }
    return m;
}

} // namespace platform
