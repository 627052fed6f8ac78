// The contact and coil dialogs driven as a user drives them: clicks and keys on the
// offscreen platform, OK, and the bytes that reach the program tables.
#include "ladder/editor/CommentDialogModel.h"
#include "ladder/editor/ElementPresets.h"
#include "ladder/params/CoilOutEdit.h"
#include "ladder/params/ContactEdit.h"
#include "ladder/params/ParamTexts.h"
#include "ladder/params/QtElementDialogs.h"
#include "ladder/program/DefaultParams.h"
#include "ladder/program/ProgramTables.h"
#include "ladder/sim/RunTimeTables.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>
#include <vector>

using namespace selvan;

namespace {
// Each test gets a fresh fixture, so program tables changed by one test do not reach the next. The
// dialogs work on these shared tables, and messages go to a recording sink, where a test can count
// them. The helpers act through focus, keys and clicks, so Show must come before them. An ASSERT
// in a helper ends only that helper, and GoogleTest allows it only in functions that return void.
class ParamDialogs : public ::testing::Test {
protected:
    ParamDialogs()
    {
        InitStartValues(t);
        // The tests pass the same model code, 52, to CoilTabIndex; change them together, or tabs
        // and tables belong to different models.
        t.setting(Setting::ModelCode) = 52;
        LoadDefaultParams(t);
        strings.loadFile(std::filesystem::path(LRT_SOURCE_DIR_DEFAULT) / "resources/selvan/strings-en.txt");
    }

    // Shows the dialog and makes it the active window, so that keys reach its focus.
    static void Show(QDialog& d)
    {
        d.show();
        // Qt reports a focus widget only within the active window, and Type needs one.
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    }

    // Focuses a widget and types into it, the way a user would after clicking it.
    static void Type(QWidget* w, const QString& keys, bool replace = true)
    {
        ASSERT_NE(w, nullptr);
        w->setFocus();
        // The keys go to whichever widget really took the focus, since a control may hand it on to
        // a focus proxy.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // Ctrl+A selects the old text, so the first key replaces it. With empty keys the text just
        // stays selected.
        if (replace) QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(focus, keys);
    }

    static void Choose(QWidget* w, int index)
    {
        auto* combo = qobject_cast<QComboBox*>(w);
        ASSERT_NE(combo, nullptr);
        // setCurrentIndex also works on a hidden or disabled box, which a user could not operate,
        // so that is ruled out first.
        ASSERT_TRUE(combo->isVisible() && combo->isEnabled());
        combo->setCurrentIndex(index);
        emit combo->activated(index);   // what a choice from the open list reports
    }

    // A refused entry keeps the dialog open, so a click here does not mean acceptance; the tests
    // check result() or isVisible() afterwards.
    static void PressOk(QDialog& d)
    {
        auto* box = d.findChild<QDialogButtonBox*>();
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }

    static void ClickTab(QTabBar* tabs, int index)
    {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    }

    std::array<std::uint8_t, 9> Bytes(BlockKind kind, int n) const
    {
        std::array<std::uint8_t, 9> b{};
        // Byte 0 of the block is skipped, so index 0 here is byte 1 of the block. A test that
        // writes to t.block directly counts one higher than one that compares Bytes.
        for (std::size_t i = 0; i < b.size(); ++i) b[i] = t.block(kind, n)[i + 1];
        return b;
    }

    ProgramTables t;
    RunTimeTables run;
    platform::StringTable strings;
    // Messages pile up in sink.shown for the whole test, so a test that counts them after several
    // steps has to clear it first.
    platform::RecordingMessageSink sink;
};
} // namespace

TEST_F(ParamDialogs, ContactChosenWithMouseAndKeys)
{
    // This dialog is given no program tables; the choice is read from its model after OK.
    ContactEdit d(0, ContactTabIndex(0, 'I'), 3, false, strings, sink);
    Show(d);
    auto* tabs = qobject_cast<QTabBar*>(d.control(ContactCtl::Tabs));
    ASSERT_EQ(tabs->count(), 12);
    ClickTab(tabs, 2);                                    // Q
    EXPECT_EQ(qobject_cast<QLabel*>(d.control(ContactCtl::Letter))->text(), "Q");
    EXPECT_EQ(qobject_cast<QLabel*>(d.control(ContactCtl::NumberHint))->text(), "(1~8)");
    Type(d.control(ContactCtl::Number), "5");
    QTest::mouseClick(d.control(ContactCtl::NormallyClosed), Qt::LeftButton);
    PressOk(d);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.model().Result().Letter, 'Q');
    EXPECT_EQ(d.model().Result().Number, 5);
    EXPECT_TRUE(d.model().Result().NormallyClosed);
}

