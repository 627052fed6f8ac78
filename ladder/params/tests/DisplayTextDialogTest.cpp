#include "ladder/params/DisplayText.h"

#include "DialogTestSupport.h"
#include "ladder/params/AngDispDialog.h"
#include "ladder/params/CharPalette.h"
#include "ladder/params/TextScreenViews.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

using namespace selvan;
using namespace selvan::test;

namespace {

void ClickPalette(DisplayText& d, std::uint8_t code)
{
    QTest::mouseClick(d.paletteView(), Qt::LeftButton, {}, d.paletteView()->cellPoint(PaletteCellOf(code)));
}

void ClickLcd(DisplayText& d, GridCell cell)
{
    QTest::mouseClick(d.lcdView(), Qt::LeftButton, {}, d.lcdView()->cellPoint(cell));
}

std::string StoredRow(const ProgramTables& t, int n, int r)
{
    const TextScreen& s = t.textScreen(n);
    return std::string(s.begin() + r * TextScreenColumns, s.begin() + (r + 1) * TextScreenColumns);
}

} // namespace

TEST_F(DialogTest, TypedCharactersReachTheProgramOnlyOnOk)
{
    DisplayText d(*t, strings, messages);
    d.show();
    ASSERT_EQ(d.screenTabs()->count(), 15);
    EXPECT_EQ(d.screenTabs()->tabText(0), "H1");
    EXPECT_EQ(d.screenTabs()->tabText(9), "HA");
    EXPECT_EQ(d.screenTabs()->tabText(14), "HF");
    EXPECT_FALSE(d.modeBox()->isChecked());
    EXPECT_TRUE(d.rowFieldsBox()->isChecked());
    EXPECT_TRUE(d.blinkTimer().isActive());

    ClickLcd(d, {2, 1});
    ClickPalette(d, 'H');
    ClickPalette(d, 'i');
    QTest::mouseClick(d.paletteView(), Qt::LeftButton, {}, d.paletteView()->cellPoint({26, 7}));   // the empty cell
    EXPECT_EQ(RowText(d.model().Preview(), 1), Plain("  Hi"));
    EXPECT_EQ(StoredRow(*t, 1, 1), Plain(""));

    QTest::mouseClick(d.okButton(), Qt::LeftButton);
    EXPECT_EQ(d.result(), DisplayText::ResultOk);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.blinkTimer().isActive());
    EXPECT_EQ(StoredRow(*t, 1, 1), Plain("  Hi"));
    for (int n = 1; n <= TextScreenCount; ++n) EXPECT_EQ(t->block(BlockKind::H, n)[1], 0x20) << n;
}

TEST_F(DialogTest, ModeRowFieldsAndAListChoiceOnAnotherScreen)
{
    DisplayText d(*t, strings, messages);
    d.show();
    d.screenTabs()->setCurrentIndex(2);
    QTest::mouseClick(d.modeBox(), Qt::LeftButton);
    QTest::mouseClick(d.rowFieldsBox(), Qt::LeftButton);
    EXPECT_FALSE(d.rowFieldsBox()->isChecked());
    ClickLcd(d, {3, 1});
    QComboBox* inputs = d.fieldList(FieldList::Inputs);
    EXPECT_EQ(inputs->currentIndex(), -1);
    QTest::keyClick(inputs, Qt::Key_Down);    // "I1"
    EXPECT_EQ(d.model().Cursor(), (TextCell{6, 1}));
    EXPECT_EQ(RowText(d.model().Preview(), 1), Plain("   #I1"));

    d.screenTabs()->setCurrentIndex(0);       // the other screen shows its own choices
    EXPECT_FALSE(d.modeBox()->isChecked());
    EXPECT_TRUE(d.rowFieldsBox()->isChecked());
    EXPECT_EQ(d.model().Cursor(), (TextCell{6, 1}));

    QTest::mouseClick(d.okButton(), Qt::LeftButton);
    EXPECT_EQ(StoredRow(*t, 3, 1), "   " + std::string(1, F2) + "I1      ");
    EXPECT_EQ(t->block(BlockKind::H, 3)[1], 0x10);
    EXPECT_EQ(t->block(BlockKind::H, 1)[1], 0x20);
}

