// The four simulation input dialogs as windows, on the offscreen platform: what the
// user clicks reaches the run-time tables and settings, what the dialogs show follows
// them, and closing clears the editor's flag.
#include "ladder/app/SelvanApplication.h"
#include "ladder/editor/QtSimulationDialogs.h"
#include "ladder/sim/AnalogChannelBox.h"
#include "ladder/sim/SimAnaInDialog.h"
#include "ladder/sim/SimHighInDialog.h"
#include "ladder/sim/SimInDialog.h"
#include "ladder/sim/SimSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace selvan;

namespace {

// Holds the tables, a visible editor window and the dialogs that work on them. The dialogs member
// comes last because it is built from the others, and so it is also destroyed first. The
// constructor body fills the strings and start values after that, which is early enough because a
// dialog is created only when a test calls Create or MakeVisible.
class SimDialogsTest : public ::testing::Test {
protected:
    SimDialogsTest()
    {
        LoadSelvanStrings(strings);
        InitStartValues(*t);
        editor.resize(800, 600);
        editor.show();
    }

    void setModel(int model) { t->setting(Setting::ModelCode) = model; }
    // W has to match the child's type as well as its name. A miss is reported with the name that
    // was looked for, and null comes back.
    template <typename W>
    W* find(QWidget* dialog, const QString& name)
    {
        auto* w = dialog->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // Clicks six pixels from the left edge at mid-height, where a check box has its indicator. The
    // centre of a wide check box with a short label can lie outside the area that reacts to the
    // mouse.
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(6, w->height() / 2)); }

    platform::StringTable strings;
    std::unique_ptr<ProgramTables> t = std::make_unique<ProgramTables>();
    RunTimeTables run;
    QWidget editor;
    QtSimulationDialogs dialogs{editor, *t, run, strings};
};

} // namespace

TEST_F(SimDialogsTest, DigitalInputsSwitchStatesAndFollowTheScan)
{
    setModel(0);
    // A change flag left over from earlier; creating the dialog has to clear it, or it would pass
    // for a click of the user.
    run.ForcedInputChanged.X[3] = 1;
    *run.state(StateRow::M, 2) = 1;
    dialogs.Create(SimDialog::SimIn);
    SimInDialog* d = dialogs.simIn();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->windowTitle(), "Digital Inputs");
    EXPECT_EQ(run.ForcedInputChanged.X[3], 0);
    // Each operand has two boxes, one for on and one for off, and exactly one of the pair is
    // checked: 126 and 165 for M2, 101 and 119 for I1.
    EXPECT_TRUE(d->Box(126)->isChecked());    // M2 on
    EXPECT_FALSE(d->Box(165)->isChecked());
    EXPECT_TRUE(d->Box(119)->isChecked());    // I1 off
    EXPECT_TRUE(d->Box(106)->isEnabled());    // I6
    EXPECT_FALSE(d->Box(107)->isEnabled());   // I7: model 0 has I1..I6 here
    EXPECT_FALSE(d->Box(149)->isEnabled());

    click(d->Box(101));
    EXPECT_EQ(*run.state(StateRow::I, 1), 1);
    EXPECT_EQ(run.ForcedInputChanged.I[1], 1);
    EXPECT_TRUE(d->Box(101)->isChecked());
    EXPECT_FALSE(d->Box(119)->isChecked());
    // A plain check box would uncheck itself here. The pair shows the state of the input, so
    // clicking the box that is already checked must leave both box and state as they are.
    click(d->Box(101));                       // a second click keeps it on
    EXPECT_TRUE(d->Box(101)->isChecked());
    EXPECT_EQ(*run.state(StateRow::I, 1), 1);
    click(d->Box(217));                       // X1 off
    EXPECT_TRUE(d->Box(217)->isChecked());
    EXPECT_EQ(run.ForcedInputChanged.X[1], 1);

    *run.state(StateRow::M, 2) = 0;           // an M coil of the program
    // The dialog does not notice a write to the state row by itself; ShowStates reads the rows
    // again and moves the check mark from box 126 to 165.
    dialogs.ShowStates();
    EXPECT_FALSE(d->Box(126)->isChecked());
    EXPECT_TRUE(d->Box(165)->isChecked());
}

