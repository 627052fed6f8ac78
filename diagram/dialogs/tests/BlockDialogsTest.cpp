/*
 * Drives the block dialogs, the block list and the operand-name grid through their real widgets,
 * with key presses and mouse clicks. A test fills a data struct, opens a dialog on it, finds the
 * controls by their numeric object names and reads the struct again after OK. Refused input is
 * recognised by the message id recorded in the fixture, while the dialog stays open for another
 * try. Two tests replace the dialogs with a scripted runner to examine what OpenBlockDialog
 * records in the undo history, one of them during a simulation.
 */
#include "diagram/dialogs/BlockDialogs.h"
#include "diagram/dialogs/BlockListDialog.h"
#include "diagram/dialogs/CMaskEdit.h"
#include "diagram/dialogs/NameGridDialog.h"
#include "diagram/dialogs/tests/DialogFixture.h"
#include "diagram/dialogs/tests/ItemViewClicking.h"
#include "diagram/model/DiagramDocument.h"
#include "diagram/model/VfxFile.h"
#include "diagram/sim/tests/SimFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace dorvik;
using dorvik::testing::DiagramFixture;

namespace {

// Looks a control up by object name and type; an id that exists with another widget type also
// yields null. The expectation names the id in the test output but does not end the test.
template <class T = QWidget>
T* control(QWidget& dlg, const char* id)
{
    T* w = dlg.findChild<T*>(QString::fromLatin1(id));
    EXPECT_NE(w, nullptr) << id;
    return w;
}

// Replaces a field's text as typing would.
void typeInto(QWidget& dlg, const char* id, const QString& text)
{
    auto* e = control<QLineEdit>(dlg, id);
    // Real key events go through the field's mask, limits and undo stack as a user's typing does.
    // An empty text leaves the field cleared by the Backspace.
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, text);
}

// Presses OK; true when the dialog closed with OK.
bool pressOk(QDialog& dlg)
{
    // A dialog keeps its last result, and the PWM test presses OK again after an accepted one.
    // Without the reset, a refusal there would still read as Accepted.
    dlg.setResult(0);
    QTest::mouseClick(control<QAbstractButton>(dlg, "1"), Qt::LeftButton);
    return dlg.result() == QDialog::Accepted;
}

// Each test gets a new fixture, so names marked used, placed blocks and recorded messages do not
// carry over from one test to the next.
struct DialogTest : ::testing::Test {
    DiagramFixture f;
};

} // namespace

TEST_F(DialogTest, HighSpeedInputFrequencyIsCheckedOnOk)
{
    OperandDlgData d;
    d.type = 4;
    d.kind = NameKind::HsI;
    d.label = "HS-I01";
    d.labels = BuildLabelChoice(*f.diagram.m_pNamePool, NameKind::HsI, d.label);
    // The dialog works on the caller's struct: the values are read from d after OK, so d has to
    // outlive the dialog.
    OperandBlockDialog dlg(d, f.strings, f.messages);
    dlg.show();
    EXPECT_EQ(control<CMaskEdit>(dlg, "1003")->text(), "1");
    // These are the values just outside the accepted range of 1 to 1000. Each refusal leaves the
    // dialog open, so the same dialog serves for the next try.
    for (const char* refused : {"0", "1001"}) {
        typeInto(dlg, "1003", QString::fromLatin1(refused));
        EXPECT_FALSE(pressOk(dlg)) << refused;
        EXPECT_TRUE(dlg.isVisible());
        ASSERT_FALSE(f.messages.shown.empty());
        EXPECT_EQ(f.messages.shown.back().textId, MsgHsFrequencyRange);
    }
    typeInto(dlg, "1003", "1000");
    typeInto(dlg, "1007", "pump");
    EXPECT_TRUE(pressOk(dlg));
    EXPECT_EQ(d.frequency, 1000);
    EXPECT_EQ(d.comment, "pump");
    EXPECT_EQ(d.label, "HS-I01");
}

TEST_F(DialogTest, LabelListCanBeLocked)
{
    f.diagram.m_pNamePool->MarkUsed(NameKind::Q, "Q01");
    OperandDlgData d;
    d.type = 5;
    d.kind = NameKind::Q;
    d.label = "Q02";
    d.labels = BuildLabelChoice(*f.diagram.m_pNamePool, NameKind::Q, d.label);
    // The lock only disables the list. The label selected in it must still come back unchanged
    // through OK.
    d.labelEnabled = false;
    OperandBlockDialog dlg(d, f.strings, f.messages);
    dlg.show();
    auto* labels = control<QComboBox>(dlg, "1002");
    EXPECT_FALSE(labels->isEnabled());
    EXPECT_EQ(labels->currentText(), "Q02");
    EXPECT_EQ(labels->count(), 3); // Q02, Q03, Q04: not Q01
    EXPECT_TRUE(pressOk(dlg));
    EXPECT_EQ(d.label, "Q02");
}