TEST_F(DialogTest, ClosingAfterAChangeAsks)
{
    DisplayText d(*t, strings, messages);
    d.show();
    ClickPalette(d, 'Q');
    messages.answers = {platform::MessageAnswer::Cancel};
    EXPECT_FALSE(d.close());
    EXPECT_TRUE(d.isVisible());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, 1042);
    EXPECT_EQ(messages.shown[0].captionId, 1003);
    EXPECT_EQ(messages.shown[0].buttons, platform::MessageButtons::YesNoCancel);
    EXPECT_EQ(messages.shown[0].defaultAnswer, platform::MessageAnswer::No);
    EXPECT_EQ(messages.shown[0].icon, platform::MessageIcon::Question);

    messages.answers = {platform::MessageAnswer::Yes};
    EXPECT_TRUE(d.close());
    EXPECT_EQ(d.result(), DisplayText::ResultOk);
    EXPECT_EQ(t->textScreen(1)[0], 'Q');
}

TEST_F(DialogTest, NoAtTheQuestionAndEscapeDiscardTheChanges)
{
    DisplayText asked(*t, strings, messages);
    asked.show();
    ClickPalette(asked, 'Q');
    messages.answers = {platform::MessageAnswer::No};
    EXPECT_TRUE(asked.close());
    EXPECT_EQ(asked.result(), DisplayText::ResultCancel);

    DisplayText escaped(*t, strings, messages);
    escaped.show();
    ClickPalette(escaped, 'Q');
    QTest::keyClick(&escaped, Qt::Key_Escape);
    EXPECT_FALSE(escaped.isVisible());
    EXPECT_EQ(escaped.result(), DisplayText::ResultCancel);

    DisplayText unchanged(*t, strings, messages);
    unchanged.show();
    EXPECT_TRUE(unchanged.close());
    EXPECT_EQ(unchanged.result(), DisplayText::ResultCancel);

    EXPECT_EQ(messages.shown.size(), 1u);      // only the changed dialog closed by its button asked
    EXPECT_EQ(t->textScreen(1)[0], ' ');
}

TEST_F(DialogTest, TheScalingDialogsChangesStayWhenTheEditorIsCancelled)
{
    DisplayText d(*t, strings, messages);
    d.show();
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* scaling = qobject_cast<AngDispDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(scaling, nullptr);
        seen = true;
        scaling->gainEdit()->setText("25");
        QTest::mouseClick(scaling->okButton(), Qt::LeftButton);
    });
    QTest::mouseClick(d.scalingButton(), Qt::LeftButton);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(d.isVisible());
    d.CmCancel();
    EXPECT_EQ(t->block(BlockKind::A, 1)[1], 0x00);
    EXPECT_EQ(t->block(BlockKind::A, 1)[2], 0x25);
    EXPECT_TRUE(t->Mode.Modified);
}

TEST_F(DialogTest, EnterInTheFixedRowAppliesItAndKeepsTheDialogOpen)
{
    DisplayText d(*t, strings, messages);
    d.show();
    d.fixedRowEdit()->setFocus();
    QTest::keyClicks(d.fixedRowEdit(), "Pump on: 12 and more");
    EXPECT_EQ(d.fixedRowEdit()->text(), "Pump on: 12");
    QTest::keyClick(d.fixedRowEdit(), Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(RowText(d.model().Preview(), 0), " Pump on: 12");
    EXPECT_EQ(d.model().Cursor(), (TextCell{0, 1}));
    int position = 0;
    QString withMarker = QString(QChar(0xF0)) + "x";
    EXPECT_EQ(d.fixedRowEdit()->validator()->validate(withMarker, position), QValidator::Invalid);

    QTest::mouseClick(d.clearButton(), Qt::LeftButton);
    EXPECT_EQ(RowText(d.model().WorkingScreen(0), 0), Plain(""));
}

TEST_F(DialogTest, TheBlinkTimerTogglesTheCursorStripAndLargeFontsUseTheLargerGrid)
{
    t->Mode.LargeFonts = true;
    DisplayText d(*t, strings, messages, DisplayText::TemplateLarge);
    EXPECT_EQ(d.blinkTimer().interval(), 400);
    EXPECT_EQ(d.lcdView()->grid().pitchX, 16);
    EXPECT_EQ(d.paletteView()->grid().pitchY, 25);
    const bool before = d.model().BlinkPhase();
    d.EvTimer(9106);
    EXPECT_EQ(d.model().BlinkPhase(), before);
    d.EvTimer(DisplayText::BlinkTimerId);
    EXPECT_NE(d.model().BlinkPhase(), before);
}
