// The ladder view in the running main window: keys sent to the focused widget, clicks
// and pointer moves on the editor window, the scroll bar, the row popup, the find and
// replace dialogs and the symbol table, on the offscreen platform.
#include "ladder/app/ClientArea.h"
#include "ladder/app/ClientTimers.h"
#include "ladder/app/CommandIds.h"
#include "ladder/app/EditorWindow.h"
#include "ladder/app/tests/ShellFixture.h"
#include "ladder/editor/CommentDialog.h"
#include "ladder/editor/EditorGeometry.h"
#include "ladder/editor/EditorTexts.h"
#include "ladder/editor/SymbolList.h"
#include "ladder/params/CoilOutEdit.h"
#include "ladder/params/ContactEdit.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace selvan;
using namespace selvan::test;

namespace {

class EditorWindowTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        start();
        client().runCommand(cmd::FileNew);
        ASSERT_NE(client().editor(), nullptr);
        QApplication::processEvents();
    }

    EditorWindow& editor() { return *client().editor(); }
    EditorState& state() { return app->editorState(); }
    QWidget* keyTarget()
    {
        QWidget* w = QApplication::focusWidget();
        return w ? w : frame;
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(keyTarget(), key, modifiers);
    }
    void ctrl(Qt::Key key)
    {
        QWidget* target = keyTarget();
        QTest::keyPress(target, Qt::Key_Control);
        QTest::keyClick(target, key, Qt::ControlModifier);
        QTest::keyRelease(target, Qt::Key_Control);
    }
    // The centre of a cell of the page in the editor window's coordinates.
    QPoint cell(int column, int row) const
    {
        const int origin = LadderOriginXFor(StoredScreenMetrics(app->tables()));
        return {origin + 40 + column * 60 + 30, 35 + row * 60 + 30};
    }
    void tool(int n) { client().runCommand(cmd::ToolFirst + n - 1); }
    void click(int column, int row)
    {
        QTest::mouseMove(&editor(), cell(column, row));
        QTest::mouseClick(&editor(), Qt::LeftButton, Qt::NoModifier, cell(column, row));
    }
    std::string cells(int line) const
    {
        std::string s;
        for (int c : {0, 1, 3, 4, 6, 7, 9, 10, 11}) {
            const std::uint8_t b = app->tables().LadderGrid[static_cast<std::size_t>(line * LadderLineBytes + c)];
            s += c == CoilColumn && b == CoilPlain ? '=' : static_cast<char>(b);
        }
        return s;
    }
    // Types into a field of a dialog, over what it holds, as after a click into it.
    static void type(QWidget* field, const QString& keys)
    {
        ASSERT_NE(field, nullptr);
        QLineEdit* edit = qobject_cast<QLineEdit*>(field);
        if (auto* combo = qobject_cast<QComboBox*>(field)) edit = combo->lineEdit();
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, keys);
    }
    static void pressOk(QDialog& d)
    {
        auto* box = d.findChild<QDialogButtonBox*>();
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }
    // Saves the program under `name` with File > Save As, starts a new one, opens the file
    // again with File > Open and compares what was saved with what was read.
    void saveNewAndOpen(const QString& name)
    {
        ProgramTables& t = app->tables();
        const auto made = std::make_unique<ProgramTables>(t);
        const std::string file = (home.path() + QLatin1Char('/') + name).toStdString();
        dialogs.saveChoices.push_back(FileChoice::ok(file));
        client().runCommand(cmd::FileSaveAs);
        ASSERT_FALSE(t.Mode.Modified);
        client().runCommand(cmd::FileNew);
        ASSERT_EQ(t.CommentRowCount(), 0);
        ASSERT_EQ(cells(0), "         ");
        dialogs.openChoices.push_back(FileChoice::ok(file));
        client().runCommand(cmd::FileOpen);
        EXPECT_EQ(t.LadderGrid, made->LadderGrid);
        EXPECT_EQ(t.LinkPlane, made->LinkPlane);
        EXPECT_EQ(t.CommentRowFlags, made->CommentRowFlags);
        EXPECT_EQ(t.CommentTexts, made->CommentTexts);
        EXPECT_EQ(t.CommentRowCount(), made->CommentRowCount());
        EXPECT_EQ(t.BlockParamTable, made->BlockParamTable);
    }
    std::uint8_t link(int line, int junction) const
    {
        return app->tables().LinkPlane[static_cast<std::size_t>(line * LadderLineBytes + JunctionColumn[junction])];
    }
};

} // namespace