TEST_F(DialogTest, TimerTimeBaseChangeMovesThePoint)
{
    TimerDlgData d;
    d.preset1 = 12.34;
    TimerBlockDialog dlg(d, f.strings, f.messages);
    dlg.show();
    auto* preset = control<CMaskEdit>(dlg, "1008");
    EXPECT_EQ(preset->text(), "12.34");
    // Base 2 has no decimals, so both the mask and the text lose the point: 12.34 turns into 1234,
    // and that is the number stored on OK.
    control<QComboBox>(dlg, "1006")->setCurrentIndex(2);
    EXPECT_EQ(preset->text(), "1234");
    EXPECT_EQ(preset->Mask(), "####");
    control<QComboBox>(dlg, "1006")->setCurrentIndex(3);
    EXPECT_EQ(preset->text(), "1234");
    EXPECT_FALSE(control<QWidget>(dlg, "1011")->isVisible());
    // Mode 6 works with a second preset, so its field 1011 appears together with 1009. In the
    // opening mode 1011 is hidden.
    control<QComboBox>(dlg, "1002")->setCurrentIndex(6);
    EXPECT_TRUE(control<QWidget>(dlg, "1011")->isVisible());
    EXPECT_TRUE(control<QWidget>(dlg, "1009")->isVisible());
    EXPECT_TRUE(pressOk(dlg));
    EXPECT_DOUBLE_EQ(d.preset1, 1234.0);
    EXPECT_EQ(d.timeBase1, 3);
    EXPECT_EQ(d.mode, 6);
}

