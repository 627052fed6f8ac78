// Every length-limited text field of Selvan's dialogs, on the offscreen platform: a full
// field takes nothing more, whichever way the text comes (a key at the start, in the
// middle or at the end, over a selection, a paste, an input method's commit), and never
// drops what it holds; a field not full takes what fits. The fields whose text the
// program keeps as bytes (symbols, comment lines, print titles, the find and replace
// texts) count the bytes their texts take, and keep the bytes of an older file when OK
// leaves them untouched.
#include "ladder/app/ClientArea.h"
#include "ladder/app/CommandIds.h"
#include "ladder/app/tests/ShellFixture.h"
#include "ladder/editor/CommentDialog.h"
#include "ladder/editor/ElementPresets.h"
#include "ladder/editor/LadderFindDialogs.h"
#include "ladder/editor/SymbolList.h"
#include "ladder/link/DeviceDialogModels.h"
#include "ladder/link/DeviceDialogs.h"
#include "ladder/params/AngDispDialog.h"
#include "ladder/params/CoilOutEdit.h"
#include "ladder/params/DisplayText.h"
#include "ladder/print/FilePrintDialog.h"
#include "ladder/print/FilePrintTitleDialog.h"
#include "ladder/program/ProgramFile.h"
#include "ladder/sim/LocalClock.h"
#include "ladder/sim/SimHighInDialog.h"
#include "lcd/LcdGlyphPictures.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <memory>

using namespace selvan;
using namespace selvan::test;

// Texts as failures show them.
void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// A character as a key press of its own.
void key(QLineEdit* edit, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(edit, &press);
}

void typeAt(QLineEdit* edit, int position, const QString& text)
{
    edit->deselect();
    edit->setCursorPosition(position);
    for (const QChar c : text) key(edit, QString(c));
}

void pasteAt(QLineEdit* edit, int position, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    edit->deselect();
    edit->setCursorPosition(position);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

void commitAt(QLineEdit* edit, int position, const QString& text)
{
    edit->deselect();
    edit->setCursorPosition(position);
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(edit, &commit);
}

qsizetype bytes(const QString& text) { return text.toUtf8().size(); }

// Fills a field as far as it goes by typing: an ASCII letter or digit first, then Chinese
// characters, then digits, each until the field takes no more.
QString fillUp(QLineEdit* edit)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    const QString chinese = QStringLiteral("泵站改造工程二期扩建水厂阀门管道");
    for (const QString& first : {QStringLiteral("a"), QStringLiteral("1")}) {
        typeAt(edit, 0, first);
        if (!edit->text().isEmpty()) break;
    }
    const auto takesMore = [edit](const QString& c) {
        const QString before = edit->text();
        typeAt(edit, static_cast<int>(before.size()), c);
        return edit->text() != before;
    };
    for (int i = 0; takesMore(chinese.at(i % chinese.size())); ++i) {}
    for (int i = 0; i < 300 && takesMore(QString(QChar(u'0' + i % 10))); ++i) {}
    return edit->text();
}

struct Field {
    std::string name;
    QLineEdit* edit;
    int storedBytes;   // the bytes the program keeps of its text; 0: not kept as text
};

class TextFieldLimitsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        start();
        client().runCommand(cmd::FileNew);
        ASSERT_NE(client().editor(), nullptr);
    }

    QWidget* keyTarget()
    {
        QWidget* w = QApplication::focusWidget();
        return w ? w : frame;
    }
};

} // namespace