TEST_F(EditorWindowTest, KeysEditTheLadderThroughTheFocusedWidget)
{
    press(Qt::Key_A);                                   // the connecting line, on to contact 2
    EXPECT_EQ(cells(0).substr(0, 2), "--");
    EXPECT_EQ(state().CursorColumn, 2);
    ctrl(Qt::Key_C);                                    // no row selection: no C contact
    ctrl(Qt::Key_X);
    ctrl(Qt::Key_D);
    EXPECT_EQ(cells(0), "--       ");
    press(Qt::Key_Down);
    press(Qt::Key_Left);                                // the link position right of contact 1
    press(Qt::Key_L);
    EXPECT_EQ(link(1, 0), LinkStored);
    EXPECT_TRUE(app->tables().Mode.Modified);
    press(Qt::Key_End);
    EXPECT_EQ(state().CursorColumn, 6);
    app->tables().Mode.RunState = true;                 // while running: no editing key acts
    press(Qt::Key_Home);
    press(Qt::Key_A);
    EXPECT_EQ(cells(1), "         ");
    app->tables().Mode.RunState = false;
}

TEST_F(EditorWindowTest, NKeyOpensTheCommentDialogAndOkStoresTheRow)
{
    onModal<CommentDialog>([](CommentDialog& d) {
        d.lineEdit(0)->setText(QString(51, QLatin1Char('x')));
        QTest::keyClicks(d.lineEdit(1), QStringLiteral("second line"));
        d.CmOk();
    });
    press(Qt::Key_N);
    ProgramTables& t = app->tables();
    EXPECT_EQ(t.CommentRowCount(), 1);
    EXPECT_EQ(t.CommentTexts[0][0].size(), 51u);         // exactly 51 characters fit
    EXPECT_EQ(t.CommentTexts[0][1], "second line");
    EXPECT_EQ(editor().viewInput().scrollBar()->maximum(), 200);
    EXPECT_EQ(state().CursorRow, 1);

    onModal<CommentDialog>([](CommentDialog& d) { d.reject(); });   // Cancel: the new row goes again
    press(Qt::Key_N);
    EXPECT_EQ(t.CommentRowCount(), 1);
}

TEST_F(EditorWindowTest, PaletteToolsClicksAndPointerShapes)
{
    tool(10);                                           // the connecting line
    QTest::mouseMove(&editor(), cell(2, 1));
    EXPECT_EQ(editor().viewInput().pointerShape(), Pointer::LineOk);
    EXPECT_EQ(editor().cursor().shape(), Qt::BitmapCursor);
    QTest::mouseMove(&editor(), cell(1, 1));
    EXPECT_EQ(editor().viewInput().pointerShape(), Pointer::LineRefused);
    click(2, 1);
    EXPECT_EQ(cells(1).substr(2, 2), "--");
    EXPECT_EQ(state().CursorColumn, 2);
    EXPECT_EQ(state().CursorRow, 1);

    tool(11);                                           // the vertical link
    click(3, 2);
    EXPECT_EQ(link(2, 1), LinkStored);
    tool(12);                                           // the eraser takes it away again
    click(3, 2);
    EXPECT_EQ(link(2, 1), 0);

    QTest::mouseClick(&editor(), Qt::RightButton, Qt::NoModifier, cell(3, 2));   // drops the tool
    EXPECT_EQ(state().CurrentTool, 0);
    EXPECT_EQ(editor().viewInput().pointerShape(), Pointer::Hand);
    EXPECT_FALSE(editor().viewInput().rowPopup()->isVisible());
}

