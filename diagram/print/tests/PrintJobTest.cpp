// Print jobs on Qt's printer: a realistic diagram printed to PDF with the planned page
// count, a page rendered to an image, and failures reported, never taken as done.
#include "diagram/model/tests/DiagramSamples.h"
#include "diagram/print/DiagramPrinter.h"
#include "diagram/print/PrintPainter.h"
#include "diagram/print/PrintStrings.h"
#include "diagram/view/BlockPictures.h"
#include "tests/support/FileSizeLimit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace dorvik {
namespace {

// The page count of a PDF: the /Count of its page tree root (the largest /Count).
int pdfPageCount(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    // Latin-1 turns each byte into one character, so the binary parts of the PDF cannot upset the
    // search for the plain text keys.
    const QString text = QString::fromLatin1(f.readAll());
    // Stays -1 if no /Count is found, which differs from the count of any real document.
    int count = -1;
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("/Count\\s+(\\d+)")).globalMatch(text);
    while (it.hasNext()) count = std::max(count, it.next().captured(1).toInt());
    return count;
}

// Shared set-up of the print tests. The sink records messages instead of showing them, so a test
// can check what the user would have been told, and the temporary folder is removed with its files
// when the test ends.
struct PrintJobTest : testing::Test {
    platform::StringTable strings;
    platform::RecordingMessageSink messages;
    ModelTables tables = samples::ShippedModels();
    QTemporaryDir dir;

    PrintJobTest()
    {
        strings.loadFile(samples::ShippedModelDir() / "strings-en.txt");
    }
    // Points into the fixture's own tables, so it stays valid for the whole test. at() throws if
    // the sample model is not among them.
    const CModelInfo* model() const { return &tables.models.at(samples::FullModel); }
};

TEST_F(PrintJobTest, RealisticDiagramPrintsToPdfWithThePlannedPages)
{
    ASSERT_TRUE(dir.isValid());
    Diagram d = samples::LargeDiagram();
    // Adds B10 to B49 in four rows of ten. Their comments grow from 20 to 293 characters, so the
    // entries take different numbers of list rows and the page breaks fall at uneven places.
    for (int i = 0; i < 40; ++i) { // a long operand list: several list pages
        auto& b = samples::AddBlock(d, 24, "B" + std::to_string(10 + i), 100 + 70 * (i % 10), 200 + 80 * (i / 10));
        b.m_strComment = std::string(static_cast<std::size_t>(20 + 7 * i), 'k');
    }
    DiagramPrinter printer(strings, messages);
    const QString file = dir.filePath(QStringLiteral("diagram.pdf"));
    printer.printer().setOutputFormat(QPrinter::PdfFormat);
    printer.printer().setOutputFileName(file);
    const PrintRequest request{d, model()};
    // Made from the same diagram and model as the request, so the expected page count follows the
    // list's real length instead of a fixed number. The check below makes sure that the list
    // really spans several pages.
    const PrintPlan plan = MakePrintPlan(d, model());
    ASSERT_GT(plan.listPages(), 1);
    const PrintResult result = printer.Print(nullptr, request, false);
    EXPECT_FALSE(result.failed());
    EXPECT_TRUE(messages.shown.empty());
    // Eight diagram pages, the list pages and one page of text displays. The printer's own count
    // and the count read from the file are compared separately, so a page counted but not written
    // would show up.
    EXPECT_EQ(result.pagesSent, 8 + plan.listPages() + 1);
    EXPECT_EQ(pdfPageCount(file), 8 + plan.listPages() + 1);
    // The test sets no orientation itself; landscape has to be in effect after Print.
    EXPECT_EQ(printer.printer().pageLayout().orientation(), QPageLayout::Landscape);
}