TEST_F(SimDialogsTest, AnalogInputsStepWithTheDigitCursor)
{
    setModel(0);
    // Voltages are stored in hundredths of a volt, so 491 is shown as 4.91 V. The digital state I9
    // belongs to A1 and is what boxes 142 and 143 show.
    t->setting(Setting::SimA1) = 491;
    *run.state(StateRow::I, 9) = 1;
    dialogs.Create(SimDialog::SimAnaIn);
    SimAnaInDialog* d = dialogs.simAnaIn();
    ASSERT_NE(d, nullptr);
    auto* edit = find<QLineEdit>(d, "Edit114");
    EXPECT_EQ(edit->text(), "4.91 V");
    EXPECT_EQ(find<QLabel>(d, "Mark146")->text(), "^     ");
    EXPECT_TRUE(find<QCheckBox>(d, "Box142")->isChecked());
    EXPECT_FALSE(d->Channel(2)->isVisible());   // two analog inputs: A3 and A4 have no room
    EXPECT_FALSE(d->Channel(3)->isEnabled() && find<QPushButton>(d, "Button112")->isEnabled());

    // The cursor goes from the volts digit to the tenths and skips the decimal point, so the mark
    // moves two characters to the right.
    click(find<QPushButton>(d, "Button116"));
    EXPECT_EQ(find<QLabel>(d, "Mark146")->text(), "  ^   ");
    // One step down on the tenths digit takes off 10: 491 becomes 481. That is low enough to
    // switch I9 off, and the off box follows.
    click(find<QPushButton>(d, "Button117"));
    EXPECT_EQ(edit->text(), "4.81 V");
    EXPECT_EQ(t->setting(Setting::SimA1), 481);
    EXPECT_EQ(*run.state(StateRow::I, 9), 0);
    EXPECT_TRUE(find<QCheckBox>(d, "Box143")->isChecked());

    click(find<QCheckBox>(d, "Box144"));        // A2 on: 9.80 V
    EXPECT_EQ(find<QLineEdit>(d, "Edit115")->text(), "9.80 V");
    EXPECT_EQ(*run.state(StateRow::I, 10), 1);
    // A step of 100 from 980 would give 1080, above the limit of 999. Such a step is dropped as a
    // whole and not cut to 999.
    click(find<QPushButton>(d, "Button122"));   // up on the volts digit at 9.80 V: nothing
    EXPECT_EQ(t->setting(Setting::SimA2), 980);

    *run.state(StateRow::I, 10) = 0;
    // Only the state row was cleared, not the voltage. The off box comes on all the same, because
    // the boxes follow I10 and not the value of A2.
    dialogs.ShowValues();
    EXPECT_TRUE(find<QCheckBox>(d, "Box145")->isChecked());
}

TEST_F(SimDialogsTest, AnalogInputsOfModelsWithoutThemShowDashes)
{
    setModel(8);
    dialogs.Create(SimDialog::SimAnaIn);
    SimAnaInDialog* d = dialogs.simAnaIn();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(find<QLineEdit>(d, "Edit114")->text(), "------");
    EXPECT_EQ(find<QLineEdit>(d, "Edit115")->text(), "------");
    for (const char* name : {"Button116", "Button117", "Button118", "Button121"})
        EXPECT_FALSE(find<QPushButton>(d, name)->isEnabled()) << name;
    EXPECT_FALSE(find<QCheckBox>(d, "Box142")->isEnabled());

    setModel(16);
    // The dialog is closed and created anew so that it is laid out for the new model, and the
    // pointer is fetched again because the old one belongs to the closed dialog.
    dialogs.Close(SimDialog::SimAnaIn);
    dialogs.Create(SimDialog::SimAnaIn);
    d = dialogs.simAnaIn();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->Channel(3)->isVisible());
    // A new dialog starts with the cursor on the volts digit, so one step up from 0 gives 100,
    // that is 1.00 V.
    click(find<QPushButton>(d, "Button124"));   // A4 up
    EXPECT_EQ(t->setting(Setting::SimA4), 100);
}

