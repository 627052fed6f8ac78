#include "platform/PrintOutcome.h"

#include "platform/FileAccess.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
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

PrintOutput::PrintOutput(QPrinter& printer) : printer_(printer) {}

PrintOutput::~PrintOutput() = default;

bool PrintOutput::begin(QPainter& painter, PrintResult& result)
{
    if (!printsToFile(printer_) || printer_.outputFormat() != QPrinter::PdfFormat)
        return BeginPrintJob(painter, printer_, result);
    // The pages go to a file of their own beside the output file, which takes the output
    // file's place only once the whole document is written, as a save does: a job that
    // fails leaves an earlier file of that name as it was.
    replacement_ = std::make_unique<FileReplacement>(QFile::encodeName(printer_.outputFileName()).toStdString());
    file_ = std::make_unique<QFile>();
    if (!replacement_->status() ||
        !file_->open(replacement_->descriptor(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
        result.fault = PrintFault::OutputNotWritable;
        result.detail = replacement_->status() ? file_->errorString().toStdString() : replacement_->status().reason;
        file_.reset();
        replacement_.reset();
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
    // the whole file is forced out to the disk, where a full disk may show only then.
    std::string problem;
    if (!file_->flush() || file_->error() != QFileDevice::NoError) problem = file_->errorString().toStdString();
    file_->close();
    if (problem.empty() && ended && result.fault == PrintFault::None) {
        if (const FileStatus st = replacement_->commit(); !st) problem = st.reason;
    }
    replacement_.reset(); // a file that did not take the output file's place is removed
    if (!problem.empty()) {
        result.fault = PrintFault::OutputNotWritable;
        result.detail = problem;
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