TEST_F(EditorWindowTest, RightClickOpensTheRowPopupWhoseCommandsMarkAndCopyRows)
{
    ProgramTables& t = app->tables();
    press(Qt::Key_A);                                   // line 0: "--"
    QTest::mouseMove(&editor(), cell(0, 0));
    QTest::mouseClick(&editor(), Qt::RightButton, Qt::NoModifier, cell(0, 0));
    LadderViewInput& in = editor().viewInput();
    EXPECT_TRUE(in.rowPopup()->isVisible());
    EXPECT_TRUE(in.popupAction(LadderViewInput::MarkFirstRowId)->isEnabled());
    EXPECT_FALSE(in.popupAction(LadderViewInput::CopyRowsId)->isEnabled());
    EXPECT_FALSE(in.popupAction(LadderViewInput::PasteRowsId)->isEnabled());
    in.popupAction(LadderViewInput::MarkFirstRowId)->trigger();
    in.rowPopup()->hide();
    EXPECT_EQ(state().SelectionFirstRow, 1);
    EXPECT_EQ(state().SelectionLastRow, 1);

    QTest::mouseMove(&editor(), cell(0, 0));
    QTest::mouseClick(&editor(), Qt::RightButton, Qt::NoModifier, cell(0, 0));
    ASSERT_TRUE(in.popupAction(LadderViewInput::CopyRowsId)->isEnabled());
    in.popupAction(LadderViewInput::CopyRowsId)->trigger();
    in.rowPopup()->hide();
    EXPECT_TRUE(state().RowClip.RowClipboardFull);

    press(Qt::Key_Down);
    press(Qt::Key_Down);
    ctrl(Qt::Key_V);
    EXPECT_EQ(cells(2).substr(0, 2), "--");
    EXPECT_TRUE(t.Mode.Modified);
}

TEST_F(EditorWindowTest, DoubleClickOnACommentRowOpensItsDialog)
{
    onModal<CommentDialog>([](CommentDialog& d) {
        d.lineEdit(0)->setText(QStringLiteral("Tank"));
        d.CmOk();
    });
    press(Qt::Key_N);
    press(Qt::Key_Up);
    app->tables().Mode.Modified = false;
    onModal<CommentDialog>([](CommentDialog& d) {
        EXPECT_EQ(d.lineEdit(0)->text(), QStringLiteral("Tank"));
        d.lineEdit(0)->setText(QStringLiteral("Tank 2"));
        d.CmOk();
    });
    QTest::mouseMove(&editor(), cell(3, 0));
    QTest::mouseDClick(&editor(), Qt::LeftButton, Qt::NoModifier, cell(3, 0));
    EXPECT_EQ(app->tables().CommentTexts[0][0], "Tank 2");
    EXPECT_TRUE(app->tables().Mode.Modified);
    EXPECT_EQ(state().CursorRow, 1);
    EXPECT_EQ(state().CursorColumn, 0);
}

TEST_F(EditorWindowTest, ScrollBarMovesThePageUnderTheCursor)
{
    QScrollBar* bar = editor().viewInput().scrollBar();
    ASSERT_TRUE(bar->isVisible());                      // a new program in the ladder view
    EXPECT_EQ(bar->maximum(), LadderLineCount - 1);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(bar->value(), 2);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(state().CursorRow, 3);
    EXPECT_EQ(bar->value(), 3);
    bar->setSliderPosition(50);                         // dragging the thumb
    bar->triggerAction(QAbstractSlider::SliderMove);
    EXPECT_EQ(state().CursorRow, 3);
    EXPECT_EQ(state().ScrollOffset / app->tables().RowsPerPage() + state().CursorRow, 50);
    EXPECT_EQ(bar->value(), 50);
}

