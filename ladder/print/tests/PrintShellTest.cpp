// Commands 105 (print titles), 106 (page layout) and 107 (print) of the main window.
#include "ladder/app/tests/ShellFixture.h"

#include "ladder/app/ClientArea.h"
#include "ladder/app/CommandIds.h"
#include "ladder/app/EditorWindow.h"
#include "ladder/app/ClientTimers.h"
#include "ladder/program/VirtualKeys.h"
#include "tests/support/DeathTestChild.h"
#include "tests/support/FileSizeLimit.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>
#include <QTest>

#include <cerrno>
#include <system_error>

using namespace selvan;
using namespace selvan::test;

namespace {

// Fills the edits named in `texts` and clicks the button `button` of a print dialog.
std::function<void(QDialog&)> answer(std::vector<std::pair<QString, QString>> texts, QString button)
{
    return [texts = std::move(texts), button = std::move(button)](QDialog& d) {
        for (const auto& [edit, text] : texts) {
            auto* e = d.findChild<QLineEdit*>(edit);
            ASSERT_NE(e, nullptr) << edit.toStdString();
            e->setText(text);
        }
        auto* b = d.findChild<QPushButton*>(button);
        ASSERT_NE(b, nullptr) << button.toStdString();
        b->click();
    };
}

class PrintShellTest : public ShellTest {
protected:
    void startWithProgram()
    {
        start();
        client().runCommand(cmd::FileNew);
        ASSERT_NE(client().editor(), nullptr);
    }
};

QByteArray readFile(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST_F(PrintShellTest, PrintCommandsAreOfferedWithAProgram)
{
    startWithProgram();
    for (int id : {cmd::PrintTitle, cmd::PageLayout, cmd::Print}) EXPECT_TRUE(client().action(id)->isEnabled()) << id;
}

TEST_F(PrintShellTest, PrintTitleStoresTheFieldsOnOk)
{
    startWithProgram();
    tables().Mode.Modified = false;
    client().setPrintDialogHook(answer({{"Edit113", "ACME"}, {"Edit115", "a date that is too long"}}, "Button2"));
    client().runCommand(cmd::PrintTitle);
    EXPECT_TRUE(tables().PrintTitleFields[0].empty());
    EXPECT_FALSE(tables().Mode.Modified);

    client().setPrintDialogHook(answer({{"Edit113", "ACME"}, {"Edit115", "a date that is too long"}}, "Button1"));
    client().runCommand(cmd::PrintTitle);
    EXPECT_EQ(tables().PrintTitleFields[0], "ACME");
    EXPECT_EQ(tables().PrintTitleFields[3], "a date tha");   // 10 characters
    EXPECT_TRUE(tables().Mode.Modified);
}

// Titles typed in any script are kept as typed: stored as the program file stores its
// comments and symbols, and shown again after the program is saved and opened. What is
// typed or pasted past a field's bytes, or past a line break, the field does not take:
// OK then stores what the field shows, without a word.
TEST_F(PrintShellTest, PrintTitlesKeepEveryScriptAndStopAtTheirFields)
{
    startWithProgram();
    const QString project = QStringLiteral("泵站改造工程");               // 18 bytes of UTF-8
    struct Entered {
        QString edit, text;
        bool pasted;
        QString kept;
    };
    const std::vector<Entered> entered = {
        {QStringLiteral("Edit113"), QStringLiteral("泵站改造工程二期扩建"), false,   // Company: 26 bytes
         QStringLiteral("泵站改造工程二期")},
        {QStringLiteral("Edit115"), QStringLiteral("二〇二六年十二月"), false, QStringLiteral("二〇二")},   // Date: 10
        {QStringLiteral("Edit112"), QStringLiteral("first\nsecond"), true, QStringLiteral("first")},   // one line
    };
    for (const Entered& e : entered) {
        messages.shown.clear();
        tables().Mode.Modified = false;
        int result = 0;
        client().setPrintDialogHook([&](QDialog& d) {
            auto* edit = d.findChild<QLineEdit*>(e.edit);
            ASSERT_NE(edit, nullptr);
            edit->setFocus();
            if (e.pasted) {
                QGuiApplication::clipboard()->setText(e.text);
                QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            } else {
                for (const QChar c : e.text) {
                    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                    QApplication::sendEvent(edit, &key);
                }
            }
            EXPECT_EQ(edit->text(), e.kept);
            d.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
            result = d.result();
        });
        client().runCommand(cmd::PrintTitle);
        EXPECT_EQ(result, 1) << e.edit.toStdString();
        EXPECT_TRUE(messages.shown.empty()) << e.edit.toStdString();
        EXPECT_TRUE(tables().Mode.Modified);
    }
    EXPECT_EQ(tables().PrintTitleFields[0].view(), QStringLiteral("泵站改造工程二期").toStdString());
    EXPECT_EQ(tables().PrintTitleFields[3].view(), QStringLiteral("二〇二").toStdString());
    EXPECT_EQ(tables().PrintTitleFields[5].view(), "first");

    client().setPrintDialogHook(answer({{"Edit113", project}, {"Edit111", QStringLiteral("Fräse 2")}}, "Button1"));
    client().runCommand(cmd::PrintTitle);
    EXPECT_EQ(tables().PrintTitleFields[0].view(), project.toStdString());
    EXPECT_TRUE(tables().Mode.Modified);

    const std::string file = home.filePath(QStringLiteral("titles.lqd")).toStdString();
    dialogs.saveChoices.push_back(FileChoice::ok(file));
    client().runCommand(cmd::FileSaveAs);
    client().runCommand(cmd::FileNew);
    ASSERT_TRUE(tables().PrintTitleFields[0].empty());
    dialogs.openChoices.push_back(FileChoice::ok(file));
    client().runCommand(cmd::FileOpen);
    QString shown, shown2;
    client().setPrintDialogHook([&](QDialog& d) {
        shown = d.findChild<QLineEdit*>(QStringLiteral("Edit113"))->text();
        shown2 = d.findChild<QLineEdit*>(QStringLiteral("Edit111"))->text();
        d.findChild<QPushButton*>(QStringLiteral("Button2"))->click();
    });
    client().runCommand(cmd::PrintTitle);
    EXPECT_EQ(shown, project);
    EXPECT_EQ(shown2, QStringLiteral("Fräse 2"));
}

TEST_F(PrintShellTest, PrintSendsEveryPageToTheChosenPrinter)
{
    startWithProgram();
    const QString pdf = home.filePath(QStringLiteral("out.pdf"));
    int chosen = 0;
    client().setPrinterChooser([&](QPrinter& printer, QWidget*) {
        ++chosen;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setResolution(600);
        return true;
    });
    client().setPrintDialogHook(answer({{"Edit108", "30"}, {"Edit109", "7"}}, "Button1"));
    tables().Mode.CtrlDown = true;
    client().runCommand(cmd::Print);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(tables().setting(Setting::PrintFirstLine), 7);
    EXPECT_EQ(tables().setting(Setting::PrintLastLine), 30);
    EXPECT_FALSE(tables().Mode.Busy);
    EXPECT_FALSE(tables().Mode.CtrlDown);
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    if (!info.waitForFinished(30000) || info.exitCode() != 0) GTEST_SKIP() << "poppler-utils not installed";
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    // 24 rows in 12-row pages, block pages 1 and 2, text pages 1 and 2.
    const int model = tables().ModelCode();
    if (model == 0) {
        EXPECT_TRUE(out.contains(QStringLiteral("Pages:           6"))) << out.toStdString();
    }

    // A cancelled printer choice sends nothing.
    QFile::remove(pdf);
    client().setPrinterChooser([](QPrinter&, QWidget*) { return false; });
    client().runCommand(cmd::Print);
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintShellTest, PreviewFromThePrintDialogKeepsTheRangeAndPagesWithKeys)
{
    startWithProgram();
    tables().PrintOptions.TwelveRungsPerPage = 0;
    client().setPrintDialogHook(answer({{"Edit108", "5"}, {"Edit109", "60"}}, "Button110"));
    client().runCommand(cmd::Print);
    ASSERT_NE(client().preview(), nullptr);
    EXPECT_TRUE(tables().Mode.PreviewOpen);
    EXPECT_TRUE(tables().Mode.Busy);
    EXPECT_EQ(client().preview()->plan().FirstLine, 5);
    EXPECT_EQ(client().preview()->plan().LadderPageCount, 4);
    EXPECT_EQ(client().previewWindow()->size(), QSize(785, 500));

    client().EvKeyDown(vk::Next);
    EXPECT_EQ(client().preview()->currentPage(), 1);
    client().EvKeyDown(vk::Prior);
    EXPECT_EQ(client().preview()->currentPage(), 0);

    // Page layout starts from the whole program.
    client().runCommand(cmd::PageLayout);
    ASSERT_NE(client().preview(), nullptr);
    EXPECT_EQ(tables().setting(Setting::PrintFirstLine), 1);
    EXPECT_EQ(tables().setting(Setting::PrintLastLine), 200);

    // Activating the editor closes the preview.
    client().setActiveSubWindow(client().editorWindow());
    QApplication::processEvents();
    EXPECT_FALSE(tables().Mode.PreviewOpen);
    EXPECT_FALSE(tables().Mode.Busy);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(client().preview(), nullptr);
}

TEST_F(PrintShellTest, NewProgramClosesThePreview)
{
    startWithProgram();
    client().runCommand(cmd::PageLayout);
    ASSERT_TRUE(tables().Mode.PreviewOpen);
    tables().Mode.Modified = false;
    client().runCommand(cmd::FileNew);
    EXPECT_FALSE(tables().Mode.PreviewOpen);
}

namespace {

// Clicks the close button in the title bar of an MDI sub-window, as a user does.
void clickCloseButton(QMdiSubWindow& window)
{
    QStyleOptionTitleBar option;
    option.initFrom(&window);
    option.subControls = QStyle::SC_All;
    option.titleBarFlags = window.windowFlags();
    option.titleBarState = window.windowState();
    option.text = window.windowTitle();
    const int height = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, &window);
    option.rect = QRect(0, 0, window.width(), height);
    const QRect button =
        window.style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, &window);
    ASSERT_TRUE(button.isValid());
    QTest::mouseMove(&window, button.center());
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, button.center());
}

} // namespace