// A paste or a drop that the mask reshapes is one undo step of the field's own: Ctrl+Z
// takes back exactly it, and the steps before it stay.
TEST_F(DialogTest, TimerPresetReshapedToTheMaskKeepsItsUndo)
{
    TimerDlgData d;
    d.preset1 = 12.34;
    TimerBlockDialog dlg(d, f.strings, f.messages);
    dlg.show();
    // A widget gets the keyboard focus only while its window is the active one.
    QApplication::setActiveWindow(&dlg);
    auto* preset = control<CMaskEdit>(dlg, "1008");
    preset->setFocus();
    preset->selectAll();
    QTest::keyClick(preset, Qt::Key_Delete);
    QTest::keyClicks(preset, "5");
    // A single typed digit stays as it is; the point comes in only when there are enough digits to
    // need it.
    EXPECT_EQ(preset->text().toStdString(), "5");
    QApplication::clipboard()->setText(QStringLiteral("678"));
    // The cursor goes behind the 5, so the paste appends and gives 5678, which the mask ##.##
    // turns into 56.78.
    QTest::keyClick(preset, Qt::Key_End);
    QTest::keyClick(preset, Qt::Key_V, Qt::ControlModifier);   // "5678" through the mask
    EXPECT_EQ(preset->text().toStdString(), "56.78");
    // One undo must remove the paste and the inserted point together. If the reshaping were a step
    // of its own, or replaced the text from outside, this would show 5678 or have nothing to take
    // back.
    QTest::keyClick(preset, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(preset->text().toStdString(), "5");
    QTest::keyClick(preset, Qt::Key_Z, Qt::ControlModifier);   // the delete and the "5" typed over it
    EXPECT_EQ(preset->text().toStdString(), "12.34");
    EXPECT_TRUE(pressOk(dlg));
    EXPECT_DOUBLE_EQ(d.preset1, 12.34);
}

// The current values read in their preset's own format, and move their point with it.
TEST_F(DialogTest, TimerCurrentValuesReadAsTheirPresets)
{
    TimerDlgData d;
    d.mode = 6;
    d.current1 = 3.456;
    d.preset1 = 5;
    d.current2 = 12;
    // The second current value follows its own time base, not the first one's: base 2 shows 12 as
    // 0012, while base 0 shows 3.456 as 03.46.
    d.timeBase2 = 2;
    {
        // The first dialog works on a copy, so its OK cannot alter the values the second dialog
        // starts from.
        TimerDlgData unchanged = d;
        TimerBlockDialog dlg(unchanged, f.strings, f.messages);
        dlg.show();
        EXPECT_EQ(control<QLineEdit>(dlg, "1008")->text(), "05.00");
        EXPECT_EQ(control<QLineEdit>(dlg, "1007")->text(), "03.46");
        EXPECT_EQ(control<QLineEdit>(dlg, "1004")->text(), "0012");
        EXPECT_TRUE(pressOk(dlg));
        EXPECT_DOUBLE_EQ(unchanged.current1, 3.456) << "a value left as shown is not rounded";
    }
    TimerBlockDialog dlg(d, f.strings, f.messages);
    dlg.show();
    // The conversion starts from the shown digits: 03.46 becomes 034.6, and OK stores 34.6, not
    // 34.56. The exact value survives only while the field is left as it was shown.
    control<QComboBox>(dlg, "1006")->setCurrentIndex(1);
    EXPECT_EQ(control<QLineEdit>(dlg, "1007")->text(), "034.6");
    typeInto(dlg, "1004", "7");
    EXPECT_TRUE(pressOk(dlg));
    EXPECT_DOUBLE_EQ(d.current1, 34.6);
    EXPECT_DOUBLE_EQ(d.current2, 7.0);
}

TEST_F(DialogTest, TimerLocksAndTypedPreset)
{
    TimerDlgData d;
    d.mode = 6;
    // The lock covers the second preset alone, so 1008 stays open for typing while 1011 is
    // disabled. The locked field is still formatted by its time base: base 1 gives 000.0.
    d.lock2 = true;
    d.modeEnabled = false;
    d.timeBase2 = 1;
    TimerBlockDialog dlg(d, f.strings, f.messages);
    dlg.show();
    EXPECT_FALSE(control<QWidget>(dlg, "1002")->isEnabled());
    EXPECT_TRUE(control<QWidget>(dlg, "1008")->isEnabled());
    EXPECT_FALSE(control<QWidget>(dlg, "1011")->isEnabled());
    EXPECT_EQ(control<QLineEdit>(dlg, "1011")->text(), "000.0");
    // Four digits fill the mask, which sets the point after the second: 0750 reads as 07.50, and
    // 7.5 is stored.
    typeInto(dlg, "1008", "0750");
    EXPECT_EQ(control<QLineEdit>(dlg, "1008")->text(), "07.50");
    typeInto(dlg, "1007", "abc");
    EXPECT_FALSE(pressOk(dlg)); // a current value that is no number
    EXPECT_EQ(f.messages.shown.back().textId, MsgNotANumber);
    // The refused dialog keeps its other fields, so correcting this one is enough for OK to pass.
    typeInto(dlg, "1007", "0");
    EXPECT_TRUE(pressOk(dlg));
    EXPECT_DOUBLE_EQ(d.preset1, 7.5);
}

TEST_F(DialogTest, CounterModesAndFields)
{
    CounterDlgData d;
    d.preset = 12;
    // Two high-speed counters are already in use, and this block, in its default mode, is not one
    // of them. It is offered six modes and no gate time.
    d.hsCounters = 2;
    {
        CounterBlockDialog dlg(d, f.strings, f.messages);
        dlg.show();
        EXPECT_EQ(control<QComboBox>(dlg, "1006")->count(), 6);
        EXPECT_EQ(control<QLineEdit>(dlg, "1007")->text(), "000012");
        EXPECT_FALSE(control<QWidget>(dlg, "1144")->isVisible());
    }
    // The first dialog is gone before d changes. In mode 7 the block counts as one of the two, so
    // all eight modes are offered and the gate time 1144 shows.
    d.mode = 7;
    d.fixedTime = 0.5;
    // Only one of the three locks is set, yet 1007 and 1010 are both expected disabled in this
    // mode while 1008 takes typing. One set lock does not mean one disabled field.
    d.locks = {false, true, false};
    CounterBlockDialog dlg(d, f.strings, f.messages);
    dlg.show();
    EXPECT_EQ(control<QComboBox>(dlg, "1006")->count(), 8); // one of the two high-speed counters
    EXPECT_EQ(control<QLineEdit>(dlg, "1144")->text(), "00.50");
    EXPECT_FALSE(control<QWidget>(dlg, "1007")->isEnabled());
    EXPECT_FALSE(control<QWidget>(dlg, "1010")->isEnabled());
    EXPECT_TRUE(control<QWidget>(dlg, "1008")->isEnabled());
    typeInto(dlg, "1008", "42");
    EXPECT_TRUE(pressOk(dlg));
    EXPECT_EQ(d.lower, 42);
    EXPECT_DOUBLE_EQ(d.fixedTime, 0.5);
}

TEST_F(DialogTest, ClockDatesAndTimesAreChecked)
{
    RtcDlgData d;
    // The dialog asks this function for the current time instead of the system clock, which makes
    // the label in 1101 predictable: 18:05 in the time mode and 26.12.14, year first, in the date
    // mode.
    ClockBlockDialog dlg(d, [] { return QDateTime(QDate(2026, 12, 14), QTime(18, 5)); }, f.strings, f.messages);
    dlg.show();
    EXPECT_EQ(control<QLabel>(dlg, "1101")->text(), "18:05");
    typeInto(dlg, "1135", "24");
    EXPECT_FALSE(pressOk(dlg));
    EXPECT_EQ(f.messages.shown.back().textId, MsgRtcTime);
    // 23:59 is the last time accepted. The times are made valid before the mode changes, so a
    // later refusal is about the dates.
    typeInto(dlg, "1135", "23");
    typeInto(dlg, "1012", "59");

    // The same dialog switches from times to dates: 1134, 1011 and 1013 now take year, month and
    // day, with a point as the separator.
    control<QComboBox>(dlg, "1002")->setCurrentIndex(2); // dates: the defaults show
    EXPECT_EQ(control<QLabel>(dlg, "1101")->text(), "26.12.14");
    EXPECT_EQ(control<QLineEdit>(dlg, "1134")->text(), "03");
    EXPECT_EQ(control<QLineEdit>(dlg, "1011")->text(), "1");
    EXPECT_EQ(control<QLabel>(dlg, "1136")->text(), ".");
    // 29 February is refused in year 01 and accepted in year 04, with the year as the only field
    // changed in between.
    typeInto(dlg, "1134", "01");
    typeInto(dlg, "1011", "2");
    typeInto(dlg, "1013", "29");
    EXPECT_FALSE(pressOk(dlg));
    EXPECT_EQ(f.messages.shown.back().textId, MsgRtcDate);
    typeInto(dlg, "1134", "04");
    EXPECT_TRUE(pressOk(dlg));
    EXPECT_EQ(d.mode, 2);
    // The year comes back as the two characters typed, leading zero included, whereas month and
    // day come back as numbers.
    EXPECT_EQ(d.onYear, "04");
    EXPECT_EQ(d.onMonth, 2);
    EXPECT_EQ(d.onDay, 29);
}

TEST_F(DialogTest, ComparatorReferenceAndLock)
{
    ComparatorDlgData d;
    d.reference = 1.5;
    d.lock = true;
    // Mode 3 does not use field 1007, so it starts hidden. Switching to mode 0 brings it back but
    // must not release the lock on the reference.
    d.mode = 3;
    ComparatorBlockDialog dlg(d, f.strings, f.messages);
    dlg.show();
    EXPECT_EQ(control<QLineEdit>(dlg, "1008")->text(), "01.50");
    EXPECT_FALSE(control<QWidget>(dlg, "1008")->isEnabled());
    EXPECT_FALSE(control<QWidget>(dlg, "1007")->isVisible());
    control<QComboBox>(dlg, "1002")->setCurrentIndex(0);
    EXPECT_TRUE(control<QWidget>(dlg, "1007")->isVisible());
    EXPECT_FALSE(control<QWidget>(dlg, "1008")->isEnabled()); // the lock of the opening mode stays
    // The reference passes through OK unchanged although its field is disabled.
    EXPECT_TRUE(pressOk(dlg));
    EXPECT_FLOAT_EQ(static_cast<float>(d.reference), 1.5f);
}

TEST_F(DialogTest, LinkRangeAndCount)
{
    LinkDlgData d;
    d.link.m_nKindIndex = 4; // markers: 15 on the test model
    // While group mode is 0, the group list is disabled and shows the default group, here index 3.
    d.link.m_nDefaultGroup = 3;
    d.labels = BuildLabelChoice(*f.diagram.m_pNamePool, NameKind::L, "L01");
    LinkBlockDialog dlg(d, f.model, f.strings, f.messages);
    dlg.show();
    EXPECT_FALSE(control<QWidget>(dlg, "1009")->isEnabled()); // group mode 0: the default group
    EXPECT_EQ(control<QComboBox>(dlg, "1009")->currentIndex(), 3);
    // The count is corrected while it is typed, with no message: 9 becomes 8 at once.
    typeInto(dlg, "1008", "9");
    EXPECT_EQ(control<QLineEdit>(dlg, "1008")->text(), "8");
    // 9 is a valid marker by itself, so the field keeps it. Only OK sees that 8 operands from 9 on
    // would end at 16, one past the last marker; from 8 on they end at 15.
    typeInto(dlg, "1237", "9");
    EXPECT_FALSE(pressOk(dlg));
    EXPECT_EQ(f.messages.shown.back().textId, MsgLinkRange);
    typeInto(dlg, "1237", "8");
    // This radio button selects group mode 1, in which the list's own choice counts: index 7 gives
    // first bit 7 * 8 + 1 = 57.
    control<QRadioButton>(dlg, "1016")->click();
    control<QComboBox>(dlg, "1009")->setCurrentIndex(7);
    EXPECT_TRUE(pressOk(dlg));
    EXPECT_EQ(d.link.m_nFirstBit, 57);
    EXPECT_EQ(d.link.m_nGroupMode, 1);
    EXPECT_EQ(d.link.m_nFirstOperand, 8);
}

// A count or a first operand past its limit falls back to it as a step of the field's own
// undo: Ctrl+Z takes it back, and the steps before it stay.
TEST_F(DialogTest, LinkValuesFallingBackKeepTheirUndo)
{
    LinkDlgData d;
    d.link.m_nKindIndex = 4; // markers: 15 on the test model
    d.labels = BuildLabelChoice(*f.diagram.m_pNamePool, NameKind::L, "L01");
    LinkBlockDialog dlg(d, f.model, f.strings, f.messages);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    for (const char* id : {"1008", "1237"}) {
        SCOPED_TRACE(id);
        auto* e = control<QLineEdit>(dlg, id);
        const std::string before = e->text().toStdString();
        // The count is limited to 8, the first operand to the 15 markers of the model.
        const std::string limit = std::string(id) == "1008" ? "8" : "15";
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, "1");
        // With the cursor at the end, the 9 is appended and makes 19, which is past both limits.
        QTest::keyClick(e, Qt::Key_End);
        QTest::keyClicks(e, "9");   // 19: past the limit
        EXPECT_EQ(e->text().toStdString(), limit);
        // The typed 9 and the fall to the limit must undo together: the field goes back to 1, not
        // to 19.
        QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(e->text().toStdString(), "1");
        // Typing 1 over the selected text was the step before, so this brings back the text the
        // dialog opened with.
        QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(e->text().toStdString(), before);
    }
}

