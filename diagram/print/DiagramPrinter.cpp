#include "diagram/print/DiagramPrinter.h"

#include "diagram/print/PrintStrings.h"

#include <QPageSetupDialog>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace dorvik {

namespace {

platform::Message warning(int textId)
{
    platform::Message m;
    m.textId = textId;
    m.captionId = PrintStr::Caption;
    m.icon = platform::MessageIcon::Warning;
    return m;
}

} // namespace

PrintSource PrintRequest::Source(const platform::StringTable& strings) const
{
    PrintSource s{diagram, strings};
    s.builtinGlyphs = builtinGlyphs;
    s.blockPainter = blockPainter;
    s.screens = screens;
    s.run = run;
    s.junctions = junctions;
    return s;
}

DiagramPrinter::DiagramPrinter(const platform::StringTable& strings, platform::MessageSink& messages)
    : strings_(strings), messages_(messages), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    hasPrinter = [] { return !QPrinterInfo::defaultPrinter().isNull() || !QPrinterInfo::availablePrinters().isEmpty(); };
    SetDiagramPageLayout(*printer_);
}

DiagramPrinter::~DiagramPrinter() = default;

void DiagramPrinter::PrintSetup(QWidget* parent)
{
    QPageSetupDialog dialog(printer_.get(), parent);
    dialog.exec();
}

PrintResult DiagramPrinter::Print(QWidget* parent, const PrintRequest& request, bool ask)
{
    const PrintPlan plan = MakePrintPlan(request.diagram, request.model);
    SetDiagramPageLayout(*printer_);
    if (!printer_->isValid()) {
        messages_.show(warning(PrintStr::PrinterUnavailable));
        PrintResult r;
        r.fault = PrintFault::NotStarted;
        return r;
    }
    if (ask) {
        printer_->setFromTo(0, 0);
        QPrintDialog dialog(printer_.get(), parent);
        dialog.setMinMax(1, std::max(1, plan.pageCount()));
        if (dialog.exec() != QDialog::Accepted) return {};
        SetDiagramPageLayout(*printer_);
    }
    const PrintSource source = request.Source(strings_);
    const PrintResult result = PrintDiagram(*printer_, source, plan, pictures_);
    if (result.failed()) messages_.show(PrintFailureMessage(result));
    return result;
}

bool DiagramPrinter::Preview(QWidget* parent, const PrintRequest& request, const std::function<void(bool)>& previewState)
{
    // Without a system printer the preview shows the pages on the PDF printer, which
    // always exists; the preview's print button then writes a PDF file.
    std::unique_ptr<QPrinter> pdf;
    QPrinter* target = printer_.get();
    if (hasPrinter && !hasPrinter()) {
        pdf = std::make_unique<QPrinter>(QPrinter::HighResolution);
        pdf->setOutputFormat(QPrinter::PdfFormat);
        target = pdf.get();
    }
    const PrintPlan plan = MakePrintPlan(request.diagram, request.model);
    const PrintSource source = request.Source(strings_);
    SetDiagramPageLayout(*target);
    QPrintPreviewDialog dialog(target, parent);
    dialog.setObjectName(QStringLiteral("DiagramPrintPreview"));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* printer) {
        SetDiagramPageLayout(*printer);
        // The preview window asks for its pages on a picture engine; its print button asks
        // for them on the printer itself. Those go out as a job of the Print command does:
        // a PDF takes the output file's place only once whole, and a failure is told.
        if (const QPaintEngine* engine = printer->paintEngine(); engine && engine->type() != QPaintEngine::Picture) {
            if (const PrintResult result = PrintDiagram(*printer, source, plan, pictures_); result.failed())
                messages_.show(PrintFailureMessage(result));
            return;
        }
        QPainter painter(printer);
        if (!painter.isActive()) {
            messages_.show(warning(PrintStr::PreviewFailed));
            return;
        }
        PaintDiagramPages(painter, *printer, source, plan, pictures_, 1, plan.pageCount());
    });
    if (previewState) previewState(true);
    dialog.exec();
    if (previewState) previewState(false);
    return true;
}

} // namespace dorvik
