#include "ladder/print/PrintDocument.h"

#include "ladder/print/PagePainter.h"

#include <QPainter>
#include <QPrinter>

namespace selvan {

int PrintDocument(QPrinter& printer, const ProgramTables& t, const SimClock& clock, const PrintLabels& labels,
                  const PagePlan& plan, const LcdGlyphPictures& pictures)
{
    if (plan.TotalPages == 0) return 0;
    printer.setDocName(QString::fromLatin1(PrintDocumentName));
    const PageCanvas canvas =
        PrinterCanvas(printer.logicalDpiX(), printer.logicalDpiY(), t.PrintOptions.TwelveRungsPerPage == 1);
    QPainter painter;
    if (!painter.begin(&printer)) return 0;
    PagePainter pagePainter(pictures);
    int sent = 0;
    for (int n = 1; n <= plan.TotalPages; ++n) {
        if (n > 1) printer.newPage();
        const PageContext ctx{t, clock, labels, plan, canvas, n, plan.TotalPages};
        pagePainter.paint(painter, ComposePage(ctx, plan.page(n)));
        ++sent;
    }
    painter.end();
    return sent;
}

} // namespace selvan
