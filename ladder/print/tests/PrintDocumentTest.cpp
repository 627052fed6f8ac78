// The print job's output as a PDF file, read back with poppler's tools.
#include "ladder/print/PrintDocument.h"
#include "ladder/print/tests/PrintTestPrograms.h"
#include "lcd/LcdGlyphPictures.h"
#include "tests/support/FileSizeLimit.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace selvan;
using namespace selvan::printtest;

namespace {

// Reads the English strings from the source tree, so the tests that compare message wording depend
// on that file's text as well as on the code.
platform::StringTable englishTexts()
{
    platform::StringTable strings;
    strings.loadFile(std::filesystem::path(LRT_SOURCE_DIR_DEFAULT) / "resources/selvan/strings-en.txt");
    return strings;
}

// Starts the program, waits up to 60 seconds and returns its standard output as text. A program
// that is not installed, does not finish in time or prints nothing gives an empty string. The exit
// code is not looked at, so callers take empty pdfinfo output as the sign that poppler is missing
// and skip.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// googletest builds a new fixture for each test, so every test starts with its own clock, labels
// and empty folder.
class PrintDocumentTest : public ::testing::Test {
protected:
    // Prints `t` to a PDF at `dpi` and returns the number of pages sent.
    int print(ProgramTables& t, int dpi, const QString& file)
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setResolution(dpi);
        printer.setPageSize(QPageSize(QPageSize::A4));
        // 5 mm on each side leaves 200 by 287 mm of the 210 by 297 mm sheet for printing.
        printer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
        // The plan is made from the tables at the time of the call, so a test must set the print
        // options and line range before it calls print().
        const PagePlan plan = MakePagePlan(t);
        return PrintDocument(printer, t, clock, labels, plan, pictures).pagesSent;
    }

    SimClock clock{0.0f, 1, 8, 0, 5, 9, 3, 7};
    platform::StringTable strings = englishTexts();
    // Built from `strings`, so it must stay declared after it: members are initialised in the
    // order of declaration.
    PrintLabels labels{strings, false};
    lcd::LcdGlyphPictures pictures;
    // The folder and all the PDFs in it are removed when the fixture is destroyed, so anything
    // worth keeping has to be copied out during the test.
    QTemporaryDir dir;
};

} // namespace

TEST_F(PrintDocumentTest, EveryPageOfThePlanReachesThePdf)
{
    auto t = DemoProgram(52);
    t->PrintOptions.TwelveRungsPerPage = 0;
    t->setting(Setting::PrintFirstLine) = 1;
    t->setting(Setting::PrintLastLine) = 40;
    const QString file = dir.filePath(QStringLiteral("demo.pdf"));
    // Stops the test on a wrong count, because the page numbers given to pdftotext below hold only
    // for this layout: 1 ladder, 2 and 3 blocks, 4 and 5 text screens. It needs no poppler, so the
    // count is checked even where the rest is skipped.
    ASSERT_EQ(print(*t, 600, file), 5);   // ladder page, two block pages, two text pages

    const QString info = run(QStringLiteral("pdfinfo"), {file});
    if (info.isEmpty()) GTEST_SKIP() << "poppler-utils not installed";
    // The run of spaces is pdfinfo's own column padding and has to match exactly.
    EXPECT_TRUE(info.contains(QStringLiteral("Pages:           5"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("LAD Print Lines...."))) << info.toStdString();

    // -f and -l name the first and last page to read, -layout keeps the words in their places on
    // the line, and the final "-" sends the text to standard output, where run() picks it up.
    const QString ladder = run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                            QStringLiteral("1"), QStringLiteral("-layout"), file, QStringLiteral("-")});
    for (const char* text : {"MOTOR_ON", "START", "INTERLOCK", "Motor start with interlock", "001", "010", "Ladder diagram",
                             "1/5"})
        EXPECT_TRUE(ladder.contains(QString::fromLatin1(text))) << text;
    // Both block pages are read as one text, so this does not tell which of the two holds an
    // entry.
    const QString blocks = run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"),
                                                            QStringLiteral("3"), QStringLiteral("-layout"), file, QStringLiteral("-")});
    for (const char* text : {"015.0 s", "0030 s Rst:I3", "MO 08:05", "MO-FR 08:00 17:30", "From I1-4 To W41-44",
                             "01000 00500", "Function blocks", "TF", "L8"})
        EXPECT_TRUE(blocks.contains(QString::fromLatin1(text))) << text;
    const QString screens = run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("4"), QStringLiteral("-l"),
                                                             QStringLiteral("5"), file, QStringLiteral("-")});
    for (const char* text : {"H1:", "H8:", "H9:", "HF:", "Text screens"})
        EXPECT_TRUE(screens.contains(QString::fromLatin1(text))) << text;

    // Pictures of the pages, for a look by eye when LRT_PRINT_LOOK names a folder.
    if (const QByteArray look = qgetenv("LRT_PRINT_LOOK"); !look.isEmpty()) {
        QFile::copy(file, QString::fromLocal8Bit(look) + QStringLiteral("/demo.pdf"));
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"), file,
                                         QString::fromLocal8Bit(look) + QStringLiteral("/page")});
        // The same document with 12 lines a page and the title block, at 300 dpi.
        t->PrintOptions.TwelveRungsPerPage = 1;
        const QString twelve = QString::fromLocal8Bit(look) + QStringLiteral("/twelve.pdf");
        // The changed option takes effect because print() makes a new plan. The checks are done by
        // now, so changing `t` disturbs none of them.
        print(*t, 300, twelve);
    }
}

