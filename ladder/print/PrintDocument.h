#pragma once
// Sending a planned document to a printer: the canvas row of the printer's resolution,
// then the pages of the plan that the printer's range asks for, each composed and
// painted on a page of its own, as many copies as asked for and the printer does not
// make itself, each page fitted into the printable area of the paper.
#include "ladder/print/PageContext.h"

#include "platform/Messages.h"
#include "platform/PrintOutcome.h"

#include <string>

class QPrinter;

namespace lcd {
class LcdGlyphPictures;
}

namespace selvan {

// The document name of every print job.
inline constexpr const char* PrintDocumentName = "LAD Print Lines....";

// How a job went (pages sent, the fault that stopped it): the same for both programs.
using platform::PrintFault;
using platform::PrintResult;

// Prints the pages of `plan` on `printer`: all of them, or the printer's page range when
// one is chosen (1-based document pages, held to the plan). A plan without pages, or a
// range outside it, sends nothing (no sheet is fed).
PrintResult PrintDocument(QPrinter& printer, const ProgramTables& t, const SimClock& clock, const PrintLabels& labels,
                          const PagePlan& plan, const lcd::LcdGlyphPictures& pictures);

// The message that tells the user why a job failed (caption "Print").
platform::Message PrintFailureMessage(const PrintResult& result);

// Text numbers of the print failure messages.
namespace PrintString {
constexpr int Caption = 24000;
constexpr int OutputNotWritable = 24021;   // file, reason
constexpr int NotStarted = 24022;          // printer or file
constexpr int PrinterError = 24023;        // printer or file, pages sent, pages planned
constexpr int NoPrinter = 24024;           // not started, and no printer named
} // namespace PrintString

} // namespace selvan