TEST_F(EditorWindowTest, FindDialogWalksTheHitsAndCloses)
{
    ProgramTables& t = app->tables();
    for (int line : {1, 4}) {
        t.LadderGrid[static_cast<std::size_t>(line * LadderLineBytes + 3)] = 'M';
        t.LadderGrid[static_cast<std::size_t>(line * LadderLineBytes + 4)] = '3';
    }
    client().runCommand(cmd::Find);
    ASSERT_TRUE(t.Mode.FindOpen);
    LadderFindDialog* find = editor().findReplace().findDialog();
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->operandEdit()->text(), QStringLiteral("I1"));
    EXPECT_FALSE(find->symbolEdit()->isEnabled());
    find->operandEdit()->setText(QStringLiteral("M3"));
    QTest::mouseClick(find->button(LadderFindDialog::FindNextId), Qt::LeftButton);
    EXPECT_EQ(state().CursorRow, 1);
    EXPECT_EQ(state().CursorColumn, 2);
    QTest::mouseClick(find->button(LadderFindDialog::FindNextId), Qt::LeftButton);
    EXPECT_EQ(state().CursorRow, 4);
    QTest::mouseClick(find->button(LadderFindDialog::FindNextId), Qt::LeftButton);
    ASSERT_EQ(messages.shown.size(), 1u);               // no third hit, no wrap-round
    EXPECT_EQ(messages.shown[0].textId, EditorText::OperandNotFound);
    EXPECT_EQ(state().CursorRow, 4);

    QTest::mouseClick(find->button(LadderFindDialog::CloseId), Qt::LeftButton);
    EXPECT_FALSE(t.Mode.FindOpen);
    client().runCommand(cmd::Find);                     // opens again
    EXPECT_TRUE(t.Mode.FindOpen);
    client().sendEditor(EditorCode::ecCloseFind);
    EXPECT_FALSE(t.Mode.FindOpen);
}

TEST_F(EditorWindowTest, ReplaceDialogChecksItsFieldsThenReplacesAll)
{
    ProgramTables& t = app->tables();
    t.LadderGrid[3] = 'I';
    t.LadderGrid[4] = '1';
    t.LadderGrid[LadderLineBytes + 0] = 'I';
    t.LadderGrid[LadderLineBytes + 1] = '1';
    client().runCommand(cmd::Replace);
    LadderReplaceDialog* replace = editor().findReplace().replaceDialog();
    ASSERT_NE(replace, nullptr);
    replace->replacementEdit()->setText(QStringLiteral("Z1"));
    QTest::mouseClick(replace->button(LadderReplaceDialog::ReplaceId), Qt::LeftButton);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, EditorText::FieldNotAnOperand);
    EXPECT_EQ(messages.shown[0].captionId, EditorText::ReplacementFieldCaption);
    EXPECT_EQ(replace->replacementEdit()->selectedText(), QStringLiteral("Z1"));
    EXPECT_EQ(cells(0).substr(2, 2), "I1");

    replace->replacementEdit()->setText(QStringLiteral("m"));
    QTest::mouseClick(replace->button(LadderReplaceDialog::ReplaceId), Qt::LeftButton);
    EXPECT_EQ(messages.shown.back().textId, EditorText::FieldBadNumber);
    EXPECT_EQ(replace->replacementEdit()->cursorPosition(), 1);   // where the number goes

    messages.shown.clear();
    replace->replacementEdit()->setText(QStringLiteral("M9"));
    replace->radio(LadderReplaceDialog::WholeProgramId)->click();
    QTest::mouseClick(replace->button(LadderReplaceDialog::ReplaceAllId), Qt::LeftButton);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, EditorText::ReplaceAllQuestion);
    EXPECT_EQ(cells(0).substr(2, 2), "M9");
    EXPECT_EQ(cells(1).substr(0, 2), "M9");
    EXPECT_FALSE(t.Mode.ReplaceOpen);                   // replace all closes the dialog
}