TEST_F(DialogTest, ShiftStepsPwmAndPlainDialogs)
{
    ShiftDlgData shift;
    ShiftBlockDialog sdlg(shift, f.strings, f.messages);
    sdlg.show();
    // The steps run from 1 to 8. An empty field is refused with the same message as a number out
    // of range.
    for (const char* refused : {"0", "9", ""}) {
        typeInto(sdlg, "1326", QString::fromLatin1(refused));
        EXPECT_FALSE(pressOk(sdlg)) << refused;
        EXPECT_EQ(f.messages.shown.back().textId, MsgIntegerRange);
    }
    typeInto(sdlg, "1326", "1");
    // The suffix tells apart radio buttons that share the id 1011; this one stands for output kind
    // 1.
    control<QRadioButton>(sdlg, "1011.1")->click();
    EXPECT_TRUE(pressOk(sdlg));
    EXPECT_EQ(shift.steps, 1);
    EXPECT_EQ(shift.outputKind, 1);

    PwmDlgData pwm;
    // A period of 0 would be refused in any slot, so every slot needs at least 1 before OK can
    // pass untouched.
    pwm.periods.fill(1);
    PwmBlockDialog pdlg(pwm, f.strings, f.messages);
    pdlg.show();
    EXPECT_TRUE(pressOk(pdlg)); // a new block as it is
    // These two fields are the period and the width of slot 2. A width of 101 in a period of 100
    // is refused; 100 in 100 passes.
    typeInto(pdlg, "1009", "100");
    typeInto(pdlg, "1097", "101");
    EXPECT_FALSE(pressOk(pdlg));
    EXPECT_EQ(f.messages.shown.back().textId, MsgPwmRange);
    typeInto(pdlg, "1097", "100");
    EXPECT_TRUE(pressOk(pdlg));
    EXPECT_EQ(pwm.widths[2], 100);
    EXPECT_EQ(pwm.periods[2], 100);

    f.strings.set(62145, "High input");
    f.strings.set(StrBlockDialogTitle, "Block");
    // Type 14 has a title text of its own. The second dialog keeps the default type and falls back
    // to the general title. Both are read without being shown, so title and info text must be set
    // on construction.
    PlainDlgData high;
    high.type = 14;
    high.info = "High01 1 constant";
    PlainBlockDialog hdlg(high, f.strings, f.messages);
    EXPECT_EQ(hdlg.windowTitle(), "High input");
    EXPECT_EQ(control<QLabel>(hdlg, "1106")->text(), "High01 1 constant");
    PlainDlgData gate;
    PlainBlockDialog gdlg(gate, f.strings, f.messages);
    EXPECT_EQ(gdlg.windowTitle(), "Block");
}

