#include "platform/PrintOutcome.h"

#include "platform/FileAccess.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

// What a print job's PDF writer writes to: the temporary file of its replacement. The
// writer's many small writes are gathered and written in large pieces, each of them
// whole; a piece that does not all go (a full disk, a file grown past the user's size
// limit) fails every write after it, and the replacement says why.
class ReplacementDevice : public QIODevice {
public:
    explicit ReplacementDevice(FileReplacement& file) : file_(file) { open(QIODevice::WriteOnly); }

    // Writes what is gathered; false when any of the file's writes failed.
    bool writePending()
    {
        const bool written = pending_.empty() || file_.write(pending_);
        pending_.clear();
        return written && file_.status();
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (!file_.status()) return -1;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
        pending_.insert(pending_.end(), bytes, bytes + size);
        if (pending_.size() >= PieceBytes && !writePending()) return -1;
        return size;
    }

private:
    static constexpr std::size_t PieceBytes = 64 * 1024;
    FileReplacement& file_;
    std::vector<std::uint8_t> pending_;
};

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
    if (!replacement_->status()) {
        result.fault = PrintFault::OutputNotWritable;
        result.detail = replacement_->status().reason;
        replacement_.reset();
        return false;
    }
    file_ = std::make_unique<ReplacementDevice>(*replacement_);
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
    // The replacement keeps the first write error; what is still gathered is written now,
    // and the whole file is forced out to the disk, where a full disk may show only then.
    std::string problem;
    if (!file_->writePending()) problem = replacement_->status().reason;
    if (problem.empty() && ended && result.fault == PrintFault::None) {
        if (const FileStatus st = replacement_->commit(); !st) problem = st.reason;
    }
    writer_.reset();
    file_.reset();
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
