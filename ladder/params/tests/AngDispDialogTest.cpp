/*
 * Drives the per-channel gain and offset dialog with Qt key and mouse events and checks the A
 * block records behind it. Edits survive a switch between channels inside the dialog, reach the
 * table together on OK, and are dropped on Escape, which leaves the Modified flag clear as well.
 */
#include "ladder/params/AngDispDialog.h"

#include "DialogTestSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace selvan;
using namespace selvan::test;

namespace {
// The text goes in as key events because setText() would bypass a validator on the edit, and the
// filtering of typed keys is part of what is checked.
void Retype(QLineEdit* edit, const char* text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}
} // namespace

TEST_F(DialogTest, ScalingEditsOfEachChannelAreWrittenOnOk)
{
    AngDispDialog d(*t, strings);
    d.show();
    EXPECT_TRUE(d.channelButton(1)->isChecked());
    EXPECT_TRUE(d.channelButton(4)->isEnabled());
    EXPECT_EQ(d.gainEdit()->text(), "10");
    EXPECT_EQ(d.offsetEdit()->text(), "0");

    Retype(d.gainEdit(), "2x5");               // the edit takes digits only
    EXPECT_EQ(d.gainEdit()->text(), "25");
    Retype(d.offsetEdit(), "-7");
    QTest::mouseClick(d.channelButton(2), Qt::LeftButton);
    EXPECT_TRUE(d.channelButton(2)->isChecked());
    EXPECT_EQ(d.gainEdit()->text(), "10");
    Retype(d.gainEdit(), "0");
    Retype(d.offsetEdit(), "+9");
    QTest::mouseClick(d.channelButton(1), Qt::LeftButton);
    EXPECT_EQ(d.gainEdit()->text(), "25");
    EXPECT_EQ(d.offsetEdit()->text(), "-7");
    EXPECT_EQ(t->block(BlockKind::A, 1)[2], 0x10);   // nothing written before OK

    QTest::mouseClick(d.okButton(), Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Gain 25 is stored as the digit pairs 00 25. Offset -7 becomes 10 07, where the leading 1
    // carries the minus sign. On channel 2 the typed gain 0 is stored as 1, and +9 gives 00 09.
    EXPECT_EQ(t->block(BlockKind::A, 1), (BlockRecord{0x81, 0x00, 0x25, 0x10, 0x07, 0, 0, 0, 0, 0}));
    EXPECT_EQ(t->block(BlockKind::A, 2), (BlockRecord{0x82, 0x00, 0x01, 0x00, 0x09, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(t->Mode.Modified);
}

TEST_F(DialogTest, TwoInputModelsOfferTwoChannelsAndCancelWritesNothing)
{
    t->setting(Setting::ModelCode) = 66;
    // The whole table is copied, so a write to any channel's record would show up, not only one to
    // channel 1.
    const auto before = t->BlockParamTable;
    AngDispDialog d(*t, strings);
    d.show();
    EXPECT_TRUE(d.channelButton(2)->isEnabled());
    EXPECT_FALSE(d.channelButton(3)->isEnabled());
    EXPECT_FALSE(d.channelButton(4)->isEnabled());
    Retype(d.gainEdit(), "999");
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(t->BlockParamTable, before);
    EXPECT_FALSE(t->Mode.Modified);
}