TEST_F(TextFieldLimitsTest, AFullFieldTakesNothingMoreAndDropsNothingWhicheverWayTextComes)
{
    ProgramTables& t = tables();
    const platform::StringTable& strings = app->strings();
    platform::RecordingMessageSink sink;
    SimClock clock;
    SystemLocalClock localClock;
    lcd::LcdGlyphPictures pictures;
    FindBuffer buffer;

    std::vector<std::unique_ptr<QDialog>> windows;
    const auto open = [&windows](QDialog* d) {
        windows.emplace_back(d);
        d->show();
        return d;
    };
    auto* symbols = static_cast<SymbolList*>(open(new SymbolList(t, sink, strings)));
    const auto findDialog = [&] {
        return static_cast<LadderFindDialog*>(open(new LadderFindDialog(buffer, t.Mode, [](EditorCode) {}, strings, nullptr)));
    };
    LadderFindDialog* findOperand = findDialog();
    LadderFindDialog* findSymbol = findDialog();
    auto* replace = static_cast<LadderReplaceDialog*>(
        open(new LadderReplaceDialog(buffer, t, [](EditorCode) {}, sink, strings, nullptr)));
    CommentDialogModel comment(t, 0);
    auto* comments = static_cast<CommentDialog*>(open(new CommentDialog(comment, strings)));
    auto* print = static_cast<FilePrintDialog*>(
        open(new FilePrintDialog(t, clock, strings, pictures, [](QPrinter&, QWidget*) { return false; })));
    auto* station = static_cast<IDNumDialog*>(open(new IDNumDialog(MakeIdDialogSetup(t), strings, sink)));
    auto* password = static_cast<PASSDialog*>(open(new PASSDialog(false, strings)));
    auto* newPassword = static_cast<WRITEPASSDialog*>(open(new WRITEPASSDialog(true, strings)));
    auto* relayClock = static_cast<RTCSetDialog*>(open(new RTCSetDialog(clock, true, localClock, strings, sink)));
    auto* screens = static_cast<DisplayText*>(open(new DisplayText(t, strings, sink)));
    auto* scaling = static_cast<AngDispDialog*>(open(new AngDispDialog(t, strings)));
    auto* highSpeed = open(new SimHighInDialog(nullptr, t, strings));
    const auto coilDialog = [&](char kind) {
        const CoilEditContext context{t, &app->runTables(), strings, sink};
        return static_cast<CoilOutEdit*>(open(new CoilOutEdit(context, CoilTabIndex(t.ModelCode(), kind), 1, 1, false)));
    };
    CoilOutEdit* timer = coilDialog('T');
    CoilOutEdit* counter = coilDialog('C');
    findSymbol->radio(LadderFindDialog::BySymbolId)->click();      // its symbol field is enabled by symbol

    std::vector<Field> fields = {
        {"symbol row", symbols->rowEdit(0), 12},
        {"find: symbol", findSymbol->symbolEdit(), 12},
        {"find: operand", findOperand->operandEdit(), 2},
        {"replace: operand", replace->operandEdit(), 2},
        {"replace: replacement", replace->replacementEdit(), 2},
        {"print: first row", print->firstEdit(), 0},
        {"print: last row", print->lastEdit(), 0},
        {"station number", station->newNumber(), 0},
        {"password", password->password(), 0},
        {"current password", newPassword->current(), 0},
        {"new password", newPassword->fresh(), 0},
        {"text screen: fixed row", screens->fixedRowEdit(), 0},
        {"scaling: gain", scaling->gainEdit(), 0},
        {"scaling: offset", scaling->offsetEdit(), 0},
        {"timer value", qobject_cast<QLineEdit*>(timer->control(CoilCtl::Value1)), 0},
        {"counter value", qobject_cast<QLineEdit*>(counter->control(CoilCtl::Value1)), 0},
    };
    for (int i = 0; i < CommentLinesPerRow; ++i) fields.push_back({"comment line " + std::to_string(i + 1), comments->lineEdit(i), 51});
    for (ClockField f : {ClockField::Year, ClockField::Month, ClockField::Day, ClockField::Hour, ClockField::Minute})
        fields.push_back({"clock field " + std::to_string(static_cast<int>(f)), relayClock->field(f), 0});
    for (QLineEdit* e : highSpeed->findChildren<QLineEdit*>())
        if (!e->isReadOnly()) fields.push_back({"high-speed entry " + e->objectName().toStdString(), e, 0});

    struct Entry {
        const char* way;
        std::function<void(QLineEdit*, const QString& full, const QString& offered)> apply;
    };
    const std::vector<Entry> entries = {
        {"a key at the start", [](QLineEdit* e, const QString&, const QString& c) { typeAt(e, 0, c); }},
        {"a key in the middle", [](QLineEdit* e, const QString& f, const QString& c) { typeAt(e, static_cast<int>(f.size() / 2), c); }},
        {"a key at the end", [](QLineEdit* e, const QString& f, const QString& c) { typeAt(e, static_cast<int>(f.size()), c); }},
        {"a paste at the start", [](QLineEdit* e, const QString&, const QString& c) { pasteAt(e, 0, c + c); }},
        {"a paste at the end", [](QLineEdit* e, const QString& f, const QString& c) { pasteAt(e, static_cast<int>(f.size()), c + c); }},
        {"an input method's commit in the middle",
         [](QLineEdit* e, const QString& f, const QString& c) { commitAt(e, static_cast<int>(f.size() / 2), c + c); }},
    };

    const auto check = [&entries](const Field& field) {
        SCOPED_TRACE(field.name);
        ASSERT_NE(field.edit, nullptr);
        ASSERT_TRUE(field.edit->isEnabled());
        field.edit->setFocus();
        const QString full = fillUp(field.edit);
        ASSERT_FALSE(full.isEmpty());
        if (field.storedBytes > 0) {
            EXPECT_EQ(bytes(full), field.storedBytes) << full.toStdString();
        }
        for (const QString& offered : {QStringLiteral("王"), QStringLiteral("9")}) {
            for (const Entry& entry : entries) {
                SCOPED_TRACE(std::string(entry.way) + " of " + offered.toStdString());
                field.edit->setText(full);
                entry.apply(field.edit, full, offered);
                EXPECT_EQ(field.edit->text(), full);
            }
            // Over a selection the offered text may take the selected character's place,
            // as far as the room that frees goes; what is not selected stays.
            for (const QString& text : {offered, offered + offered}) {
                field.edit->setText(full);
                field.edit->setSelection(0, 1);
                QGuiApplication::clipboard()->setText(text);
                QTest::keyClick(field.edit, Qt::Key_V, Qt::ControlModifier);
                const QString now = field.edit->text();
                const QString put = now.left(std::max<qsizetype>(0, now.size() - (full.size() - 1)));
                EXPECT_TRUE(now == full || (now.endsWith(full.mid(1)) && !put.isEmpty() && text.startsWith(put)))
                    << "over a selection: " << now.toStdString();
                if (field.storedBytes > 0) {
                    EXPECT_LE(bytes(now), field.storedBytes) << now.toStdString();
                }
            }
        }

        // An empty field takes the start of a long paste or commit, as far as it fits.
        const QString fill = full.left(1).at(0).isDigit() ? QStringLiteral("12345678901234567890")
                                                         : QStringLiteral("泵站改造工程二期扩建水厂阀门管道泵房");
        for (bool paste : {true, false}) {
            field.edit->clear();
            if (paste) pasteAt(field.edit, 0, fill + fill);
            else commitAt(field.edit, 0, fill + fill);
            // A value field puts in the point of its picture.
            const QString taken = field.edit->text();
            EXPECT_TRUE((fill + fill).startsWith(QString(taken).remove(QLatin1Char('.')))) << taken.toStdString();
            if (field.storedBytes > 0) {
                EXPECT_LE(bytes(taken), field.storedBytes) << taken.toStdString();
                EXPECT_GT(bytes(taken), field.storedBytes - 3) << taken.toStdString();
            }
        }
        // A text kept as bytes is one line: a paste stops at its line break.
        if (field.storedBytes > 0) {
            field.edit->clear();
            pasteAt(field.edit, 0, QStringLiteral("I1\nQ2"));
            EXPECT_EQ(field.edit->text(), QStringLiteral("I1"));
        }
    };
    for (const Field& field : fields) check(field);

    // The print titles, in the dialog of the print-title command.
    client().setPrintDialogHook([&check](QDialog& d) {
        for (int i = 0; i < PrintTitleCount; ++i) {
            const QString name = QStringLiteral("Edit%1").arg(FilePrintTitleDialog::EditIds[static_cast<std::size_t>(i)]);
            check({"print title " + std::to_string(i + 1), d.findChild<QLineEdit*>(name), PrintTitleCapacity[i] - 1});
        }
        d.findChild<QPushButton*>(QStringLiteral("Button2"))->click();
    });
    client().runCommand(cmd::PrintTitle);
}