TEST_F(ParamDialogs, ContactRefusesANumberOutsideTheKind)
{
    ContactEdit d(0, ContactTabIndex(0, 'Q'), 1, false, strings, sink);
    Show(d);
    Type(d.control(ContactCtl::Number), "A");
    PressOk(d);
    EXPECT_TRUE(d.isVisible());                           // stays open
    // This has to be an ASSERT, because reading shown[0] of an empty list would be undefined.
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].textId, ParamText::ContactNumberInvalid);
    // A blank cell has no contact type to choose, and OK now accepts it with a space as the
    // letter.
    ClickTab(qobject_cast<QTabBar*>(d.control(ContactCtl::Tabs)), 11);   // blank cell
    EXPECT_FALSE(d.control(ContactCtl::NormallyOpen)->isEnabled());
    PressOk(d);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.model().Result().Letter, ' ');
}

TEST_F(ParamDialogs, TimerPresetTypedIntoThePictureMask)
{
    CoilOutEdit d({t, &run, strings, sink}, CoilTabIndex(52, 'T'), 4, 1, false);
    Show(d);
    EXPECT_EQ(d.tabs()->tabText(d.tabs()->currentIndex()), "T");
    Type(d.control(CoilCtl::Value1), "123");              // the mask puts in the point
    EXPECT_EQ(qobject_cast<QLineEdit*>(d.control(CoilCtl::Value1))->text(), "12.3");
    // The mode comes before the operand, since Choose and the check below need the operand box
    // enabled.
    Choose(d.control(CoilCtl::Mode), 1);                  // mode 2: a reset contact
    ASSERT_TRUE(d.control(CoilCtl::Operand2Kind)->isEnabled());
    Choose(d.control(CoilCtl::Operand2Kind), 4);          // M
    Type(d.control(CoilCtl::Operand2Number), "Z");        // refused by the filter
    Type(d.control(CoilCtl::Operand2Number), "B");
    PressOk(d);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Choosing index 1 gives mode 2, the high nibble of 0x21. The value 12.3 is stored as 12.30,
    // so its digits become 0x12 and 0x30, and the operand follows as the characters M and B.
    EXPECT_EQ(Bytes(BlockKind::T, 4), (std::array<std::uint8_t, 9>{0x21, 0x12, 0x30, 'M', 'B', 0, 0, 0, 0}));
}

// The picture fills in its point itself, typed or pasted: that change is one undo step of
// its own, Ctrl+Z takes back exactly it, and the steps before it stay.
TEST_F(ParamDialogs, APictureFilledInIsOneUndoStepAndTheEarlierStepsStay)
{
    CoilOutEdit d({t, &run, strings, sink}, CoilTabIndex(52, 'T'), 4, 1, false);
    Show(d);
    auto* edit = qobject_cast<QLineEdit*>(d.control(CoilCtl::Value1));
    ASSERT_NE(edit, nullptr);
    // The starting text is kept because the last undo must lead back to it, whatever the default
    // is.
    const QString shown = edit->text();
    const auto undo = [edit] { QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier); };

    // Type replaces the selected text, so "12" is one step. The "3" would make "123", which does
    // not fit, and the rewrite to "12.3" is the second step.
    Type(edit, "12");
    QTest::keyClicks(edit, "3");                          // the picture puts in the point
    EXPECT_EQ(edit->text().toStdString(), "12.3");
    undo();
    EXPECT_EQ(edit->text().toStdString(), "12");
    undo();
    EXPECT_EQ(edit->text().toStdString(), shown.toStdString());

    // Typing after an undo discards the steps that could have been redone, so the history now
    // begins again from the starting text.
    Type(edit, "5");
    QApplication::clipboard()->setText(QStringLiteral("67"));
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);   // "567" reshaped to the picture
    EXPECT_EQ(edit->text().toStdString(), "56.7");
    undo();
    EXPECT_EQ(edit->text().toStdString(), "5");
    undo();
    EXPECT_EQ(edit->text().toStdString(), shown.toStdString());
    // Two steps were undone, the paste and the "5". One redo brings back only the "5".
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);   // redo
    EXPECT_EQ(edit->text().toStdString(), "5");
    PressOk(d);                                           // the dialog holds what the field shows
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The shown "5" means 05.00, stored as 0x05 and 0x00. Had the dialog kept the undone 56.7,
    // these bytes would be 0x56 and 0x70.
    EXPECT_EQ(Bytes(BlockKind::T, 4)[1], 0x05);
    EXPECT_EQ(Bytes(BlockKind::T, 4)[2], 0x00);
}