// A Cancel or an OK that changes nothing leaves no undo step and no modified mark; an
// OK that changes the block records one edit.
TEST_F(DialogTest, OpenBlockDialogRecordsOnlyAChange)
{
    // Takes the place of the modal dialogs so that OpenBlockDialog runs without a window. ok plays
    // the button pressed, and comment, when not empty, plays the user's edit of a plain block; it
    // is left empty until the last call.
    struct Scripted : BlockDialogRunner {
        bool ok = false;
        std::string comment;
        bool RunOperand(OperandDlgData&) override { return ok; }
        bool RunHmi(HmiDlgData&) override { return ok; }
        bool RunPwm(PwmDlgData&) override { return ok; }
        bool RunShift(ShiftDlgData&) override { return ok; }
        bool RunLink(LinkDlgData&) override { return ok; }
        bool RunPlain(PlainDlgData& d) override
        {
            if (!comment.empty()) d.comment = comment;
            return ok;
        }
        bool RunTimer(TimerDlgData&) override { return ok; }
        bool RunCounter(CounterDlgData&) override { return ok; }
        bool RunRtc(RtcDlgData&) override { return ok; }
        bool RunComparator(ComparatorDlgData&) override { return ok; }
    } runner;
    CMirelPCDoc doc;
    doc.SetModelTables(ModelTables{{f.model}, {"test"}});
    doc.ResetUndoHistory();
    auto and1 = MakeBlock(24);
    and1->SetLabel("B01");
    // The blocks go straight into the list, past the document's undo history, so CanUndo and the
    // modified mark stay false until a dialog records something.
    doc.m_diagram.m_blockList.Append(std::move(and1));
    doc.m_diagram.m_blockList.Append(MakeBlock(36));
    EXPECT_FALSE(OpenBlockDialog(doc, 1, nullptr, f.strings, f.messages, {}, nullptr, &runner));
    EXPECT_FALSE(OpenBlockDialog(doc, 0, nullptr, f.strings, f.messages, {}, nullptr, &runner)); // Cancel
    runner.ok = true;
    // The return value tells whether the block changed, not which button was pressed: OK with
    // unchanged data gives false, as Cancel does.
    EXPECT_FALSE(OpenBlockDialog(doc, 0, nullptr, f.strings, f.messages, {}, nullptr, &runner)); // OK, no change
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.m_bModified);
    runner.comment = "start";
    EXPECT_TRUE(OpenBlockDialog(doc, 0, nullptr, f.strings, f.messages, {}, nullptr, &runner));
    EXPECT_TRUE(doc.CanUndo());
    EXPECT_TRUE(doc.m_bModified);
    EXPECT_EQ(doc.m_diagram.m_blockList.At(0)->m_strComment, "start");
}