TEST_F(PrintDocumentTest, AnEmptyPlanFeedsNoSheet)
{
    auto t = DemoProgram(2);
    t->PrintOptions.PrintBlockParams = 0;
    t->setting(Setting::PrintFirstLine) = 1;
    t->setting(Setting::PrintLastLine) = 0;
    const QString file = dir.filePath(QStringLiteral("empty.pdf"));
    EXPECT_EQ(print(*t, 600, file), 0);
    // A count of 0 alone would not reveal a job that opened its output and left a blank sheet
    // behind; the absent file does.
    EXPECT_FALSE(QFile::exists(file));
}

namespace {

// The words of one page of a PDF with their boxes, and the page's size, in points.
struct PdfWords {
    // Both stay 0 when no page tag is found, which is how a caller can tell that pdftotext gave
    // nothing usable.
    double width = 0, height = 0;
    struct Word {
        QString text;
        // Measured from the top left corner of the page with y growing downwards, so yMax is the
        // bottom edge of the word.
        double xMin, yMin, xMax, yMax;
    };
    std::vector<Word> words;
};

// Asks pdftotext for the word boxes of a single page and picks them out of its XHTML with two
// patterns. `page` counts from 1 within the file. If the tool gives no output, the result has size
// 0 and no words.
PdfWords wordsOfPage(const QString& file, int page)
{
    PdfWords out;
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                                           QStringLiteral("-l"), QString::number(page), file, QStringLiteral("-")});
    const QRegularExpression pageTag(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\""));
    if (const auto m = pageTag.match(html); m.hasMatch()) {
        out.width = m.captured(1).toDouble();
        out.height = m.captured(2).toDouble();
    }
    // The coordinates may carry a minus sign, as a word can start beyond the left or top edge. The
    // text is taken as it stands in the markup, so a character such as & stays in its escaped
    // form.
    const QRegularExpression wordTag(QStringLiteral(
        "<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>"));
    for (auto it = wordTag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // The text is the fifth capture but the first member of Word. A word tag with 10.5, 20, 40
        // and 32 around RF becomes {"RF", 10.5, 20, 40, 32}.
        out.words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                             m.captured(4).toDouble()});
    }
    return out;
}

} // namespace