// A paste into a picture value takes what fits of it, the picture's literals filled in,
// and one message names what was left out and the form the value is typed in; a paste of
// which nothing fits says so the same way and leaves the value as it was. Keys typed
// beyond the picture are refused without a word, as the picture does with every key. The
// cut paste is one undo step.
TEST_F(ParamDialogs, APastedPictureValueTakesWhatFitsAndSaysWhatWasLeftOut)
{
    struct Case {
        char kind;
        const char* held;     // typed first
        const char* pasted;   // pasted at the end
        const char* taken;
        const char* leftOut;  // empty: no message
        const char* form;
    };
    // The timer picture has room for four digits: "123456" fills it as 12.34 and leaves "56". In
    // "1.2.3" the second point fits nowhere, so ".3" is left out. The counter picture takes six
    // digits and has no point.
    const Case cases[] = {
        {'T', "", "123456", "12.34", "56", "##.##"},
        {'T', "", "12.345", "12.34", "5", "##.##"},
        {'T', "", "12345", "12.34", "5", "##.##"},
        {'T', "", "9876", "98.76", "", ""},
        {'T', "12", "3456", "12.34", "56", "##.##"},
        {'T', "12.34", "5", "12.34", "5", "##.##"},
        {'T', "", "abc", "", "abc", "##.##"},
        {'T', "", "1.2.3", "1.2", ".3", "##.##"},
        {'C', "", "1234567", "123456", "7", "######"},
        {'C', "123456", "78", "123456", "78", "######"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.kind) + ": " + c.held + " + " + c.pasted);
        // No case presses OK, so each new dialog for the same block starts from the same tables.
        CoilOutEdit d({t, &run, strings, sink}, CoilTabIndex(52, c.kind), 4, 1, false);
        Show(d);
        auto* edit = qobject_cast<QLineEdit*>(d.control(CoilCtl::Value1));
        ASSERT_NE(edit, nullptr);
        Type(edit, "");
        // Type with no keys only selects the old value; Backspace then empties the field, so that
        // rows with nothing held start from an empty text.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, c.held);
        ASSERT_EQ(edit->text().toStdString(), c.held);
        // The sink outlives the dialogs of this loop, and a message from an earlier case would
        // spoil the count.
        sink.shown.clear();
        QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit->text().toStdString(), c.taken);
        if (*c.leftOut == 0) {
            EXPECT_TRUE(sink.shown.empty());
        } else {
            EXPECT_EQ(sink.shown.size(), 1u);
            // An EXPECT with this guard, in place of an ASSERT, lets the remaining cases run when
            // one fails.
            if (sink.shown.size() == 1) {
                EXPECT_EQ(sink.shown[0].textId, ParamText::ValueLeftOut);
                EXPECT_EQ(sink.shown[0].args, (std::vector<std::string>{c.leftOut, c.form}));
                EXPECT_TRUE(sink.shown[0].beep);
            }
        }
        // Where nothing was taken, the paste left no step of its own, and Ctrl+Z would take back
        // the held text instead.
        if (std::string_view(c.taken) != c.held) {
            QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(edit->text().toStdString(), c.held) << "Ctrl+Z after the paste";
        }
    }
    // The checks above compare only text ids, so this one makes sure that the loaded string file
    // has words for the message.
    ASSERT_FALSE(strings.text(ParamText::ValueLeftOut).empty());

    CoilOutEdit d({t, &run, strings, sink}, CoilTabIndex(52, 'T'), 4, 1, false);
    Show(d);
    auto* edit = qobject_cast<QLineEdit*>(d.control(CoilCtl::Value1));
    sink.shown.clear();
    Type(edit, "123456x");
    EXPECT_EQ(edit->text().toStdString(), "12.34");
    EXPECT_TRUE(sink.shown.empty()) << "keys typed beyond the picture";
}