// "王" typed in front of a full 泵站改造 leaves the symbol as it was, and so it does in
// front of a full comment line, through the commands that open their dialogs.
TEST_F(TextFieldLimitsTest, TypingInFrontOfAFullSymbolOrCommentLineStoresWhatItHeld)
{
    ProgramTables& t = tables();
    const QString line = QString(17, QChar(u'泵'));    // 51 bytes
    onModal<SymbolList>([](SymbolList& d) {
        QLineEdit* row = d.rowEdit(0);
        row->setFocus();
        typeAt(row, 0, QStringLiteral("泵站改造"));
        typeAt(row, 0, QStringLiteral("王"));
        EXPECT_EQ(row->text(), QStringLiteral("泵站改造"));
        d.CmOk();
    });
    client().runCommand(cmd::SymbolList);
    EXPECT_EQ(t.symbol(SymbolKind::I, 1).view(), QStringLiteral("泵站改造").toStdString());

    onModal<CommentDialog>([&line](CommentDialog& d) {
        QLineEdit* first = d.lineEdit(0);
        typeAt(first, 0, line);
        typeAt(first, 0, QStringLiteral("王"));
        commitAt(first, 5, QStringLiteral("王五"));
        EXPECT_EQ(first->text(), line);
        d.CmOk();
    });
    QTest::keyClick(keyTarget(), Qt::Key_N);
    EXPECT_EQ(t.CommentTexts[0][0].view(), line.toStdString());
}

