#pragma once
// Dorvik's three print commands on the application's printer settings: Print Setup
// (the page-setup dialog), Print (the print dialog, then the job; a job that fails is
// reported, never taken as done) and Print Preview (the preview window of the pages).
// Every job and preview is landscape A4 and is planned afresh from the diagram as it
// stands.
#include "diagram/model/ModelInfo.h"
#include "diagram/print/PrintJob.h"
#include "lcd/LcdGlyphPictures.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace dorvik {

// What one job prints: the diagram with its model, the built-in glyphs, and the view's
// block pictures, screens and junction dots when it supplies them.
struct PrintRequest {
    const Diagram& diagram;
    const CModelInfo* model = nullptr;
    const BuiltinGlyphTable* builtinGlyphs = nullptr;
    const BlockPainter* blockPainter = nullptr;
    const TextDisplaySource* screens = nullptr;
    const DiagramRunState* run = nullptr; // the values the blocks show; null: at rest
    std::array<std::vector<LogicalPoint>, 8> junctions{};

    PrintSource Source(const platform::StringTable& strings) const;
};

class DiagramPrinter {
public:
    DiagramPrinter(const platform::StringTable& strings, platform::MessageSink& messages);
    ~DiagramPrinter();

    QPrinter& printer() { return *printer_; }
    const lcd::LcdGlyphPictures& pictures() const { return pictures_; }

    // True when the system has a printer to preview for. Tests replace it.
    std::function<bool()> hasPrinter;

    void PrintSetup(QWidget* parent);
    // Shows the print dialog (unless `ask` is false: the printer as it is set) and
    // prints. The result of the job; a failure has been reported to the user.
    PrintResult Print(QWidget* parent, const PrintRequest& request, bool ask = true);
    // Opens the preview; `previewState` is told when it opens (true) and closes (false).
    // False when no preview was shown (no printer: the user was told).
    bool Preview(QWidget* parent, const PrintRequest& request, const std::function<void(bool)>& previewState = {});

private:
    const platform::StringTable& strings_;
    platform::MessageSink& messages_;
    std::unique_ptr<QPrinter> printer_;
    lcd::LcdGlyphPictures pictures_;
};

} // namespace dorvik