TEST_F(EditorWindowTest, SymbolTableByModelAndItsCloseQuestion)
{
    ProgramTables& t = app->tables();
    t.setting(Setting::ModelCode) = 10;
    t.symbol(SymbolKind::I, 1) = "Start";
    SymbolList list(t, messages, app->strings());
    auto kind = [&](char letter) { return list.kindRadio(static_cast<int>(std::string_view("IQMTCRGHXYPL").find(letter))); };
    EXPECT_FALSE(kind('G')->isEnabled());
    EXPECT_FALSE(kind('H')->isEnabled());
    EXPECT_FALSE(kind('P')->isEnabled());
    EXPECT_TRUE(kind('R')->isEnabled());
    EXPECT_EQ(list.rowLabel(11)->text(), QStringLiteral("IC"));
    EXPECT_EQ(list.rowEdit(0)->text(), QStringLiteral("Start"));
    EXPECT_FALSE(list.rowEdit(12)->isEnabled());

    list.rowEdit(1)->setText(QStringLiteral("Stop"));
    list.CmKind(10);                                    // P: one row
    EXPECT_EQ(list.rowLabel(0)->text(), QStringLiteral("P1"));
    EXPECT_TRUE(list.rowLabel(1)->text().isEmpty());
    EXPECT_FALSE(list.rowEdit(1)->isEnabled());
    list.CmKind(0);
    EXPECT_EQ(list.rowEdit(1)->text(), QStringLiteral("Stop"));   // kept while switching
    EXPECT_TRUE(t.symbol(SymbolKind::I, 2).empty());              // not yet written

    messages.answers = {platform::MessageAnswer::Cancel};
    list.show();
    list.close();                                       // the close box asks; Cancel keeps the dialog
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, 1043);
    EXPECT_EQ(messages.shown[0].defaultAnswer, platform::MessageAnswer::No);
    EXPECT_TRUE(list.isVisible());
    messages.answers = {platform::MessageAnswer::Yes};
    list.close();
    EXPECT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(list.result(), QDialog::Accepted);
    EXPECT_EQ(t.symbol(SymbolKind::I, 2), "Stop");
}

TEST_F(EditorWindowTest, SymbolTableCancelNeverAsksAndTheModeAloneCountsAsAChange)
{
    ProgramTables& t = app->tables();
    t.setting(Setting::SymbolDisplayMode) = 7;          // out of range: back to 0 on opening
    {
        SymbolList list(t, messages, app->strings());
        EXPECT_EQ(t.setting(Setting::SymbolDisplayMode), 0);
        EXPECT_TRUE(list.modeRadio(0)->isChecked());
        list.rowEdit(0)->setText(QStringLiteral("changed"));
        list.show();
        list.reject();                                  // the Cancel button and Esc
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_TRUE(t.symbol(SymbolKind::I, 1).empty());
    }
    SymbolList list(t, messages, app->strings());
    list.modeRadio(2)->click();
    list.show();
    messages.answers = {platform::MessageAnswer::No};
    list.close();
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(list.result(), QDialog::Rejected);
    EXPECT_EQ(t.setting(Setting::SymbolDisplayMode), 0);

    t.Mode.Modified = false;
    onModal<SymbolList>([](SymbolList& d) { d.CmOk(); });   // OK through the command marks the program modified
    client().runCommand(cmd::SymbolList);
    EXPECT_TRUE(t.Mode.Modified);
}

TEST_F(EditorWindowTest, ASymbolShowsWhileTypedOnlyWhatItsFieldHolds)
{
    // A symbol holds 12 bytes: six Chinese characters take 18, so the row keeps the four that
    // fit and what the row shows is what OK stores.
    ProgramTables& t = app->tables();
    SymbolList list(t, messages, app->strings());
    list.show();
    list.rowEdit(0)->setFocus();
    for (const QChar c : QStringLiteral("泵站改造工程")) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(list.rowEdit(0), &key);
    }
    EXPECT_EQ(list.rowEdit(0)->text(), QStringLiteral("泵站改造"));
    list.CmOk();
    EXPECT_EQ(QString::fromStdString(t.symbol(SymbolKind::I, 1).str()), list.rowEdit(0)->text());
}