// Text that comes in decomposed (a letter and then its combining accent, as some input
// methods and other programs give it) goes into a symbol, a comment line and a print title
// composed, typed one character after the other, pasted or committed: "é" counts the two
// bytes of its composed form, so a symbol of 12 bytes holds six of them. The program keeps
// the composed text, which the view and the printout show, and the file keeps it as well.
TEST_F(TextFieldLimitsTest, DecomposedTextGoesInComposed)
{
    const QString decomposed = QStringLiteral("e\u0301");
    const QString composed = QStringLiteral("é");
    const auto ways = [&](QLineEdit* edit, int times) {
        for (int way = 0; way < 3; ++way) {
            SCOPED_TRACE("way " + std::to_string(way));
            edit->clear();
            if (way == 0) typeAt(edit, 0, decomposed.repeated(times));
            if (way == 1) pasteAt(edit, 0, decomposed.repeated(times));
            if (way == 2) commitAt(edit, 0, decomposed.repeated(times));
            EXPECT_EQ(edit->text(), composed.repeated(times));
        }
    };
    onModal<SymbolList>([&](SymbolList& d) {
        d.rowEdit(0)->setFocus();
        ways(d.rowEdit(0), 6);
        d.CmOk();
    });
    client().runCommand(cmd::SymbolList);
    EXPECT_EQ(tables().symbol(SymbolKind::I, 1).view(), composed.repeated(6).toStdString());

    onModal<CommentDialog>([&](CommentDialog& d) {
        ways(d.lineEdit(0), 25);
        d.CmOk();
    });
    QTest::keyClick(keyTarget(), Qt::Key_N);
    EXPECT_EQ(tables().CommentTexts[0][0].view(), composed.repeated(25).toStdString());

    client().setPrintDialogHook([&](QDialog& d) {
        auto* drawnBy = d.findChild<QLineEdit*>(QStringLiteral("Edit105"));   // "Drawn by", 10 bytes
        ways(drawnBy, 5);
        d.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    });
    client().runCommand(cmd::PrintTitle);
    EXPECT_EQ(tables().PrintTitleFields[4].view(), composed.repeated(5).toStdString());

    const QString file = home.filePath(QStringLiteral("composed.lqd"));
    ASSERT_TRUE(SaveProgramFile(file.toStdString(), tables()));
    auto back = std::make_unique<ProgramTables>();
    ASSERT_TRUE(LoadProgramFile(file.toStdString(), *back));
    EXPECT_EQ(back->symbol(SymbolKind::I, 1).view(), composed.repeated(6).toStdString());
    EXPECT_EQ(back->CommentTexts[0][0].view(), composed.repeated(25).toStdString());
    EXPECT_EQ(back->PrintTitleFields[4].view(), composed.repeated(5).toStdString());
}