TEST_F(PrintShellTest, PreviewClosedByItsCloseButtonThenExit)
{
    startWithProgram();
    client().runCommand(cmd::PageLayout);
    ASSERT_NE(client().previewWindow(), nullptr);
    QPointer<QMdiSubWindow> window = client().previewWindow();
    clickCloseButton(*window);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_FALSE(tables().Mode.PreviewOpen);
    EXPECT_EQ(client().preview(), nullptr);
    EXPECT_EQ(client().previewWindow(), nullptr);
    tables().Mode.Modified = false;
    client().runCommand(cmd::Exit);
    QApplication::processEvents();
    app.reset();   // the client's destructor runs here
}

TEST_F(PrintShellTest, ExitWithThePreviewOpen)
{
    startWithProgram();
    client().runCommand(cmd::PageLayout);
    ASSERT_NE(client().preview(), nullptr);
    tables().Mode.Modified = false;
    client().runCommand(cmd::Exit);
    QApplication::processEvents();
    app.reset();
}

TEST_F(PrintShellTest, DestroyedWithThePreviewOpen)
{
    startWithProgram();
    client().runCommand(cmd::PageLayout);
    ASSERT_NE(client().preview(), nullptr);
    app.reset();
}

// While the preview is the active window, keys page it and never reach the editor
// behind it: Delete deletes nothing, a letter opens no element dialog, and paging leaves
// the ladder cursor where it was.
TEST_F(PrintShellTest, KeysReachThePreviewNotTheEditorBehindIt)
{
    startWithProgram();
    ProgramTables& t = tables();
    t.LadderGrid[0] = 'I';
    t.LadderGrid[1] = '1';
    client().runCommand(cmd::PageLayout);
    ASSERT_NE(client().preview(), nullptr);
    ASSERT_GE(client().preview()->PreviewPageCount(), 3);
    QApplication::processEvents();

    int dialogsShown = 0;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ++dialogsShown;
            modal->close();
        }
    });
    closer.start();
    const auto press = [this](Qt::Key key) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : frame, key);
    };
    const EditorState& cursor = app->editorState();
    const int row = cursor.CursorRow, column = cursor.CursorColumn, scroll = cursor.ScrollOffset;

    for (Qt::Key key : {Qt::Key_Delete, Qt::Key_I, Qt::Key_Return, Qt::Key_Right}) press(key);
    press(Qt::Key_PageDown);
    press(Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(dialogsShown, 0);
    EXPECT_EQ(t.LadderGrid[0], 'I');
    EXPECT_EQ(t.LadderGrid[1], '1');
    EXPECT_EQ(client().preview()->currentPage(), 2);
    EXPECT_EQ(cursor.CursorRow, row);
    EXPECT_EQ(cursor.CursorColumn, column);
    EXPECT_EQ(cursor.ScrollOffset, scroll);
    press(Qt::Key_PageUp);
    EXPECT_EQ(client().preview()->currentPage(), 1);

    // Back in the editor, the same key deletes the contact.
    client().setActiveSubWindow(client().editorWindow());
    QApplication::processEvents();
    ASSERT_FALSE(t.Mode.PreviewOpen);
    client().editor()->setFocus();
    press(Qt::Key_Delete);
    EXPECT_EQ(t.LadderGrid[0], ' ');
}