// A block dialog used while the diagram simulates records its undo step from the
// diagram alone: the run goes on with its values, and stepping back to that step after
// the run shows nothing of it.
TEST_F(DialogTest, ABlockDialogsUndoStepHoldsNothingOfTheRun)
{
    // Only the timer's dialog is answered with OK and a new comment. Every other kind cancels,
    // since the test opens no other block.
    struct Commenting : BlockDialogRunner {
        bool RunOperand(OperandDlgData&) override { return false; }
        bool RunHmi(HmiDlgData&) override { return false; }
        bool RunPwm(PwmDlgData&) override { return false; }
        bool RunShift(ShiftDlgData&) override { return false; }
        bool RunLink(LinkDlgData&) override { return false; }
        bool RunPlain(PlainDlgData&) override { return false; }
        bool RunTimer(TimerDlgData& d) override
        {
            d.comment = "pump";
            return true;
        }
        bool RunCounter(CounterDlgData&) override { return false; }
        bool RunRtc(RtcDlgData&) override { return false; }
        bool RunComparator(ComparatorDlgData&) override { return false; }
    } runner;
    CMirelPCDoc doc;
    doc.SetModelTables(ModelTables{{f.model}, {"test"}});
    test::SimFixture sim(doc.m_diagram);
    sim.Add(2, "I01");
    // The preset of 9 is the timer's setting and belongs to the diagram, while the elapsed time
    // belongs to the run state. The test depends on the two being kept apart.
    sim.Add<CTimer>(20, "B01").m_fPreset1 = 9.0f;
    sim.Link("I01", "B01", 1);
    // Resetting after the blocks and the link are in place makes the finished diagram the starting
    // point that undo returns to.
    doc.ResetUndoHistory();
    DiagramRunState& run = sim.sim.Run();
    sim.Start();
    sim.SetInput("I01", 1);
    sim.Step(4);
    const float elapsed = run.Block("B01").m_fCurrent1;
    // The timer must have advanced and the wire must carry a 1. With zeros here, the checks below
    // would pass even if run values leaked into the step or were lost.
    ASSERT_GT(elapsed, 0.0f);
    ASSERT_EQ(sim.WireValue(0), 1);

    // Index 1 is the timer, added after the input. The run state is handed over as it is when a
    // dialog opens during a simulation.
    ASSERT_TRUE(OpenBlockDialog(doc, 1, nullptr, f.strings, f.messages, {true, false, &run}, nullptr, &runner));
    const UndoHistory& history = doc.History();
    // Restoring the newest entry into an empty diagram shows exactly what the step holds. Written
    // out as text, it must equal the live diagram, new comment included.
    Diagram stepped;
    stepped.Restore(history.Entry(history.Current()));
    EXPECT_EQ(WriteVfx(stepped, 0), WriteVfx(doc.m_diagram, 0));
    EXPECT_FLOAT_EQ(run.Block("B01").m_fCurrent1, elapsed);
    EXPECT_EQ(sim.WireValue(0), 1);

    // Ends the run before the history is used.
    sim.sim.OnSimulation();
    // Undo followed by redo lands on the step recorded in mid-run, which must bring back the
    // comment but not the elapsed time.
    ASSERT_TRUE(doc.OnEditUndo());
    ASSERT_TRUE(doc.OnEditRedo());
    CItemBase& timer = *doc.m_diagram.m_blockList.At(1);
    EXPECT_EQ(timer.m_strComment, "pump");
    const std::string shown = timer.ParamText(run.Of(timer), run.Modes());
    EXPECT_NE(shown.find("Cur Value1: 0.00"), std::string::npos) << shown;
}