// An older file keeps texts as one byte per character. OK in the symbol table, a comment
// row's dialog and the print titles, with those texts untouched, keeps their bytes: the
// title "René Gräf" of "Drawn by" (9 bytes there, 11 in UTF-8, the field holds 10) is
// taken, and the program is saved byte for byte as it was read.
TEST_F(TextFieldLimitsTest, OkKeepsTheBytesOfAnOlderFilesUntouchedTexts)
{
    auto older = std::make_unique<ProgramTables>(tables());
    older->setPrintTitle(4, "Ren\xe9 Gr\xe4" "f");
    older->symbol(SymbolKind::I, 1) = "S\xfc" "dpumpe \xd6l";              // 11 bytes, 13 in UTF-8
    older->CommentRowFlags[0] = 1;
    older->setting(Setting::CommentRowCount) = 1;
    older->CommentTexts[0][0] = std::string(40, 'x') + "\xc4\xd6\xdc\xe4\xf6\xfc\xdf\xe9\xe8\xe0\xe7";  // 51 bytes, 62 in UTF-8
    const QString file = home.filePath(QStringLiteral("older.lqd"));
    ASSERT_TRUE(SaveProgramFile(file.toStdString(), *older));
    QFile read(file);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    const QByteArray original = read.readAll();
    read.close();
    dialogs.openChoices.push_back(FileChoice::ok(file.toStdString()));
    client().runCommand(cmd::FileOpen);
    ASSERT_EQ(tables().PrintTitleFields[4].view(), "Ren\xe9 Gr\xe4" "f");

    QString shownTitle;
    int titleResult = 0;
    client().setPrintDialogHook([&](QDialog& d) {
        shownTitle = d.findChild<QLineEdit*>(QStringLiteral("Edit105"))->text();
        d.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        titleResult = d.result();
        if (titleResult != 1) d.findChild<QPushButton*>(QStringLiteral("Button2"))->click();
    });
    client().runCommand(cmd::PrintTitle);
    EXPECT_EQ(shownTitle, QStringLiteral("René Gräf"));
    EXPECT_EQ(titleResult, 1);
    EXPECT_TRUE(messages.shown.empty());

    QString shownSymbol;
    onModal<SymbolList>([&shownSymbol](SymbolList& d) {
        shownSymbol = d.rowEdit(0)->text();
        d.CmOk();
    });
    client().runCommand(cmd::SymbolList);
    EXPECT_EQ(shownSymbol, QStringLiteral("Südpumpe Öl"));

    QString shownLine;
    onModal<CommentDialog>([&shownLine](CommentDialog& d) {
        shownLine = d.lineEdit(0)->text();
        d.CmOk();
    });
    QTest::keyClick(keyTarget(), Qt::Key_Space);   // the cursor is on the comment row
    EXPECT_EQ(shownLine, QString(40, QLatin1Char('x')) + QStringLiteral("ÄÖÜäöüßéèàç"));

    ASSERT_TRUE(tables().Mode.Modified);
    client().runCommand(cmd::FileSave);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    EXPECT_EQ(read.readAll(), original);
}

namespace {

// A field's own undo around a paste that the field cuts to fit: the cut paste is one
// step, and the steps before it (typed text, a backspace) still undo after it, and redo.
// `room` is the bytes the field holds.
void CheckUndoAroundACutPaste(QLineEdit* edit, int room)
{
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    const QString chinese = QStringLiteral("泵站改造工程二期扩建水厂阀门管道泵房");
    // Pastes longer than the room left by "AB", by one byte and by far; and one that fits.
    struct Paste {
        const char* what;
        QString text;
        bool cut;
    };
    const QString digits = QString(room, QLatin1Char('7'));
    const std::vector<Paste> pastes = {
        {"one byte too many", digits.left(room - 1), true},
        {"far too long, Chinese", chinese + chinese + chinese, true},
        {"far too long, digits", digits + digits, true},
        {"one that fits", digits.left(room - 2), false},
    };
    for (const Paste& p : pastes) {
        SCOPED_TRACE(p.what);
        edit->clear();
        edit->setText(QString());
        typeAt(edit, 0, QStringLiteral("ABC"));
        QTest::keyClick(edit, Qt::Key_Backspace);
        ASSERT_EQ(edit->text(), QStringLiteral("AB"));
        pasteAt(edit, 2, p.text);
        const QString pasted = edit->text();
        EXPECT_LE(bytes(pasted), room);
        EXPECT_TRUE(pasted.startsWith(QStringLiteral("AB")) && p.text.startsWith(pasted.mid(2))) << pasted.toStdString();
        EXPECT_EQ(pasted.size() < 2 + p.text.size(), p.cut) << pasted.toStdString();
        EXPECT_GT(pasted.size(), 2);
        EXPECT_EQ(edit->cursorPosition(), pasted.size());

        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), QStringLiteral("AB")) << "undo after the paste";
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), QStringLiteral("ABC")) << "the backspace before it";
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), QString()) << "the typing before that";
        QTest::keyClick(edit, Qt::Key_Y, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Y, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), pasted) << "redo";

        // What is typed after the cut paste is a step of its own.
        if (bytes(pasted) < room) {
            typeAt(edit, 0, QStringLiteral("x"));
            QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(edit->text(), pasted) << "undo of a key after the paste";
        }
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), QStringLiteral("AB")) << "undo of the paste, after a key";
    }
}

} // namespace