TEST_F(EditorWindowTest, AProgramMadeByKeysAndMouseIsSavedAndOpenedAgain)
{
    ProgramTables& t = app->tables();
    press(Qt::Key_A);                                   // line 0: three connecting lines
    press(Qt::Key_A);
    press(Qt::Key_A);
    press(Qt::Key_Down);
    press(Qt::Key_Home);
    press(Qt::Key_A);                                   // line 1: a line, linked up to line 0
    press(Qt::Key_Left);
    press(Qt::Key_L);
    tool(10);
    click(4, 2);                                        // line 2: a line in contact 3 by mouse
    tool(11);
    click(3, 2);                                        // ... with a link right of contact 2
    tool(14);                                           // a comment row above line 0
    onModal<CommentDialog>([](CommentDialog& d) {
        QTest::keyClicks(d.lineEdit(0), QStringLiteral("Conveyor"));
        QTest::keyClicks(d.lineEdit(3), QStringLiteral("last line"));
        d.CmOk();
    });
    click(0, 0);
    ASSERT_EQ(t.CommentRowCount(), 1);
    ASSERT_EQ(cells(0), "------   ");
    ASSERT_EQ(cells(2), "    --   ");
    saveNewAndOpen(QStringLiteral("conveyor.lqd"));
    EXPECT_EQ(editor().viewInput().scrollBar()->maximum(), 200);
}

TEST_F(EditorWindowTest, TwoRungsATimerAndACommentRowByKeysAndMouseSurviveSaveAndOpen)
{
    ProgramTables& t = app->tables();
    // Rung 1 by keys: contact I1 (the offered preset), two lines, coil Q1.
    onModal<ContactEdit>([](ContactEdit& d) { pressOk(d); });
    press(Qt::Key_I);
    press(Qt::Key_A);
    press(Qt::Key_A);
    onModal<CoilOutEdit>([](CoilOutEdit& d) { pressOk(d); });
    press(Qt::Key_Q);
    ASSERT_EQ(cells(0), "I1----=Q1");
    ASSERT_EQ(state().CursorRow, 1);                   // the coil editor stepped on to line 1

    // Rung 2 by mouse: contact I2, normally closed M3, a line, timer T1 with 5 s.
    tool(1);
    onModal<ContactEdit>([](ContactEdit& d) {
        type(d.control(ContactCtl::Number), QStringLiteral("2"));
        pressOk(d);
    });
    click(0, 1);
    tool(3);
    onModal<ContactEdit>([](ContactEdit& d) {
        type(d.control(ContactCtl::Number), QStringLiteral("3"));
        QTest::mouseClick(d.control(ContactCtl::NormallyClosed), Qt::LeftButton);
        pressOk(d);
    });
    click(2, 1);
    tool(10);
    click(4, 1);
    tool(4);
    const BlockRecord defaultTimer = t.block(BlockKind::T, 1);
    onModal<CoilOutEdit>([](CoilOutEdit& d) {
        type(d.control(CoilCtl::Value1), QStringLiteral("500"));
        pressOk(d);
    });
    click(6, 1);
    ASSERT_EQ(cells(1), "I2m3--=T1");
    const BlockRecord timerRecord = t.block(BlockKind::T, 1);
    EXPECT_NE(timerRecord, defaultTimer);              // the typed preset reached the record

    // A comment row above rung 1.
    QTest::mouseClick(&editor(), Qt::RightButton, Qt::NoModifier, cell(3, 1));   // drops the tool
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    onModal<CommentDialog>([](CommentDialog& d) {
        QTest::keyClicks(d.lineEdit(0), QStringLiteral("Pump with run-on timer"));
        pressOk(d);
    });
    press(Qt::Key_N);
    ASSERT_EQ(t.CommentRowCount(), 1);
    EXPECT_TRUE(messages.shown.empty());
    saveNewAndOpen(QStringLiteral("pump.lqd"));
    EXPECT_EQ(t.block(BlockKind::T, 1), timerRecord);
    EXPECT_EQ(t.CommentTexts[0][0], "Pump with run-on timer");
    EXPECT_EQ(cells(0), "I1----=Q1");
    EXPECT_EQ(cells(1), "I2m3--=T1");
}

