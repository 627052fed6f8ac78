#pragma once
// How a print job went, for both programs' print jobs: the pages a job sends, whether
// the printer or the output file took it, why it failed, and the message that tells the
// user so. A failed job is never taken as done.
#include "platform/Messages.h"

#include <memory>
#include <string>
#include <utility>

class QPagedPaintDevice;
class QPainter;
class QPdfWriter;
class QPrinter;

namespace platform {

class FileReplacement;
class ReplacementDevice;

// Why a job did not print.
enum class PrintFault {
    None,
    OutputNotWritable, // the output file cannot be written (detail: what the file system said)
    NotStarted,        // the printer (or the output file) did not take the job
    PrinterError,      // the printer reported an error once pages were sent
};

struct PrintResult {
    int pagesSent = 0;    // pages painted, copies included
    int pagesPlanned = 0; // pages the job was to send, copies included
    PrintFault fault = PrintFault::None;
    std::string target; // the output file, else the printer's name
    std::string detail; // with OutputNotWritable: what the file system said
    bool failed() const { return fault != PrintFault::None; }
};

// The job's target: the output file when the printer prints to one, else its name.
std::string PrintTarget(const QPrinter& printer);

// The document pages to send of `pageCount`: all of them, or the printer's page range
// when one is chosen (1-based, held to the document). first > last: none.
std::pair<int, int> ChosenPages(const QPrinter& printer, int pageCount);

// Begins `painter` on `printer`; when the job cannot begin, says why in `result`
// (the output file's problem, else NotStarted) and returns false.
bool BeginPrintJob(QPainter& painter, QPrinter& printer, PrintResult& result);

// Ends the painter and takes the printer's last word: an error or an abort, or an output
// file that could not be written, makes the job failed.
void FinishPrintJob(QPainter& painter, QPrinter& printer, PrintResult& result);

// Where a job's pages go. A printer that writes a PDF file is given a PDF writer on a
// file of its own beside the output file, with the printer's page layout, resolution,
// document name and creator, so that a write that fails (a full disk) is seen when the
// job ends (the printer's own PDF output drops such errors), and the file takes the
// output file's place only when the whole document was written: a failed job leaves an
// earlier file of that name as it was. An output file that is not a regular file (a
// named pipe, a device) is refused, as a save refuses it. Any other printer is painted on directly, and its state and the end of its
// painter are its last word.
class PrintOutput {
public:
    explicit PrintOutput(QPrinter& printer);
    ~PrintOutput();
    PrintOutput(const PrintOutput&) = delete;
    PrintOutput& operator=(const PrintOutput&) = delete;

    // Begins `painter` on the output; when the job cannot begin, says why in `result`
    // (the output file's problem, else NotStarted) and returns false.
    bool begin(QPainter& painter, PrintResult& result);
    // The device the pages are painted on, once begun.
    QPagedPaintDevice& device();
    // Starts the next sheet; false when the output refuses it.
    bool newPage();
    // Ends the painter and takes the output's last word: a file that could not take
    // every byte, or a printer that reports an error or an abort, makes the job failed.
    void finish(QPainter& painter, PrintResult& result);

private:
    QPrinter& printer_;
    std::unique_ptr<FileReplacement> replacement_; // the file written in the output file's place
    std::unique_ptr<ReplacementDevice> file_;      // what the PDF writer writes to: the replacement
    std::unique_ptr<QPdfWriter> writer_;
};

// The text numbers of one program's print failure messages. `noPrinter` (0: none) is
// used when a job could not begin and no printer is named.
struct PrintFailureTexts {
    int caption = 0;
    int outputNotWritable = 0; // file, reason
    int notStarted = 0;        // printer or file
    int printerError = 0;      // printer or file, pages sent, pages planned
    int noPrinter = 0;
};

// The message that tells the user why a job failed.
Message PrintFailureMessage(const PrintResult& result, const PrintFailureTexts& texts);

} // namespace platform