TEST_F(DialogTest, BlockListShowsDetailsAndRelistsAfterAnEdit)
{
    f.strings.set(61561, "Input");
    f.strings.set(61482, "Comment:");
    // Placed out of order on purpose: the list sorts by label and leaves out the split block, so
    // rows and block indices differ. I01 is row 0 but block 3.
    f.Place(5, "Q01");
    f.Place(2, "I02").SetComment("start");
    f.Place(36, "101");
    f.Place(2, "I01");
    int edited = -1;
    BlockListDialog dlg(f.diagram, f.model, std::nullopt, f.strings, [&](int index) {
        edited = index;
        // The callback receives a block index, not a row. It changes both a label and the
        // positions in the block list, so the dialog has to rebuild its rows after the call.
        f.diagram.m_blockList.At(index)->SetLabel("I05");
        f.diagram.m_blockList.Remove(2); // the edit removed a split block
    });
    dlg.show();
    auto* list = control<QListWidget>(dlg, "1131");
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), "I01");
    EXPECT_EQ(list->item(1)->text(), "I02");
    EXPECT_EQ(list->item(2)->text(), "Q01");
    list->setCurrentRow(1);
    EXPECT_EQ(control<QPlainTextEdit>(dlg, "1132")->toPlainText(), "Input\nComment:\n  start");
    // -1 stands for a double click on no row and must not reach the callback.
    dlg.OnDblClk(-1);
    EXPECT_EQ(edited, -1);
    dlg.OnDblClk(1);
    EXPECT_EQ(edited, 1);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(1)->text(), "I05"); // the renamed block keeps its place
    // Block 2 was removed, so I01 went from index 3 to 2. A stale row would open the wrong block
    // on the next double click.
    EXPECT_EQ(dlg.rows()[0].m_nBlockIndex, 2); // I01 moved down after the removal
    EXPECT_EQ(control<QPlainTextEdit>(dlg, "1132")->toPlainText(), "Input\nComment:\n  start");
}

namespace {

// A double click on the row cut at the bottom of an item view, in `column`, as a hand
// makes it. The dialog's height is chosen so that a row stands half in the view, half
// below it. Returns the row clicked (-1: no row is cut).
int DoubleClickCutRow(QDialog& dlg, QAbstractItemView& view, int column)
{
    // Grows the dialog one pixel at a time, at most 40 times, until some row is cut. The events
    // are processed after each step so that the layout has resized the view before it is measured
    // again.
    for (int grow = 0; grow < 40 && dorvik::testing::CutRowAtBottom(view, column) < 0; ++grow) {
        dlg.resize(dlg.width(), dlg.height() + 1);
        QApplication::processEvents();
    }
    // Measured once more because the loop can also end by running out of tries; then nothing is
    // clicked and -1 is returned.
    const int row = dorvik::testing::CutRowAtBottom(view, column);
    if (row >= 0) dorvik::testing::DoubleClickRowAsAHand(view, row, column);
    return row;
}

} // namespace