TEST_F(EditorWindowTest, TheEmulatedPanelFollowsTheDeviceLink)
{
    ProgramTables& t = app->tables();
    PanelState& panel = app->panelState();
    DeviceLinkState& link = client().linkState();

    // The password dialog's clear-instead choice keeps the relay's initial mode and
    // clock when the editor sets up its program; File New forgets the choice.
    link.ClearInsteadChosen = true;
    t.DeviceInitialMode = 1;
    editor().hub().Send(EditorCode::ecNewProgram);
    EXPECT_EQ(t.DeviceInitialMode, 1);
    t.Mode.Modified = false;
    client().runCommand(cmd::FileNew);
    EXPECT_FALSE(link.ClearInsteadChosen);
    EXPECT_EQ(t.DeviceInitialMode, 0);

    // The RTC SET screen shows the firmware version the relay reported.
    t.Mode.LadderView = false;
    link.FirmwareVersion = {'2', '1'};
    panel.PanelMenuState = PanelStates::RtcSet;
    editor().hub().Send(EditorCode::ecRepaint);
    EXPECT_EQ(panel.LcdScreen[9], '2');
    EXPECT_EQ(panel.LcdScreen[11], '1');

    // OK on the run prompt shows the relay's mode in the status bar.
    frame->statusPanes().setText(StatusPanes::Mode, QStringLiteral("-"));
    t.Mode.DeviceRunning = true;
    panel.PanelMenuState = PanelStates::RunPrompt;
    panel.RunPromptOffersRun = false;
    panel.RunChoiceRow = 2;   // YES: stop it
    EXPECT_TRUE(editor().panelKeys().Press(static_cast<int>(PanelKeyCode::Ok)));
    EXPECT_FALSE(t.Mode.DeviceRunning);
    EXPECT_EQ(frame->statusPanes().text(StatusPanes::Mode), "Edit");
}

TEST_F(EditorWindowTest, OneEnterAcceptsTheOfferedNumberOfAnElementDialog)
{
    ProgramTables& t = app->tables();
    // Enter on the focused field; a dialog still open after it is closed by the test.
    const auto enter = [](QDialog& d) {
        // The dialog takes the focus once its window is active, which on a busy machine
        // comes a while after it is shown.
        EXPECT_TRUE(QTest::qWaitFor([&d] {
            QWidget* f = QApplication::focusWidget();
            return f != nullptr && d.isAncestorOf(f);
        }));
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &d, Qt::Key_Return);
        EXPECT_FALSE(d.isVisible()) << "one Enter accepts the offered number";
        if (d.isVisible()) d.reject();
    };
    onModal<ContactEdit>([&](ContactEdit& d) { enter(d); });
    press(Qt::Key_I);
    press(Qt::Key_A);
    press(Qt::Key_A);
    onModal<CoilOutEdit>([&](CoilOutEdit& d) { enter(d); });
    press(Qt::Key_Q);
    EXPECT_EQ(cells(0), "I1----=Q1");
    EXPECT_EQ(cells(1), "         ") << "no Enter reached the ladder";
    EXPECT_EQ(t.CommentRowCount(), 0);
}