// While the preview is the active window the timers' ticks stop at it: neither the
// emulated clock nor the running simulation advances. Once the editor is active again
// (which closes the preview) both go on.
TEST_F(PrintShellTest, TicksPauseWhileThePreviewIsTheActiveWindow)
{
    startWithProgram();
    const std::array<std::uint8_t, LadderLineBytes> line = {'I', '1', '-', '-', '-', '-', '-', '-', '-', CoilPlain, 'Q', '1'};
    std::copy(line.begin(), line.end(), tables().LadderGrid.begin());
    client().runCommand(cmd::SimulationStart);
    ASSERT_TRUE(tables().Mode.SimulationMode && tables().Mode.RunState);
    for (int id : {TickTimerId, SecondTimerId, MinuteTimerId}) client().timer(id).stop();   // time is the test's
    client().EvTimer(TickTimerId);
    const SimClock& clock = app->runTables().Clock;
    const EditorState& editor = app->editorState();

    client().runCommand(cmd::PageLayout);
    ASSERT_TRUE(tables().Mode.PreviewOpen);
    QApplication::processEvents();
    const SimClock before = clock;
    const int seconds = editor.SimSeconds, minutes = editor.SimMinutes;
    for (int i = 0; i < 5; ++i)
        for (int id : {TickTimerId, SecondTimerId, MinuteTimerId}) client().EvTimer(id);
    EXPECT_EQ(clock, before);
    EXPECT_EQ(editor.SimSeconds, seconds);
    EXPECT_EQ(editor.SimMinutes, minutes);
    EXPECT_TRUE(tables().Mode.PreviewOpen);

    client().setActiveSubWindow(client().editorWindow());
    QApplication::processEvents();
    ASSERT_FALSE(tables().Mode.PreviewOpen);
    client().EvTimer(TickTimerId);
    EXPECT_NE(clock, before);
    const int secondsNow = editor.SimSeconds, minutesNow = editor.SimMinutes;   // the scan counts seconds too
    client().EvTimer(SecondTimerId);
    client().EvTimer(MinuteTimerId);
    EXPECT_EQ(editor.SimSeconds, secondsNow + 1);
    EXPECT_EQ(editor.SimMinutes, minutesNow + 1);
}