// The double click on the cut row acts on the row under both clicks: the block list opens
// that block, the operand-name grid edits that operand's comment.
TEST_F(DialogTest, ADoubleClickOnARowCutAtTheBottomActsOnThatRow)
{
    // Fifteen markers, so that the rows do not all fit and one can be cut. The names count in
    // hexadecimal: n = 10 gives M0A.
    for (int n = 1; n <= 15; ++n) f.Place(8, "M0" + std::string(1, "0123456789ABCDEF"[n]));
    {
        SCOPED_TRACE("the block list");
        std::vector<int> edited;
        // Collecting every call lets one comparison catch both a wrong block and a block opened
        // twice. If the first click scrolled the list, the second could land on a neighbouring
        // row.
        BlockListDialog dlg(f.diagram, f.model, std::nullopt, f.strings, [&](int index) { edited.push_back(index); });
        dlg.show();
        // Row positions can be relied on only once the window is on screen and laid out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        const int row = DoubleClickCutRow(dlg, *control<QListWidget>(dlg, "1131"), 0);
        ASSERT_GE(row, 0) << "no row is cut at the list's bottom";
        EXPECT_EQ(edited, (std::vector<int>{dlg.rows()[static_cast<std::size_t>(row)].m_nBlockIndex}));
    }
    {
        SCOPED_TRACE("the operand-name grid");
        NameGridDialog dlg(f.diagram.m_blockList, f.strings, f.messages, [] {});
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        auto* grid = control<QTableWidget>(dlg, "1116");
        const int row = DoubleClickCutRow(dlg, *grid, 1);
        ASSERT_GE(row, 0) << "no row is cut at the grid's bottom";
        // While a cell is edited, its line edit is a child of the viewport; finding one proves
        // that the double click opened the cell.
        auto* editor = grid->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr) << "no cell is edited";
        QTest::keyClicks(editor, QStringLiteral("pump"));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents(); // the cell takes the text from the event loop
        // All rows are checked, so a comment that landed in a neighbouring row fails as well as a
        // missing one.
        for (int r = 0; r < grid->rowCount(); ++r)
            EXPECT_EQ(grid->item(r, 1)->text(), r == row ? QStringLiteral("pump") : QString()) << "row " << r;
    }
}

// The grid goes away while a comment is being typed in it (its window was never left, so
// the cell did not take the text): nothing is written back, and nothing of the dialog is
// used once it is gone.
TEST_F(DialogTest, NameGridGoingAwayWhileACommentIsTypedWritesNothing)
{
    f.Place(5, "Q01");
    int applied = 0;
    {
        NameGridDialog dlg(f.diagram.m_blockList, f.strings, f.messages, [&] { ++applied; });
        dlg.show();
        dlg.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        auto* grid = control<QTableWidget>(dlg, "1116");
        // Column 1 holds the comment. The typed text stays in the cell's editor, and the end of
        // this scope destroys the dialog with that editor still open.
        grid->editItem(grid->item(0, 1));
        auto* editor = grid->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QStringLiteral("pump"));
    }
    // Checked after the dialog is gone, so a late commit from the dying editor would show here.
    EXPECT_EQ(applied, 0);
    EXPECT_EQ(f.diagram.m_blockList.At(0)->m_strComment, "");
}

TEST_F(DialogTest, NameGridWritesCommentsBackByLabel)
{
    f.Place(5, "Q01");
    f.Place(36, "101");
    // A second block with the same label gets a row of its own, while the split block gets none:
    // two rows for three blocks.
    f.Place(5, "Q01");
    int applied = 0;
    {
        NameGridDialog dlg(f.diagram.m_blockList, f.strings, f.messages, [&] { ++applied; });
        dlg.show();
        auto* grid = control<QTableWidget>(dlg, "1116");
        ASSERT_EQ(grid->rowCount(), 2);
        EXPECT_FALSE(grid->item(0, 0)->flags() & Qt::ItemIsEditable);
        grid->item(0, 1)->setText("first");
        grid->item(1, 1)->setText("lamp");
        EXPECT_TRUE(dlg.IsModified());
        EXPECT_TRUE(pressOk(dlg));
    }
    // The callback runs once for the whole OK, not once for each row or block.
    EXPECT_EQ(applied, 1);
    // Comments are written by label, so each Q01 row reaches both Q01 blocks.
    EXPECT_EQ(f.diagram.m_blockList.At(0)->m_strComment, "lamp"); // the later row wins
    EXPECT_EQ(f.diagram.m_blockList.At(2)->m_strComment, "lamp");

    NameGridDialog dlg(f.diagram.m_blockList, f.strings, f.messages, [&] { ++applied; });
    dlg.show();
    control<QTableWidget>(dlg, "1116")->item(0, 1)->setText("other");
    // Closing with unsaved edits asks first, and the fixture gives the answer. Cancel keeps the
    // dialog open with its edits.
    f.messages.answers = {platform::MessageAnswer::Cancel};
    dlg.close();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(f.messages.shown.back().textId, MsgKeepNameChanges);
    // No closes the dialog and drops the edit: the blocks keep "lamp" and the callback is not run
    // again.
    f.messages.answers = {platform::MessageAnswer::No};
    dlg.close();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(f.diagram.m_blockList.At(0)->m_strComment, "lamp");
    EXPECT_EQ(applied, 1);
}