namespace {

// Records the region of every paint event that reaches a widget.
class PaintRegions : public QObject {
public:
    explicit PaintRegions(QWidget& w) : w_(w) { w_.installEventFilter(this); }
    ~PaintRegions() override { w_.removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
    QRegion painted;

private:
    QWidget& w_;
};

} // namespace

// The editor's tick repaints only what it changed in the view: a tick that changes
// nothing the view shows paints nothing, idle or running, with the information balloon or
// without; a tick that switches a state repaints the rows and the status-list marks that
// show it, and a new value of a timer only the balloon that shows it.
TEST_F(EditorWindowTest, TheTickRepaintsOnlyWhatItChanges)
{
    ProgramTables& t = app->tables();
    ASSERT_TRUE(t.Mode.LadderView);
    ASSERT_GE(t.RowsPerPage(), 5);
    const auto put = [&](int line, int column, const char* bytes) {
        for (int i = 0; bytes[i] != '\0'; ++i)
            t.LadderGrid[static_cast<std::size_t>(ProgramTables::cellOffset(line, column + i))] =
                static_cast<std::uint8_t>(bytes[i]);
    };
    put(0, 0, "I1");
    put(0, CoilColumn, "\x07Q1");
    put(1, 0, "I2");
    put(1, CoilColumn, "\x07T1");
    client().sendEditor(EditorCode::ecRepaintAll);
    RunTimeTables& run = app->runTables();
    const int x0 = LadderOriginXFor(StoredScreenMetrics(t));
    const QPoint contactI1(x0 + 40 + 30, 65);
    const QPoint coilQ1(x0 + 40 + 6 * 60 + 30, 65);
    const QPoint fourthRow(x0 + 40 + 30, 65 + 3 * 60);
    const QPoint markI1(4 + 2 * 8 + 4, 87 + 8);   // under the digit 1 of the I row
    const QPoint balloon(x0 + 520, 65 + 60 + 20);
    struct Case {
        const char* what;
        bool balloon;
        bool running;
        std::function<void()> change;      // what happens before the tick
        std::vector<QPoint> painted;       // points the tick paints
        std::vector<QPoint> untouched;     // points it leaves
    };
    const auto i1 = [&](int on) { return [&run, on] { *run.state(StateRow::I, 1) = static_cast<std::uint8_t>(on); }; };
    const Case cases[] = {
        {"idle, balloon shown", true, false, [] {}, {}, {contactI1, balloon, markI1}},
        {"idle, no balloon", false, false, [] {}, {}, {contactI1, balloon, markI1}},
        {"running, nothing switched", true, true, [] {}, {}, {contactI1, balloon, markI1}},
        {"running, I1 switched on", false, true, i1(1), {contactI1, coilQ1, markI1}, {fourthRow, balloon}},
        {"running, I1 switched off", false, true, i1(0), {contactI1, coilQ1, markI1}, {fourthRow, balloon}},
        {"idle, a value of T1 read", true, false, [&run] { run.Blocks.TimerCurrent[1] += 25; }, {balloon},
         {contactI1, markI1, fourthRow}},
    };
    for (const Case& c : cases) {
        t.Mode.ViewOption402 = c.balloon;
        t.Mode.SimulationMode = t.Mode.RunState = c.running;
        app->editorState().CursorColumn = 6;   // on the coil of T1: its balloon
        app->editorState().CursorRow = 1;
        client().sendEditor(EditorCode::ecRepaint);
        client().EvTimer(TickTimerId);
        QApplication::processEvents();
        c.change();
        PaintRegions regions(editor());
        client().EvTimer(TickTimerId);
        QApplication::processEvents();
        const QRect r = regions.painted.boundingRect();
        for (const QPoint& p : c.painted)
            EXPECT_TRUE(regions.painted.contains(p)) << c.what << ": (" << p.x() << ", " << p.y() << ") not painted, "
                                                     << "painted " << r.x() << "," << r.y() << " " << r.width() << " x "
                                                     << r.height();
        for (const QPoint& p : c.untouched)
            EXPECT_FALSE(regions.painted.contains(p)) << c.what << ": (" << p.x() << ", " << p.y() << ") painted, "
                                                      << "painted " << r.x() << "," << r.y() << " " << r.width()
                                                      << " x " << r.height();
    }
    t.Mode.SimulationMode = t.Mode.RunState = false;
}
