// The print job's output as a PDF file, read back with poppler's tools.
#include "ladder/print/PrintDocument.h"
#include "ladder/print/tests/PrintTestPrograms.h"
#include "lcd/LcdGlyphPictures.h"

#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

using namespace selvan;
using namespace selvan::printtest;

namespace {

platform::StringTable englishTexts()
{
    platform::StringTable strings;
    strings.loadFile(std::filesystem::path(LRT_SOURCE_DIR_DEFAULT) / "resources/selvan/strings-en.txt");
    return strings;
}

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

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
        printer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
        const PagePlan plan = MakePagePlan(t);
        return PrintDocument(printer, t, clock, labels, plan, pictures);
    }

    SimClock clock{0.0f, 1, 8, 0, 5, 9, 3, 7};
    platform::StringTable strings = englishTexts();
    PrintLabels labels{strings, false};
    LcdGlyphPictures pictures;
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
    ASSERT_EQ(print(*t, 600, file), 5);   // ladder page, two block pages, two text pages

    const QString info = run(QStringLiteral("pdfinfo"), {file});
    if (info.isEmpty()) GTEST_SKIP() << "poppler-utils not installed";
    EXPECT_TRUE(info.contains(QStringLiteral("Pages:           5"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("LAD Print Lines...."))) << info.toStdString();

    const QString ladder = run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                            QStringLiteral("1"), QStringLiteral("-layout"), file, QStringLiteral("-")});
    for (const char* text : {"MOTOR_ON", "START", "INTERLOCK", "Motor start with interlock", "001", "010", "Ladder diagram",
                             "1/5"})
        EXPECT_TRUE(ladder.contains(QString::fromLatin1(text))) << text;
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
    EXPECT_FALSE(QFile::exists(file));
}