// A letter sheet is shorter than the pages are laid out for: every page of the job is
// fitted into its printable area, at one scale, and the first parameter page keeps its
// bottom rows.
TEST_F(PrintDocumentTest, PagesFitTheLetterSheet)
{
    auto t = DemoProgram(52);
    for (std::uint8_t twelve : {0, 1}) {
        t->PrintOptions.TwelveRungsPerPage = twelve;
        t->setting(Setting::PrintFirstLine) = 1;
        t->setting(Setting::PrintLastLine) = 16;
        const QString file = dir.filePath(QStringLiteral("letter%1.pdf").arg(twelve));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setResolution(600);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        // 6.35 mm is a quarter of an inch, so the printable area of the 8.5 by 11 inch sheet is 8
        // by 10.5 inches, or 4800 by 6300 dots at 600 dpi.
        printer.setPageMargins(QMarginsF(6.35, 6.35, 6.35, 6.35), QPageLayout::Millimeter);
        const PagePlan plan = MakePagePlan(*t);
        const PrintResult r = PrintDocument(printer, *t, clock, labels, plan, pictures);
        ASSERT_FALSE(r.failed());
        ASSERT_EQ(r.pagesSent, plan.TotalPages);
        if (run(QStringLiteral("pdfinfo"), {file}).isEmpty()) GTEST_SKIP() << "poppler-utils not installed";
        for (int page = 1; page <= plan.TotalPages; ++page) {
            const PdfWords w = wordsOfPage(file, page);
            // Without a page size the limits below would mean nothing, and without words the loop
            // would pass with nothing checked, so both are required first.
            ASSERT_GT(w.height, 0.0);
            ASSERT_FALSE(w.words.empty()) << page;
            for (const PdfWords::Word& word : w.words) {
                // The limits are the edges of the whole sheet in points, 792 high and 612 wide for
                // letter, not those of the printable area.
                EXPECT_LE(word.yMax, w.height) << page << " " << word.text.toStdString();
                EXPECT_LE(word.xMax, w.width) << page << " " << word.text.toStdString();
            }
        }
        // The last row of the first parameter page (clock switch RF of model 52).
        const PdfWords params = wordsOfPage(file, 2);
        // Compares whole words, so a longer word that merely contains RF does not count.
        const bool lastRow = std::any_of(params.words.begin(), params.words.end(),
                                         [](const PdfWords::Word& w) { return w.text == QStringLiteral("RF"); });
        // The cast makes the value print as a number; a std::uint8_t would be streamed as a
        // character.
        EXPECT_TRUE(lastRow) << "twelve " << int(twelve);
    }
}

// The system print dialog's page range and copies are honoured: pages 2..3 twice, collated
// or not, as the printer does not make copies of a PDF itself.
TEST_F(PrintDocumentTest, PageRangeAndCopies)
{
    auto t = DemoProgram(52);
    t->PrintOptions.TwelveRungsPerPage = 0;
    t->setting(Setting::PrintFirstLine) = 1;
    t->setting(Setting::PrintLastLine) = 40;
    // One plan serves all the cases, since range and copies are set on the printer and not in the
    // plan.
    const PagePlan plan = MakePagePlan(*t);
    ASSERT_EQ(plan.TotalPages, 5);
    // `pages` lists the page label expected on each sheet in output order. A `from` of 0 leaves
    // the printer's range unset, which prints the whole document.
    struct Case {
        int from, to, copies;
        bool collate;
        std::vector<QString> pages;
    };
    const std::vector<Case> cases = {
        {2, 3, 2, true, {"2/5", "3/5", "2/5", "3/5"}},
        {2, 3, 2, false, {"2/5", "2/5", "3/5", "3/5"}},
        {4, 9, 1, true, {"4/5", "5/5"}},   // held to the document
        {0, 0, 1, true, {"1/5", "2/5", "3/5", "4/5", "5/5"}},
    };
    for (const Case& c : cases) {
        // Each case writes to the same name, so its sheets are read back before the next case
        // replaces them.
        const QString file = dir.filePath(QStringLiteral("range.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setResolution(600);
        if (c.from > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(c.from, c.to);
        }
        printer.setCopyCount(c.copies);
        printer.setCollateCopies(c.collate);
        const PrintResult r = PrintDocument(printer, *t, clock, labels, plan, pictures);
        EXPECT_FALSE(r.failed());
        // pagesSent counts sheets with their copies: pages 2 to 3 twice make 4, while 4 to 9 is
        // cut to 4 to 5 and makes 2.
        EXPECT_EQ(r.pagesSent, static_cast<int>(c.pages.size())) << c.from << ".." << c.to;
        if (run(QStringLiteral("pdfinfo"), {file}).isEmpty()) GTEST_SKIP() << "poppler-utils not installed";
        // pdftotext counts the sheets of the file, while the label keeps the document's numbering:
        // in the 4 to 9 case sheet 1 carries 4/5.
        for (std::size_t i = 0; i < c.pages.size(); ++i) {
            const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(i + 1), QStringLiteral("-l"),
                                                                  QString::number(i + 1), file, QStringLiteral("-")});
            EXPECT_TRUE(text.contains(c.pages[i])) << c.from << ".." << c.to << " sheet " << i + 1;
        }
    }
}