TEST_F(PrintJobTest, AllSectionsOffSendsNothing)
{
    Diagram d = samples::FullDiagram();
    d.m_info.printDiagram = d.m_info.printOperands = d.m_info.printHmi = false;
    DiagramPrinter printer(strings, messages);
    const QString file = dir.filePath(QStringLiteral("none.pdf"));
    printer.printer().setOutputFormat(QPrinter::PdfFormat);
    printer.printer().setOutputFileName(file);
    const PrintResult result = printer.Print(nullptr, PrintRequest{d, model()}, false);
    EXPECT_FALSE(result.failed());
    EXPECT_EQ(result.pagesSent, 0);
    // A job without pages is no failure, but it must not leave an empty PDF behind either.
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(PrintJobTest, UnwritableFileIsReported)
{
    Diagram d = samples::FullDiagram();
    DiagramPrinter printer(strings, messages);
    // The folders in this path were never created, so the file cannot be opened for writing.
    const QString file = dir.filePath(QStringLiteral("missing/folder/diagram.pdf"));
    printer.printer().setOutputFormat(QPrinter::PdfFormat);
    printer.printer().setOutputFileName(file);
    const PrintResult result = printer.Print(nullptr, PrintRequest{d, model()}, false);
    EXPECT_TRUE(result.failed());
    EXPECT_EQ(result.pagesSent, 0);
    // Stops the test here unless there is exactly one message, because the lines below index into
    // the list.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, PrintStr::OutputNotWritable);
    EXPECT_EQ(messages.shown[0].args.at(0), file.toStdString());
    // The shipped language file must hold this text, or the user would get an empty message.
    EXPECT_FALSE(strings.text(PrintStr::OutputNotWritable).empty());
}

// A print over an earlier PDF that fails on the way (the disk fills up) keeps the earlier
// file whole and leaves nothing beside it; the next print that succeeds replaces it.
TEST_F(PrintJobTest, FailedPrintKeepsTheEarlierFile)
{
    Diagram d = samples::FullDiagram();
    DiagramPrinter printer(strings, messages);
    // A folder of its own, so that the listings below show nothing but what printing leaves there.
    QDir folder(dir.filePath(QStringLiteral("printouts")));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    const QString file = folder.filePath(QStringLiteral("diagram.pdf"));
    // Not a real document, just known bytes to compare with. It also begins with "%PDF", which is
    // why the last print is checked for differing from it as well as for that beginning.
    const QByteArray earlier("%PDF-1.4 an earlier printout");
    {
        // The inner block closes the file, so its bytes are on disk before the first print starts.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(earlier);
    }
    printer.printer().setOutputFormat(QPrinter::PdfFormat);
    printer.printer().setOutputFileName(file);
    // Reads the file afresh on each call. A file that cannot be opened gives an empty array, which
    // does not equal the earlier bytes.
    const auto contents = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    {
        // The limit of 4096 bytes has to end with this block, since the second print below must
        // succeed.
        const lrt::test::FileSizeLimit full(4096);
        EXPECT_TRUE(printer.Print(nullptr, PrintRequest{d, model()}, false).failed());
    }
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, PrintStr::OutputNotWritable);
    EXPECT_EQ(messages.shown[0].args.at(0), file.toStdString());
    EXPECT_EQ(contents(), earlier);
    // Hidden files are listed too, so a leftover temporary file with a leading dot would also be
    // found.
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("diagram.pdf")});

    // Uses the same printer object without setting it up again: a failed job must leave the format
    // and file name usable for the next one.
    EXPECT_FALSE(printer.Print(nullptr, PrintRequest{d, model()}, false).failed());
    EXPECT_TRUE(contents().startsWith("%PDF"));
    EXPECT_NE(contents(), earlier);
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("diagram.pdf")});
}

// Without a system printer the preview opens on the PDF printer and paints its pages.
TEST_F(PrintJobTest, PreviewWithoutPrinterPaintsOnThePdfPrinter)
{
    Diagram d = samples::FullDiagram();
    DiagramPrinter printer(strings, messages);
    printer.hasPrinter = [] { return false; };
    bool opened = false;
    bool painted = false;
    // Has to be queued before Preview, which blocks in the dialog's own event loop. The timer
    // fires inside that loop, looks at the open dialog and closes it, and that lets Preview
    // return.
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!preview) return;
        painted = preview->printer()->outputFormat() == QPrinter::PdfFormat;
        preview->reject();
    });
    // The callback may report both opening and closing, so a single true is remembered and a later
    // false does not clear it.
    EXPECT_TRUE(printer.Preview(nullptr, PrintRequest{d, model()}, [&](bool open) { opened = opened || open; }));
    EXPECT_TRUE(opened);
    EXPECT_TRUE(painted);
    EXPECT_TRUE(messages.shown.empty());
}

