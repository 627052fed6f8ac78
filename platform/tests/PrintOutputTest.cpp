// A print job into a PDF file writes a file of its own beside the target and puts it in
// the target's place only once the whole document is written.
#include "platform/PrintOutcome.h"
#include "tests/support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray contents(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Prints `pages` pages of text into `file` through a PrintOutput.
platform::PrintResult printPages(const QString& file, int pages)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    platform::PrintResult result;
    QPainter painter;
    platform::PrintOutput output(printer);
    if (!output.begin(painter, result)) return result;
    for (int page = 0; page < pages; ++page) {
        if (page > 0) output.newPage();
        for (int line = 0; line < 60; ++line)
            painter.drawText(100, 100 + line * 80, QStringLiteral("page %1 line %2 of the printout").arg(page).arg(line));
        ++result.pagesSent;
    }
    output.finish(painter, result);
    return result;
}

QStringList folderEntries(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

TEST(PrintOutput, ReplacesAnOldFileOnlyWithTheWholeDocument)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("out.pdf"));
    const QByteArray old("%PDF-1.4 the printout of yesterday");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    {
        // The disk fills up while the pages are written.
        const lrt::test::FileSizeLimit full(4096);
        const platform::PrintResult r = printPages(file, 8);
        EXPECT_EQ(r.fault, platform::PrintFault::OutputNotWritable);
        EXPECT_FALSE(r.detail.empty());
    }
    EXPECT_EQ(contents(file), old);
    EXPECT_EQ(folderEntries(dir), QStringList{QStringLiteral("out.pdf")});

    const platform::PrintResult r = printPages(file, 8);
    EXPECT_FALSE(r.failed()) << r.detail;
    const QByteArray printed = contents(file);
    EXPECT_TRUE(printed.startsWith("%PDF")) << printed.left(20).toStdString();
    EXPECT_TRUE(printed.trimmed().endsWith("%%EOF"));
    EXPECT_EQ(folderEntries(dir), QStringList{QStringLiteral("out.pdf")});

    // A new file that cannot be written whole is not left behind either.
    const QString fresh = dir.filePath(QStringLiteral("new.pdf"));
    {
        const lrt::test::FileSizeLimit full(4096);
        EXPECT_TRUE(printPages(fresh, 8).failed());
    }
    EXPECT_EQ(folderEntries(dir), QStringList{QStringLiteral("out.pdf")});
}
