// The File menu's print commands on the real main window.
#include "diagram/app/MainWindow.h"
#include "diagram/app/ScreenRendering.h"
#include "diagram/model/BlockClasses.h"
#include "diagram/model/BlockFactory.h"
#include "diagram/model/Commands.h"
#include "diagram/model/VfxFile.h"
#include "diagram/print/DiagramPrinter.h"
#include "diagram/print/PrintStrings.h"
#include "diagram/view/DiagramWindow.h"
#include "tests/support/DeathTestChild.h"
#include "tests/support/FileSizeLimit.h"

#include "ShellFixture.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QPrintPreviewDialog>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <cerrno>
#include <functional>
#include <system_error>
#include <vector>

namespace dorvik {
namespace {

// Closes the next modal dialog once it shows, noting its class and the frame's state.
void closeNextDialog(std::string& seen, std::function<void()> whileOpen = {})
{
    QTimer::singleShot(0, [&seen, whileOpen] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        seen = dialog->metaObject()->className();
        if (whileOpen) whileOpen();
        dialog->reject();
    });
}

TEST_F(ShellFixture, PrintCommandsAreEnabledWithADiagram)
{
    ASSERT_TRUE(app->InitInstance({}));
    MainWindow& frame = *app->frame();
    frame.show();
    for (int command : {cmd::Print, cmd::PrintPreview, cmd::PrintSetup}) {
        ASSERT_NE(frame.action(command), nullptr) << command;
        EXPECT_TRUE(frame.action(command)->isEnabled()) << command;
    }
}

// Without a system printer the preview opens on the PDF printer, as Selvan's does.
TEST_F(ShellFixture, PreviewWithoutPrinterPreviewsOnThePdfPrinter)
{
    ASSERT_TRUE(app->InitInstance({}));
    MainWindow& frame = *app->frame();
    frame.show();
    frame.printer().hasPrinter = [] { return false; };
    std::string seen;
    bool pdf = false;
    closeNextDialog(seen, [&] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        pdf = preview && preview->printer()->outputFormat() == QPrinter::PdfFormat;
    });
    frame.action(cmd::PrintPreview)->trigger();
    EXPECT_EQ(seen, "QPrintPreviewDialog");
    EXPECT_TRUE(pdf);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(frame.m_bPreview);
}

TEST_F(ShellFixture, PreviewHidesTheBarsWhileOpen)
{
    ASSERT_TRUE(app->InitInstance({}));
    MainWindow& frame = *app->frame();
    frame.resize(1280, 800);
    frame.show();
    frame.printer().hasPrinter = [] { return true; };
    std::string seen;
    bool previewFlag = false, barsShown = true;
    closeNextDialog(seen, [&] {
        previewFlag = frame.m_bPreview;
        barsShown = frame.topBar1()->isVisible() || frame.statusBar()->isVisible();
    });
    frame.action(cmd::PrintPreview)->trigger();
    EXPECT_EQ(seen, "QPrintPreviewDialog");
    EXPECT_TRUE(previewFlag);
    EXPECT_FALSE(barsShown);
    EXPECT_FALSE(frame.m_bPreview);
    EXPECT_TRUE(frame.topBar1()->isVisible());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ShellFixture, CancelledPrintDialogPrintsNothing)
{
    ASSERT_TRUE(app->InitInstance({}));
    MainWindow& frame = *app->frame();
    frame.show();
    std::string seen;
    closeNextDialog(seen);
    frame.action(cmd::Print)->trigger();
    EXPECT_FALSE(seen.empty());
    EXPECT_TRUE(messages.shown.empty());
}

// The pages of a PDF as images (poppler's pdftoppm); none when it fails.
std::vector<QImage> pdfPages(const QString& pdf, const QString& dir)
{
    QProcess run;
    run.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"), pdf,
                                           dir + QStringLiteral("/page")});
    if (!run.waitForFinished(60000) || run.exitCode() != 0) return {};
    std::vector<QImage> images;
    for (const QString& page : QDir(dir).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name))
        images.emplace_back(dir + QLatin1Char('/') + page);
    return images;
}

// What `print` sends to `printer`, printed into a PDF in a folder of its own, as images.
std::vector<QImage> printedPages(QPrinter& printer, const QString& folder, const std::function<void()>& print)
{
    QDir().mkpath(folder);
    printer.setOutputFileName(folder + QStringLiteral("/out.pdf"));
    print();
    return pdfPages(folder + QStringLiteral("/out.pdf"), folder);
}