// The pulse radio makes a pair of timers 9 and 10. It brings up the second value, locks the mode
// and reports function 4, and OK writes both blocks, with mode 7 in the high nibble of 0x71.
TEST_F(ParamDialogs, PairedTimerThroughThePulseRadio)
{
    CoilOutEdit d({t, &run, strings, sink}, CoilTabIndex(52, 'T'), 9, 1, false);
    Show(d);
    EXPECT_FALSE(d.control(CoilCtl::Value2)->isVisible());
    QTest::mouseClick(d.control(CoilCtl::FunctionPulse), Qt::LeftButton);
    EXPECT_TRUE(d.control(CoilCtl::Value2)->isVisible());
    EXPECT_FALSE(d.control(CoilCtl::Mode)->isEnabled());
    Type(d.control(CoilCtl::Value2), "3");
    PressOk(d);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.model().Result().Function, 4);
    EXPECT_EQ(Bytes(BlockKind::T, 9)[0], 0x71);
    EXPECT_EQ(Bytes(BlockKind::T, 10)[0], 0x71);
    EXPECT_EQ(Bytes(BlockKind::T, 10)[2], 0x00);
    EXPECT_EQ(Bytes(BlockKind::T, 10)[1], 0x03);          // "3" at 0.01 s: 03.00
    // The second timer's record names TA; A is the tenth number character, so that is timer 10.
    EXPECT_EQ(Bytes(BlockKind::T, 10)[3], 'T');
    EXPECT_EQ(Bytes(BlockKind::T, 10)[4], 'A');
}

TEST_F(ParamDialogs, CounterInFrequencyMode)
{
    CoilOutEdit d({t, &run, strings, sink}, CoilTabIndex(52, 'C'), 2, 1, false);
    Show(d);
    // Index 7 is mode 8, the high nibble of 0x82. The gate time then shows and the second operand
    // is hidden, so the mode must be chosen before the fields below are filled.
    Choose(d.control(CoilCtl::Mode), 7);
    EXPECT_TRUE(d.control(CoilCtl::GateTime)->isVisible());
    EXPECT_FALSE(d.control(CoilCtl::Operand2Kind)->isVisible());
    Type(d.control(CoilCtl::Value1), "1234");
    Type(d.control(CoilCtl::Value2), "100");
    // A point with no decimals is a complete entry; "1." stands for 01.00.
    Type(d.control(CoilCtl::GateTime), "1.");
    Type(d.control(CoilCtl::Operand1Number), "2");
    PressOk(d);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The digits of 001234 are not stored side by side: 0x12 is at index 2 and the last pair,
    // 0x34, at index 5.
    EXPECT_EQ(Bytes(BlockKind::C, 2), (std::array<std::uint8_t, 9>{0x82, 0x00, 0x12, 0x00, 0x01, 0x34, 0x00, 0x01, 0x00}));
}

TEST_F(ParamDialogs, ClockRefusalFocusesTheField)
{
    CoilOutEdit d({t, &run, strings, sink}, CoilTabIndex(52, 'R'), 1, 1, false);
    Show(d);
    Type(d.control(CoilCtl::Field1), "24");
    PressOk(d);
    EXPECT_TRUE(d.isVisible());
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].textId, ParamText::TimeInvalid);
    EXPECT_EQ(QApplication::focusWidget(), d.control(CoilCtl::Field1));
    // The refused text is left selected, so that the next key replaces it.
    EXPECT_EQ(qobject_cast<QLineEdit*>(d.control(CoilCtl::Field1))->selectedText(), "24");
    Type(d.control(CoilCtl::Field1), "7");
    Choose(d.control(CoilCtl::Setting1), 1);              // Monday
    PressOk(d);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(Bytes(BlockKind::R, 1)[0], 0x10);
    EXPECT_EQ(Bytes(BlockKind::R, 1)[1], 0x01);
    // The second OK goes through in the same dialog, and the 7 typed into Field1 is stored as the
    // BCD byte 0x07.
    EXPECT_EQ(Bytes(BlockKind::R, 1)[3], 0x07);
}