// A print whose output cannot be written (a file that cannot be opened, or a disk that
// fills while the pages are written) is reported through the message box, naming the file
// and the reason; a print that works shows nothing.
TEST_F(PrintShellTest, AFailedPrintIsReported)
{
    startWithProgram();
    QString target = home.filePath(QStringLiteral("missing-folder/out.pdf"));
    client().setPrinterChooser([&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target);
        return true;
    });
    client().setPrintDialogHook(answer({}, "Button1"));
    client().runCommand(cmd::Print);
    ASSERT_EQ(messages.shown.size(), 1u);
    const platform::Message& m = messages.shown[0];
    EXPECT_EQ(m.textId, 24021);
    EXPECT_EQ(m.captionId, 24000);
    ASSERT_EQ(m.args.size(), 2u);
    EXPECT_EQ(m.args[0], target.toStdString());
    EXPECT_FALSE(m.args[1].empty());
    EXPECT_FALSE(tables().Mode.Busy);

    // The disk fills up while the pages are written over an earlier printout: the
    // earlier printout stays whole, and nothing else is left beside it.
    messages.shown.clear();
    QDir folder(home.filePath(QStringLiteral("printouts")));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    target = folder.filePath(QStringLiteral("out.pdf"));
    const QByteArray earlier("%PDF-1.4 an earlier printout");
    writeFile(target, earlier);
    {
        const lrt::test::FileSizeLimit full(4096);
        client().runCommand(cmd::Print);
    }
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, 24021);
    EXPECT_EQ(messages.shown[0].args.at(0), target.toStdString());
    EXPECT_FALSE(tables().Mode.Busy);
    EXPECT_EQ(readFile(target), earlier);
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("out.pdf")});

    messages.shown.clear();
    client().runCommand(cmd::Print);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(readFile(target).startsWith("%PDF"));
    EXPECT_NE(readFile(target), earlier);
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("out.pdf")});
}