// The text-display page of the File menu's print prints the screens as the panel's
// renderer builds them for the diagram's run state (the print commands are off while a
// simulation or monitoring runs, so here with the placeholders of a stopped device),
// not the stored character codes.
TEST_F(ShellFixture, TextDisplayPagePrintsTheRenderersScreens)
{
    ASSERT_TRUE(app->InitInstance({}));
    MainWindow& frame = *app->frame();
    frame.show();
    DiagramWindow& child = *frame.Children().front();
    CMirelPCDoc& doc = child.Document();
    auto input = MakeBlock(2);
    input->m_strLabel = "I01";
    child.View().RunState().Block("I01").m_nValue = 1;
    doc.m_diagram.m_blockList.Append(std::move(input));
    auto hmi = std::make_unique<CHMI>();
    hmi->m_strLabel = "H01";
    hmi->m_chCells[0] = 0xF1;
    hmi->m_chCells[1] = 'I';
    hmi->m_chCells[2] = '1';
    doc.m_diagram.m_blockList.Append(std::move(hmi));
    frame.printer().hasPrinter = [] { return true; };
    QTemporaryDir dir;
    QPrinter& printer = frame.printer().printer();
    printer.setOutputFormat(QPrinter::PdfFormat);

    const auto lastPage = [&](const QString& name, const std::function<void()>& print) {
        const std::vector<QImage> pages = printedPages(printer, dir.path() + QLatin1Char('/') + name, print);
        return pages.empty() ? QImage() : pages.back();
    };
    const QImage fromMenu = lastPage(QStringLiteral("menu"), [&] {
        std::string seen;
        closeNextDialog(seen, [&] {
            auto* preview = QApplication::activeModalWidget()->findChild<QPrintPreviewWidget*>();
            if (preview) preview->print();
        });
        frame.action(cmd::PrintPreview)->trigger();
        EXPECT_EQ(seen, "QPrintPreviewDialog");
    });
    const auto direct = [&](const QString& name, const TextDisplaySource* screens) {
        return lastPage(name, [&] {
            PrintRequest request{doc.m_diagram, doc.Model(), &app->builtinGlyphs()};
            request.screens = screens;
            EXPECT_FALSE(frame.printer().Print(nullptr, request, false).failed());
        });
    };
    const RenderedTextDisplays rendered(doc.m_diagram, ScreenRunState{});
    const QImage expected = direct(QStringLiteral("rendered"), &rendered);
    const QImage stored = direct(QStringLiteral("stored"), nullptr);
    ASSERT_FALSE(fromMenu.isNull());
    EXPECT_EQ(fromMenu, expected);
    EXPECT_NE(fromMenu, stored);
    EXPECT_TRUE(messages.shown.empty());
}