// Renders every page of the full sample diagram to images under /tmp (to be looked at)
// and checks that each is marked.
TEST_F(PrintJobTest, PagesRenderOnAnImage)
{
    Diagram d = samples::FullDiagram();
    const PrintPlan plan = MakePrintPlan(d, model());
    DiagramPrinter printer(strings, messages);
    const PrintSource source = PrintRequest{d, model()}.Source(strings);
    const PrintGeometry g = MakePrintGeometry(1754, 1240); // A4 landscape at 150 dpi
    PrintPainter painter(printer.pictures());
    for (int p = 1; p <= plan.pageCount(); ++p) {
        QImage image(g.right, g.bottom, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter qp(&image);
        painter.paint(qp, ComposePrintPage(source, plan, g, p));
        // Painting must be finished before the image's pixels are read or the image is saved.
        qp.end();
        // Samples every second pixel in both directions, a quarter of the page, which is enough to
        // tell a marked page from a blank one.
        int dark = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2) dark += qGray(image.pixel(x, y)) < 128;
        EXPECT_GT(dark, 100) << "page " << p;
        if (qEnvironmentVariableIsSet("LRT_PRINT_PNG"))
            image.save(QStringLiteral("/tmp/dorvik-print-page%1.png").arg(p));
    }
}

// A block on a rendered page looks like its picture on the screen: where the picture is
// dark the page is dark, where it is white the page stays white.
TEST_F(PrintJobTest, BlockPrintsThePicturesPixels)
{
    Diagram d;
    samples::AddBlock(d, 29, "B01", 400, 300); // NOR
    // Filled in by hand instead of by MakePrintPlan, so that the job is the one diagram page
    // whatever the diagram's own settings say.
    PrintPlan plan;
    plan.diagramPages = 1;
    plan.printOperands = false;
    plan.printHmi = false;
    const PrintSource source = PrintRequest{d, model()}.Source(strings);
    const PrintGeometry g = MakePrintGeometry(3508, 2480); // A4 landscape at 300 dpi
    QImage page(g.right, g.bottom, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // The painter ends with this block, before the page's pixels are read below.
        QPainter qp(&page);
        DiagramPrinter printer(strings, messages);
        PrintPainter painter(printer.pictures());
        painter.paint(qp, ComposePrintPage(source, plan, g, 1));
    }
    // Composed a second time to learn where the picture was placed; the same input gives the same
    // place that was painted above.
    const PrintPageDrawing drawing = ComposePrintPage(source, plan, g, 1);
    const auto ops = drawing.all<PrintBlockPicture>();
    ASSERT_EQ(ops.size(), 1u);
    const PrintBlockPicture& at = *ops[0];
    const QImage picture = BlockPictures::Draw(at.picture);
    ASSERT_FALSE(picture.isNull());
    int dark = 0, darkMatched = 0, white = 0, whiteMatched = 0;
    for (int py = 0; py < picture.height(); ++py)
        for (int px = 0; px < picture.width(); ++px) {
            // Maps the centre of a picture pixel to the page, so samples stay off the edges where
            // scaling blends neighbours. For a picture 60 pixels wide printed 188 wide, pixel 0
            // reads offset 1 and pixel 59 reads offset 186.
            const int x = at.x + (2 * px + 1) * at.width / (2 * picture.width());
            const int y = at.y + (2 * py + 1) * at.height / (2 * picture.height());
            const bool onPage = qGray(page.pixel(x, y)) < 128;
            // Clearly dark and pure white pixels are counted; the shades between them are left
            // out, as they may fall on either side once scaled.
            if (qGray(picture.pixel(px, py)) < 64) {
                ++dark;
                darkMatched += onPage;
            } else if (picture.pixel(px, py) == qRgb(255, 255, 255)) {
                ++white;
                whiteMatched += !onPage;
            }
        }
    // Without enough dark pixels the ratios below would pass on an almost empty picture.
    ASSERT_GT(dark, 50);
    // Nine tenths of the dark and, below, nineteen twentieths of the white pixels must match,
    // written as products to stay in whole numbers: of 100 dark pixels at least 90.
    EXPECT_GE(darkMatched * 10, dark * 9);
    EXPECT_GE(whiteMatched * 20, white * 19);
}

} // namespace
} // namespace dorvik