// A job whose output cannot be written says so, naming the file and the reason, whether
// the file cannot be opened or fails while the pages are written.
TEST_F(PrintDocumentTest, AFileThatCannotBeWrittenIsReported)
{
    auto t = DemoProgram(52);
    // The temporary folder exists but this subfolder does not, so the file cannot be created.
    const QString file = dir.filePath(QStringLiteral("no-such-folder/out.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    const PagePlan plan = MakePagePlan(*t);
    const PrintResult r = PrintDocument(printer, *t, clock, labels, plan, pictures);
    EXPECT_EQ(r.fault, PrintFault::OutputNotWritable);
    EXPECT_EQ(r.pagesSent, 0);
    EXPECT_EQ(r.target, file.toStdString());
    // The wording of the reason comes from the system, so only its presence is checked.
    EXPECT_FALSE(r.detail.empty());
    EXPECT_FALSE(QFile::exists(file));

    const platform::Message m = PrintFailureMessage(r);
    EXPECT_EQ(m.textId, PrintString::OutputNotWritable);
    EXPECT_EQ(m.captionId, PrintString::Caption);
    // The order matters to the message text: the file first, then the reason.
    EXPECT_EQ(m.args, (std::vector<std::string>{r.target, r.detail}));
    const std::string shown = platform::composeMessageText(strings.text(m.textId), m);
    EXPECT_NE(shown.find(file.toStdString()), std::string::npos) << shown;
    EXPECT_NE(shown.find("not printed"), std::string::npos) << shown;

    // A file that opens but cannot take the pages (a full disk) fails when it is written,
    // after the pages were sent; that too is reported, with what the file system said.
    const QString filled = dir.filePath(QStringLiteral("filled.pdf"));
    QPrinter full(QPrinter::HighResolution);
    full.setOutputFormat(QPrinter::PdfFormat);
    full.setOutputFileName(filled);
    // Declared outside the block so that the result outlives the limit and is checked after the
    // limit object is gone.
    PrintResult f;
    {
        // The finished PDF is larger than 4096 bytes, so a write is refused part way through the
        // output.
        const lrt::test::FileSizeLimit limit(4096);
        f = PrintDocument(full, *t, clock, labels, plan, pictures);
    }
    EXPECT_EQ(f.fault, PrintFault::OutputNotWritable);
    EXPECT_EQ(f.target, filled.toStdString());
    EXPECT_FALSE(f.detail.empty());
    EXPECT_EQ(PrintFailureMessage(f).textId, PrintString::OutputNotWritable);
    // The part that did fit must not be left behind as a broken PDF.
    EXPECT_FALSE(QFile::exists(filled));

    // Filled in by hand, as only the choice and wording of the message are tested here, without a
    // printer.
    PrintResult refused;
    refused.fault = PrintFault::PrinterError;
    refused.target = "Office";
    refused.pagesSent = 2;
    refused.pagesPlanned = 5;
    const platform::Message e = PrintFailureMessage(refused);
    EXPECT_EQ(platform::composeMessageText(strings.text(e.textId), e),
              "The printout is not complete: Office reported an error after 2 of 5 pages.");
    // The same result is used again with its page counts unchanged; the new fault and the empty
    // target are what lead to the NoPrinter text.
    refused.fault = PrintFault::NotStarted;
    refused.target.clear();
    EXPECT_EQ(PrintFailureMessage(refused).textId, PrintString::NoPrinter);
}