// Print and Print Preview show under the timer, counter and comparator the values the
// view shows now, and write nothing into the document: its blocks keep the parameter
// text they hold (here as a file of the first version brings it), the file a save
// writes and the modified mark stay as they were.
TEST_F(ShellFixture, PrintCommandsLeaveTheDiagramAndItsFileAsTheyWere)
{
    ASSERT_TRUE(app->InitInstance({}));
    MainWindow& frame = *app->frame();
    frame.show();
    DiagramWindow& child = *frame.Children().front();
    CMirelPCDoc& doc = child.Document();
    DiagramRunState& run = child.View().RunState();
    const auto add = [&](int type, const char* label, int x) -> BlockRunState& {
        auto b = MakeBlock(type);
        b->m_strLabel = label;
        b->m_x = x;
        b->m_y = 100;
        b->m_strParam = "as read";
        BlockRunState& values = run.Of(*b);
        doc.m_diagram.m_blockList.Append(std::move(b));
        return values;
    };
    add(20, "B01", 100).m_fCurrent1 = 1.5f;
    add(21, "B02", 300).m_nCount = 7;
    add(23, "B03", 500).m_fCurrent1 = 2.25f;
    doc.m_bModified = false;
    const std::vector<std::uint8_t> bytes = WriteVfx(doc.m_diagram, doc.m_nModelIndex);
    frame.printer().hasPrinter = [] { return true; };
    QTemporaryDir dir;
    QPrinter& printer = frame.printer().printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    const auto pages = [&](const QString& name, const std::function<void()>& print) {
        return printedPages(printer, dir.path() + QLatin1Char('/') + name, print);
    };
    const auto fromMenu = [&](int command) {
        return pages(QString::number(command), [&] {
            std::string seen;
            closeNextDialog(seen, [&] {
                if (auto* preview = QApplication::activeModalWidget()->findChild<QPrintPreviewWidget*>()) preview->print();
            });
            frame.action(command)->trigger();
            EXPECT_FALSE(seen.empty());
        });
    };
    const auto direct = [&](const QString& name, const DiagramRunState* values) {
        return pages(name, [&] {
            PrintRequest request{doc.m_diagram, doc.Model(), &app->builtinGlyphs()};
            request.run = values;
            EXPECT_FALSE(frame.printer().Print(nullptr, request, false).failed());
        });
    };
    const auto expectUnchanged = [&] {
        for (std::size_t i = 0; i < doc.m_diagram.m_blockList.Count(); ++i)
            EXPECT_EQ(doc.m_diagram.m_blockList.At(static_cast<std::ptrdiff_t>(i))->m_strParam, "as read") << i;
        EXPECT_TRUE(WriteVfx(doc.m_diagram, doc.m_nModelIndex) == bytes);
        EXPECT_FALSE(doc.m_bModified);
    };
    // The print dialog, cancelled here, prints nothing.
    EXPECT_TRUE(fromMenu(cmd::Print).empty());
    expectUnchanged();
    const std::vector<QImage> previewed = fromMenu(cmd::PrintPreview);
    expectUnchanged();
    const std::vector<QImage> withValues = direct(QStringLiteral("values"), &run);
    const std::vector<QImage> atRest = direct(QStringLiteral("rest"), nullptr);
    ASSERT_FALSE(previewed.empty());
    ASSERT_EQ(previewed.size(), withValues.size());
    EXPECT_TRUE(previewed.front() == withValues.front());
    EXPECT_FALSE(previewed.front() == atRest.front());
    EXPECT_TRUE(messages.shown.empty());
}

// A print to a PDF file that outgrows the file-size limit (ulimit -f) fails as on a full
// disk, from the Print command and from the preview window's own print button alike: the
// program says why and runs on, an earlier printout of that name stays whole and nothing
// is left beside it. Each print runs in a child process, as the limit's signal ends a
// program that does not take the refused write as an error.
TEST_F(ShellFixture, APrintBeyondTheFileSizeLimitFailsAsOnAFullDisk)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_TRUE(app->InitInstance({}));
    MainWindow& frame = *app->frame();
    frame.show();
    frame.printer().hasPrinter = [] { return true; };
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("diagram.pdf"));
    const QByteArray earlier("%PDF-1.4 an earlier printout");
    const auto contents = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(earlier);
    }
    QPrinter& printer = frame.printer().printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    // The print dialog is accepted as it stands, and so is its question whether the
    // earlier file may be replaced; the preview window prints its pages and is closed.
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (QAbstractButton* yes = box->button(QMessageBox::Yes)) yes->click();
        } else if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
            dialog->accept();
        } else if (auto* preview = qobject_cast<QPrintPreviewDialog*>(modal)) {
            if (auto* pages = preview->findChild<QPrintPreviewWidget*>()) pages->print();
            preview->reject();
        }
    });
    const struct {
        const char* route;
        int command;
    } routes[] = {{"the Print command", cmd::Print}, {"the preview's print button", cmd::PrintPreview}};
    for (const auto& route : routes) {
        SCOPED_TRACE(route.route);
        const auto printUnderTheLimit = [&] {
            answer.start();
            lrt::test::LimitFileSizeFromHereOn(1024);
            frame.action(route.command)->trigger();
            answer.stop();
            EXPECT_EQ(messages.shown.size(), 1u);
            if (messages.shown.size() == 1u) {
                EXPECT_EQ(messages.shown[0].textId, PrintStr::OutputNotWritable);
                EXPECT_EQ(messages.shown[0].args,
                          (std::vector<std::string>{file.toStdString(), std::generic_category().message(EFBIG)}));
            }
            EXPECT_EQ(contents(), earlier);
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{QStringLiteral("diagram.pdf")});
            lrt::test::EndChildWithItsChecks();
        };
        EXPECT_EXIT(printUnderTheLimit(), ::testing::ExitedWithCode(0), "");
    }
}

} // namespace
} // namespace dorvik
