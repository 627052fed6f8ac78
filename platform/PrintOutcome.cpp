#include "platform/PrintOutcome.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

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

PrintOutput::PrintOutput(QPrinter& printer) : printer_(printer) {}

PrintOutput::~PrintOutput() = default;

bool PrintOutput::begin(QPainter& painter, PrintResult& result)
{
    if (!printsToFile(printer_) || printer_.outputFormat() != QPrinter::PdfFormat)
        return BeginPrintJob(painter, printer_, result);
    file_ = std::make_unique<QFile>(printer_.outputFileName());
    created_ = !file_->exists();
    if (!file_->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        result.fault = PrintFault::OutputNotWritable;
        result.detail = file_->errorString().toStdString();
        file_.reset();
        return false;
    }
    writer_ = std::make_unique<QPdfWriter>(file_.get());
    writer_->setPdfVersion(printer_.pdfVersion());
    writer_->setResolution(printer_.resolution());
    writer_->setPageLayout(printer_.pageLayout());
    writer_->setTitle(printer_.docName());
    writer_->setCreator(printer_.creator());
    if (painter.begin(writer_.get())) return true;
    result.fault = PrintFault::NotStarted;
    return false;
}

QPagedPaintDevice& PrintOutput::device()
{
    if (writer_) return *writer_;
    return printer_;
}

bool PrintOutput::newPage() { return writer_ ? writer_->newPage() : printer_.newPage(); }

void PrintOutput::finish(QPainter& painter, PrintResult& result)
{
    if (!writer_) {
        FinishPrintJob(painter, printer_, result);
        return;
    }
    const bool ended = painter.end();
    // The file keeps the first write error; what is still buffered is written now, and
    // a file on a disk is forced out, where a full disk may show only then.
    std::string problem;
    if (!file_->flush() || file_->error() != QFileDevice::NoError) {
        problem = file_->errorString().toStdString();
    } else if (::fsync(file_->handle()) != 0 && errno != EINVAL && errno != EROFS) {
        problem = std::strerror(errno);   // a device that cannot be synced (EINVAL) took its bytes
    }
    file_->close();
    if (!problem.empty()) {
        result.fault = PrintFault::OutputNotWritable;
        result.detail = problem;
        if (created_) file_->remove();   // no half-written file left behind
    } else if (result.fault == PrintFault::None && !ended) {
        result.fault = PrintFault::PrinterError;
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
