/*
 * Drives the shell's dialogs and two conversion functions directly, without exec() or a user. The
 * dialog tests set a widget's index or click a button, call the Cm handlers themselves, then read
 * the result from the dialog and the program tables. The texts expected come from the same string
 * table the dialogs are given, so they are compared by number rather than by wording.
 */
#include "ladder/app/AboutDialog.h"
#include "ladder/app/ProgramFileDialogs.h"
#include "ladder/app/QtVirtualKeys.h"
#include "ladder/app/SelvanApplication.h"
#include "ladder/app/TypeDialog.h"
#include "ladder/program/VirtualKeys.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace selvan;

namespace {
platform::StringTable shellStrings()
{
    platform::StringTable strings;
    LoadSelvanStrings(strings);
    return strings;
}
} // namespace

TEST(TypeDialog, AnOtherModelSelectsModelZeroAndOptionAboveThreeGivesZero)
{
    const platform::StringTable strings = shellStrings();
    ProgramTables t;
    InitStartValues(t);
    PanelState panel;
    t.setting(Setting::ModelCode) = 48;   // not offered in the list
    t.DeviceOptions[5] = 7;
    TypeDialog dialog(t, panel, strings);
    // Neither stored value has a row: 48 falls back to row 1, and option 7 to row 0.
    EXPECT_EQ(dialog.modelList()->count(), 6);
    EXPECT_EQ(dialog.modelList()->currentIndex(), 1);
    EXPECT_EQ(dialog.modelList()->currentText().toStdString(), strings.text(4005));
    EXPECT_EQ(dialog.description()->text().toStdString(), strings.text(4031));
    EXPECT_EQ(dialog.optionList()->currentIndex(), 0);
    EXPECT_TRUE(dialog.optionList()->isEnabled());

    dialog.modelList()->setCurrentIndex(4);   // model 16
    EXPECT_EQ(dialog.description()->text().toStdString(), strings.text(4043));
    // The option's row number is itself the value stored: row 2 puts 2 over the 7 in
    // DeviceOptions[5].
    dialog.optionList()->setCurrentIndex(2);
    dialog.CmOk();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(t.ModelCode(), 16);
    EXPECT_EQ(t.DeviceOptions[5], 2);
}

TEST(TypeDialog, CancelStoresNothing)
{
    const platform::StringTable strings = shellStrings();
    ProgramTables t;
    InitStartValues(t);
    PanelState panel;
    TypeDialog dialog(t, panel, strings);
    dialog.modelList()->setCurrentIndex(3);
    dialog.CmCancel();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // InitStartValues leaves the model code at 0, so 0 here means row 3 was dropped.
    EXPECT_EQ(t.ModelCode(), 0);
}

TEST(AboutDialog, TheWebButtonOpensTheAddressAndTheBoxStaysOpen)
{
    const platform::StringTable strings = shellStrings();
    std::vector<QUrl> opened;
    AboutDialog about(strings, [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    about.show();
    about.webPageButton()->click();
    ASSERT_EQ(opened.size(), 1u);
    // This holds only while text 8001 is written in a form that QUrl gives back unchanged.
    EXPECT_EQ(opened[0].toString().toStdString(), strings.text(8001));
    EXPECT_TRUE(about.isVisible());

    platform::StringTable odd;
    odd.set(8001, "file:///etc/passwd");   // only a web address goes to the desktop
    AboutDialog other(odd, [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    other.CmWebPage();
    // Both dialogs record into the same list, so a size still at 1 shows the second opened
    // nothing.
    EXPECT_EQ(opened.size(), 1u);
}

TEST(ProgramFileDialogs, FilterTextBecomesQtNameFilters)
{
    EXPECT_EQ(QtNameFilter("Ladder programs (*.lqd)|*.lqd|All files (*)|*"), "Ladder programs (*.lqd);;All files (*)");
    // Semicolons between patterns become spaces, a label without its patterns gets them in
    // brackets, and the trailing bar adds no empty filter.
    EXPECT_EQ(QtNameFilter("Ladder programs|*.lqd;*.LQD|"), "Ladder programs (*.lqd *.LQD)");
    EXPECT_EQ(QtNameFilter(""), "*.lqd");
}

TEST(QtVirtualKeys, KeysMapToTheEditorsCodes)
{
    struct Row { int key; Qt::KeyboardModifiers modifiers; int code; };
    // Codes name the key, not the character: Shift+5 arrives as Key_Percent on some layouts and
    // still gives 53. The keypad modifier changes 5 and minus, but not Enter or Left. Qt reports
    // Shift+Tab as Key_Backtab, and an unknown key gives 0.
    const Row rows[] = {
        {Qt::Key_A, Qt::NoModifier, 65},          {Qt::Key_Z, Qt::ShiftModifier, 90},
        {Qt::Key_5, Qt::NoModifier, 53},          {Qt::Key_5, Qt::KeypadModifier, vk::Numpad0 + 5},
        {Qt::Key_Percent, Qt::ShiftModifier, 53}, {Qt::Key_Control, Qt::ControlModifier, vk::Control},
        {Qt::Key_PageDown, Qt::NoModifier, 34},   {Qt::Key_Delete, Qt::NoModifier, 46},
        {Qt::Key_F1, Qt::NoModifier, 112},        {Qt::Key_Return, Qt::NoModifier, 13},
        {Qt::Key_Enter, Qt::KeypadModifier, 13},  {Qt::Key_Minus, Qt::NoModifier, vk::OemMinus},
        {Qt::Key_Minus, Qt::KeypadModifier, vk::Subtract}, {Qt::Key_Left, Qt::KeypadModifier, vk::Left},
        {Qt::Key_Backtab, Qt::ShiftModifier, vk::Tab}, {Qt::Key_unknown, Qt::NoModifier, 0},
    };
    // The key is printed because every row fails at this same line.
    for (const Row& r : rows) EXPECT_EQ(virtualKeyOf(r.key, r.modifiers), r.code) << r.key;
}