TEST_F(ParamDialogs, DamagedRecordIsShownRepairedWithANotice)
{
    // The damage has to be in the table before the dialog is built, because the notice and the
    // repaired mode are checked before any input.
    t.block(BlockKind::G, 2)[1] = 0x9F;                   // mode 9
    t.block(BlockKind::G, 2)[4] = 'Z';                    // Ax names nothing
    CoilOutEdit d({t, &run, strings, sink}, CoilTabIndex(52, 'G'), 2, 1, true);
    Show(d);
    auto* notice = d.findChild<QLabel*>(QStringLiteral("RecordRepaired"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(qobject_cast<QComboBox*>(d.control(CoilCtl::Mode))->currentText(), "1");
    PressOk(d);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // OK writes the repaired values back: mode 9 has become 1, and the Z has become operand number
    // 1.
    EXPECT_EQ(t.block(BlockKind::G, 2)[1], 0x10);
    EXPECT_EQ(t.block(BlockKind::G, 2)[4], '1');

    // A second dialog on the same block finds the record in order. The notice label still exists
    // there but is hidden, so the test asks for visibility and not for null.
    CoilOutEdit sound({t, &run, strings, sink}, CoilTabIndex(52, 'G'), 2, 1, true);
    Show(sound);
    EXPECT_FALSE(sound.findChild<QLabel*>(QStringLiteral("RecordRepaired"))->isVisible());
}

TEST_F(ParamDialogs, CancelWritesNothing)
{
    // A full copy, taken before the dialog gets the live tables, is what the result is compared
    // with.
    const ProgramTables before = t;
    CoilOutEdit d({t, &run, strings, sink}, CoilTabIndex(52, 'P'), 1, 1, false);
    Show(d);
    Type(d.control(CoilCtl::Value1), "777");
    Choose(d.control(CoilCtl::Setting1), 3);
    d.reject();
    EXPECT_EQ(t.PwmParams, before.PwmParams);
    EXPECT_EQ(t.BlockParamTable, before.BlockParamTable);
}

TEST_F(ParamDialogs, ElementDialogsRunModally)
{
    QWidget parent;
    QtElementDialogs dialogs(&parent, t, &run, strings, sink);
    const auto pressOkOnTheModal = [] {
        // The modal call blocks until its dialog closes, so the press is queued beforehand and
        // runs inside the dialog's own event loop. A single shot serves one dialog; it must be
        // armed again before each call.
        QTimer::singleShot(0, [] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!modal) return;
            auto* box = modal->findChild<QDialogButtonBox*>();
            if (box) box->button(QDialogButtonBox::Ok)->click();
        });
    };
    pressOkOnTheModal();
    const auto contact = dialogs.ContactEdit(ContactTabIndex(52, 'M'), 7, true);
    ASSERT_TRUE(contact.has_value());
    EXPECT_EQ(contact->Letter, 'M');
    EXPECT_EQ(contact->Number, 7);
    EXPECT_TRUE(contact->NormallyClosed);

    pressOkOnTheModal();
    const auto coil = dialogs.CoilOutEdit(CoilTabIndex(52, 'H'), 3, 1, false);
    ASSERT_TRUE(coil.has_value());
    EXPECT_EQ(coil->Letter, 'H');
    EXPECT_EQ(coil->Number, 3);

    QTimer::singleShot(0, [] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) modal->reject();
    });
    // A rejected dialog gives an empty optional, which keeps Cancel apart from any real choice.
    EXPECT_FALSE(dialogs.CoilOutEdit(CoilTabIndex(52, 'Q'), 1, 1, false).has_value());

    CommentDialogModel comment(t, 0);
    EXPECT_FALSE(dialogs.CommentDialog(comment));         // no comment dialog given
    // The comment dialog is an optional callback. Without one the call returns false; with one,
    // its answer is passed on.
    QtElementDialogs withComments(&parent, t, &run, strings, sink, [](CommentDialogModel&) { return true; });
    EXPECT_TRUE(withComments.CommentDialog(comment));
}

// With LRT_SHOT_DIR set, pictures of the dialogs are written there for a look.
TEST_F(ParamDialogs, DialogsRenderEveryPage)
{
    // When the variable is not set, the string is empty and nothing is saved, but each page is
    // still rendered and checked.
    const QString dir = qEnvironmentVariable("LRT_SHOT_DIR");
    ContactEdit contact(0, ContactTabIndex(0, 'I'), 4, true, strings, sink);
    Show(contact);
    EXPECT_FALSE(contact.grab().isNull());
    if (!dir.isEmpty()) contact.grab().save(QDir(dir).filePath("contact.png"));
    // The trailing blank is a tab of its own, the empty cell. A string_view leaves out the
    // terminating zero, which a loop over the bare literal would visit as well.
    for (const char kind : std::string_view("QTCGRPL ")) {
        // The timer opens with 4, the function that the pulse radio reports, where the other kinds
        // get 1.
        CoilOutEdit coil({t, &run, strings, sink}, CoilTabIndex(52, kind), kind == 'T' ? 3 : 1, kind == 'T' ? 4 : 1, false);
        Show(coil);
        const QPixmap shot = coil.grab();
        EXPECT_FALSE(shot.isNull());
        // The blank kind is written as an underscore, so its picture is named coil-_.png.
        if (!dir.isEmpty()) shot.save(QDir(dir).filePath(QStringLiteral("coil-%1.png").arg(kind == ' ' ? '_' : kind)));
    }
}