// Every field kept in so many bytes, in the dialogs that hold them: a paste cut to fit
// is undone by Ctrl+Z like any paste, and the field's earlier steps stay.
TEST_F(TextFieldLimitsTest, APasteCutToFitIsOneUndoStepAndTheEarlierStepsStay)
{
    bool symbolsSeen = false;
    onModal<SymbolList>([&symbolsSeen](SymbolList& d) {
        CheckUndoAroundACutPaste(d.rowEdit(0), 12);
        CheckUndoAroundACutPaste(d.rowEdit(5), 12);
        symbolsSeen = true;
        d.CmOk();
    });
    client().runCommand(cmd::SymbolList);
    EXPECT_TRUE(symbolsSeen);

    bool commentSeen = false;
    onModal<CommentDialog>([&commentSeen](CommentDialog& d) {
        for (int i = 0; i < CommentLinesPerRow; ++i) CheckUndoAroundACutPaste(d.lineEdit(i), 51);
        commentSeen = true;
        d.CmOk();
    });
    QTest::keyClick(keyTarget(), Qt::Key_N);
    EXPECT_TRUE(commentSeen);

    FindBuffer buffer;
    LadderFindDialog find(buffer, tables().Mode, [](EditorCode) {}, app->strings(), nullptr);
    find.show();
    find.radio(LadderFindDialog::BySymbolId)->click();
    CheckUndoAroundACutPaste(find.symbolEdit(), 12);

    bool titlesSeen = false;
    client().setPrintDialogHook([&titlesSeen](QDialog& d) {
        for (int i = 0; i < PrintTitleCount; ++i) {
            const QString name = QStringLiteral("Edit%1").arg(FilePrintTitleDialog::EditIds[static_cast<std::size_t>(i)]);
            SCOPED_TRACE(name.toStdString());
            CheckUndoAroundACutPaste(d.findChild<QLineEdit*>(name), PrintTitleCapacity[i] - 1);
        }
        titlesSeen = true;
        d.findChild<QPushButton*>(QStringLiteral("Button2"))->click();
    });
    client().runCommand(cmd::PrintTitle);
    EXPECT_TRUE(titlesSeen);
}

// The print dialog's rows take digits only: the locale's group separator is refused as it
// is typed, so leaving the field changes nothing, and Ctrl+Z takes back what was typed.
TEST_F(TextFieldLimitsTest, ANumberFieldLeftKeepsItsTextAndItsUndo)
{
    SimClock clock;
    lcd::LcdGlyphPictures pictures;
    FilePrintDialog print(tables(), clock, app->strings(), pictures, [](QPrinter&, QWidget*) { return false; });
    print.show();
    QApplication::setActiveWindow(&print);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&print));
    auto* first = print.findChild<QLineEdit*>(QStringLiteral("Edit108"));
    auto* last = print.findChild<QLineEdit*>(QStringLiteral("Edit109"));
    ASSERT_TRUE(first && last);
    const QString shown = first->text();
    first->setFocus();
    first->selectAll();
    for (const QString& c : {QStringLiteral("1"), QLocale().groupSeparator(), QStringLiteral(","), QStringLiteral("2")})
        key(first, c);
    EXPECT_EQ(first->text(), "12");
    last->setFocus();                                      // the field is left
    first->setFocus();
    EXPECT_EQ(first->text(), "12");
    QTest::keyClick(first, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(first->text(), shown);
}