// A print to a PDF file that outgrows the file-size limit (ulimit -f) fails as on a full
// disk: the program says why and runs on, an earlier printout of that name stays whole
// and nothing is left beside it. The print runs in a child process, as the limit's
// signal ends a program that does not take the refused write as an error.
TEST_F(PrintShellTest, APrintBeyondTheFileSizeLimitFailsAsOnAFullDisk)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    startWithProgram();
    QDir folder(home.filePath(QStringLiteral("printouts")));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    const QString target = folder.filePath(QStringLiteral("out.pdf"));
    const QByteArray earlier("%PDF-1.4 an earlier printout");
    writeFile(target, earlier);
    client().setPrinterChooser([&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target);
        return true;
    });
    client().setPrintDialogHook(answer({}, "Button1"));

    const auto printUnderTheLimit = [&] {
        lrt::test::LimitFileSizeFromHereOn(1024);
        client().runCommand(cmd::Print);
        EXPECT_EQ(messages.shown.size(), 1u);
        if (messages.shown.size() == 1u) {
            EXPECT_EQ(messages.shown[0].textId, 24021);
            EXPECT_EQ(messages.shown[0].args,
                      (std::vector<std::string>{target.toStdString(), std::generic_category().message(EFBIG)}));
        }
        EXPECT_FALSE(tables().Mode.Busy);
        EXPECT_EQ(readFile(target), earlier);
        EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("out.pdf")});
        lrt::test::EndChildWithItsChecks();
    };
    EXPECT_EXIT(printUnderTheLimit(), ::testing::ExitedWithCode(0), "");
}

// The system print dialog offers the document's pages as its page range.
TEST_F(PrintShellTest, ThePrintDialogOffersTheDocumentsPages)
{
    startWithProgram();
    client().setPrinterChooser({});
    client().setPrintDialogHook(answer({}, "Button1"));
    int seen = 0, minPage = -1, maxPage = -1;
    bool rangeOffered = false;
    QTimer watcher;
    watcher.setInterval(20);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            ++seen;
            minPage = dialog->minPage();
            maxPage = dialog->maxPage();
            rangeOffered = dialog->testOption(QAbstractPrintDialog::PrintPageRange);
            dialog->reject();
        }
    });
    watcher.start();
    const int pages = MakePagePlan(tables()).TotalPages;
    client().runCommand(cmd::Print);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(minPage, 1);
    EXPECT_EQ(maxPage, pages);
    EXPECT_TRUE(rangeOffered);
    EXPECT_TRUE(messages.shown.empty());   // a cancelled choice is no failure
}