TEST_F(SimDialogsTest, ExpansionAnalogInputsStepA5ToA8)
{
    dialogs.Create(SimDialog::SimExtAnaIn);
    SimExtAnaInDialog* d = dialogs.simExtAnaIn();
    ASSERT_NE(d, nullptr);
    // Button112 moves the cursor of A8. Two clicks take it past the tenths to the hundredths,
    // where a step up adds 1 and the text becomes 0.01 V.
    click(find<QPushButton>(d, "Button112"));
    click(find<QPushButton>(d, "Button112"));   // cursor on the hundredths of A8
    click(find<QPushButton>(d, "Button124"));
    EXPECT_EQ(t->setting(Setting::SimA8), 1);
    EXPECT_EQ(find<QLineEdit>(d, "Edit110")->text(), "0.01 V");
    EXPECT_EQ(find<QLabel>(d, "Mark111")->text(), "   ^  ");
    // These channels have no digital input behind them, so the dialog has no on and off boxes for
    // them.
    EXPECT_EQ(d->findChild<QCheckBox*>("Box126"), nullptr);
}

TEST_F(SimDialogsTest, HighSpeedValuesAreEnteredAndLocked)
{
    // The start form of the reset puts the high-speed values at 1, which is why the first text is
    // 000001.
    ResetRunTimeTables(run, *t, ResetForm::Start);
    dialogs.Create(SimDialog::SimHighIn);
    SimHighInDialog* d = dialogs.simHighIn();
    ASSERT_NE(d, nullptr);
    const auto& in1 = d->Input(0);
    EXPECT_EQ(in1.shown->text(), "000001");
    EXPECT_TRUE(in1.on->isChecked());
    // The box of the state that already holds is locked, so only the opposite one can be clicked;
    // the pair swaps after each change.
    EXPECT_FALSE(in1.on->isEnabled());

    QTest::keyClicks(in1.entry, "1234567");     // six characters at most
    EXPECT_EQ(in1.entry->text(), "123456");
    click(in1.set);
    EXPECT_EQ(t->setting(Setting::HighSpeedValue1), 123456);
    EXPECT_EQ(in1.shown->text(), "123456");
    // setText puts in a text that has no positive value. It is read as 1, the lowest value an
    // input can hold.
    in1.entry->setText("-40");
    click(in1.set);
    EXPECT_EQ(in1.shown->text(), "000001");

    const auto& in2 = d->Input(1);
    // Any value other than 1 will do here: it makes the write of 1 by the off box visible.
    t->setting(Setting::HighSpeedValue2) = 300;
    click(in2.off);
    EXPECT_EQ(t->setting(Setting::HighSpeedValue2), 1);
    EXPECT_EQ(in2.shown->text(), "000001");
    EXPECT_FALSE(in2.set->isEnabled());
    EXPECT_FALSE(in2.entry->isEnabled());
    EXPECT_FALSE(in2.off->isEnabled());
    EXPECT_TRUE(in2.on->isEnabled());
    // Switching on again unlocks the entry and its set button and clears the off box.
    click(in2.on);
    EXPECT_TRUE(in2.set->isEnabled());
    EXPECT_FALSE(in2.on->isEnabled());
    EXPECT_TRUE(in2.off->isEnabled());
    EXPECT_FALSE(in2.off->isChecked());
}

TEST_F(SimDialogsTest, CloseClearsTheFlagReturnDoesNothing)
{
    dialogs.Create(SimDialog::SimIn);
    t->Mode.SimInShown = true;   // the hub sets it after creating
    // A QPointer turns null when its object is destroyed, so the end of the dialog can be checked
    // below without touching freed memory.
    QPointer<SimInDialog> d = dialogs.simIn();
    d->activateWindow();
    // QDialog normally answers Return by pressing its default button, which could close the
    // window. Here the dialog has to stay open with its flag set.
    QTest::keyClick(d, Qt::Key_Return);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(t->Mode.SimInShown);

    click(d->findChild<QPushButton*>("Button2"));
    EXPECT_FALSE(t->Mode.SimInShown);
    EXPECT_EQ(d->result(), 2);
    // No event loop runs in the test, so the deferred deletion is delivered by hand. Until then
    // the dialog object still exists, which is why result() can be read above.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(dialogs.simIn(), nullptr);

    // A later show of a dialog that is gone creates it again.
    dialogs.MakeVisible(SimDialog::SimIn);
    ASSERT_NE(dialogs.simIn(), nullptr);
    EXPECT_TRUE(dialogs.simIn()->isVisible());
}

TEST_F(SimDialogsTest, DialogsOpenWhereTheEditorsScreenPutsThemInsideTheRealScreen)
{
    t->setting(Setting::ScreenWidth) = 801;    // X0 = 163
    t->setting(Setting::ScreenHeight) = 526;   // Y0 = 25
    // Small enough to fit at each place, so the positions below come out unshifted.
    const QSize small(10, 10);
    // SimIn in the editor's own coordinates; the others on the editor's screen, which
    // starts at the editor's 2-pixel margin.
    EXPECT_EQ(dialogs.Position(SimDialog::SimIn, small), editor.mapToGlobal(QPoint(1, 38)));
    EXPECT_EQ(dialogs.Position(SimDialog::SimAnaIn, small), editor.mapToGlobal(QPoint(637, 118)));
    EXPECT_EQ(dialogs.Position(SimDialog::SimHighIn, small), editor.mapToGlobal(QPoint(361, 263)));
    EXPECT_EQ(dialogs.Position(SimDialog::SimExtAnaIn, small), editor.mapToGlobal(QPoint(496, 118)));
    const QRect screen = editor.screen()->availableGeometry();
    const QSize big(400, 300);
    // At the place of 637 a width of 400 would reach 1037 in the editor's coordinates. On a screen
    // narrower than that the dialog has to be pulled back inside.
    const QPoint at = dialogs.Position(SimDialog::SimAnaIn, big);
    EXPECT_TRUE(screen.contains(QRect(at, big))) << at.x() << "," << at.y();
}

TEST_F(SimDialogsTest, ADialogOpensAndStaysClearOfTheOthersAndOfTheViewsWork)
{
    setModel(0);
    editor.move(0, 0);
    t->setting(Setting::ScreenWidth) = 801;    // X0 = 163
    t->setting(Setting::ScreenHeight) = 526;   // Y0 = 25
    // The view's work where the analog dialog's place is, in the editor's pixels.
    std::vector<lcd::PanelRect> work{lcd::PanelRect::Sized(600, 100, 60, 300)};
    // The lambda captures the list by reference, so a later assignment to work is seen by the
    // dialogs without another call of setWork.
    dialogs.setWork([&work] { return work; });
    // frameGeometry is in screen coordinates and includes the window frame, whereas the work
    // rectangles are in the editor's pixels, so these are mapped before the two are compared.
    const auto covers = [&](QWidget* d, const lcd::PanelRect& r) {
        return d->frameGeometry().intersects(QRect(editor.mapToGlobal(QPoint(r.left, r.top)), QSize(r.width(), r.height())));
    };
    dialogs.Create(SimDialog::SimIn);
    // Created second, so it has to avoid the work area and also the input dialog that is already
    // open.
    dialogs.Create(SimDialog::SimAnaIn);
    QWidget* in = dialogs.simIn();
    QWidget* analog = dialogs.simAnaIn();
    const QRect screen = editor.screen()->availableGeometry();
    EXPECT_FALSE(covers(analog, work[0]));
    EXPECT_FALSE(covers(in, work[0]));
    EXPECT_FALSE(analog->frameGeometry().intersects(in->frameGeometry()));
    EXPECT_TRUE(screen.contains(analog->frameGeometry()));

    // The view changes and its work lies under the input dialog: it moves, the other stays.
    const QPoint analogAt = analog->pos();
    const QPoint inAt = editor.mapFromGlobal(in->pos());
    // The new work starts 100 pixels right of and below the input dialog's corner, which puts it
    // under that dialog wherever the first placement left it.
    work = {lcd::PanelRect::Sized(inAt.x() + 100, inAt.y() + 100, 40, 40)};
    dialogs.KeepClearOfView();
    EXPECT_FALSE(covers(in, work[0]));
    EXPECT_FALSE(analog->frameGeometry().intersects(in->frameGeometry()));
    EXPECT_TRUE(screen.contains(in->frameGeometry()));
    EXPECT_EQ(analog->pos(), analogAt);
}
