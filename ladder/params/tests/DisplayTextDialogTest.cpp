#include "ladder/params/DisplayText.h"

#include "DialogTestSupport.h"
#include "ladder/params/AngDispDialog.h"
#include "ladder/params/CharPalette.h"
#include "ladder/params/TextScreenViews.h"
#include "ladder/program/ProgramFile.h"
#include "lcd/LcdCharacters.h"
#include "tests/support/FixedRowEntry.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <map>
#include <set>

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

// The picture of LCD preview cell `cell` in a shot of the preview.
QImage CellPicture(const DisplayText& d, const QImage& shot, GridCell cell)
{
    const TextScreenEditorGrids grids = TextScreenEditorGridsFor(false);
    const CellGrid& g = d.lcdView()->grid();
    return shot.copy(g.cellX(cell.column), g.cellY(cell.row), grids.glyphWidth, grids.glyphHeight);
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

// Every character from U+0000 to U+00FF, and some beyond, offered to the fixed row after
// a "P" and applied: the dialog either takes it, and then the row holds the code whose
// cell shows that character (or its compatibility form), the preview draws it as the
// palette's cell of that code
// draws it (never blank unless a blank), and the screen comes back whole from a saved
// file; or it refuses it with one message that names it, and the text and the row stay
// as they were.
TEST_F(DialogTest, FixedRowTakesExactlyTheCharactersACellShows)
{
    DisplayText d(*t, strings, messages);
    d.show();
    QLineEdit& edit = *d.fixedRowEdit();
    edit.setFocus();
    std::vector<char32_t> offered;
    for (char32_t c = 0; c <= 0xFF; ++c) offered.push_back(c);
    for (const char32_t c : {U'泵', U'€', U'←', U'ア', U'Σ', U'✓', U'\U0001F600'}) offered.push_back(c);
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("fixed-row-" + std::to_string(QCoreApplication::applicationPid()) + ".lqd");
    std::set<char32_t> taken;
    for (const char32_t c : offered) {
        const std::string where = QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper().toStdString();
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QTest::keyClicks(&edit, QStringLiteral("P"));
        messages.shown.clear();
        lrt::test::Offer(edit, c);
        d.fixedRowButton()->click();
        const TextScreenCellsArray& row = d.model().WorkingScreen(0);
        ASSERT_EQ(row[0], F3) << where;
        ASSERT_EQ(row[1], 'P') << where;
        if (edit.text() == QStringLiteral("P")) {
            EXPECT_EQ(row[2], ' ') << where;
            EXPECT_EQ(messages.shown.size(), 1u) << where << " refused without a word";
            if (messages.shown.empty()) continue;
            const platform::Message& m = messages.shown[0];
            EXPECT_EQ(m.textId, DisplayText::FixedRowRefusedText) << where;
            const QString named = QString::fromUcs4(&c, 1);
            EXPECT_TRUE(m.args.size() == 1 && (m.args[0] == named.toStdString() || m.args[0] == where))
                << where << ": the message does not name it";
            continue;
        }
        taken.insert(c);
        // A character the display has goes in as it is; any other as the one character of
        // its compatibility form.
        const QString typed = QString::fromUcs4(&c, 1);
        const QString shown = lcd::LcdCodeOfChar(c) ? typed : typed.normalized(QString::NormalizationForm_KC);
        ASSERT_EQ(shown.toUcs4().size(), 1) << where;
        EXPECT_EQ(edit.text(), QStringLiteral("P") + shown) << where;
        EXPECT_TRUE(messages.shown.empty()) << where;
        const std::uint8_t code = row[2];
        EXPECT_EQ(lcd::LcdCharOfCode(code), shown.toUcs4().at(0)) << where << " became code " << int(code);
        EXPECT_EQ(d.model().Preview()[2], code) << where;
        // The same code from the palette, in row 1.
        ClickLcd(d, {2, 1});
        ClickPalette(d, code);
        const QImage shot = d.lcdView()->grab().toImage();
        EXPECT_EQ(CellPicture(d, shot, {2, 0}), CellPicture(d, shot, {2, 1})) << where << " is drawn unlike its code";
        if (shown != QStringLiteral(" ")) {
            EXPECT_NE(CellPicture(d, shot, {2, 0}), CellPicture(d, shot, {11, 0})) << where << " is drawn blank";
        }
        d.model().WriteBack(*t);
        ASSERT_TRUE(SaveProgramFile(file, *t)) << where;
        auto back = NewProgram(16);
        ASSERT_TRUE(LoadProgramFile(file, *back)) << where;
        EXPECT_EQ(back->textScreen(1), t->textScreen(1)) << where;
    }
    std::filesystem::remove(file);
    // Letters, digits and the signs of ASCII that the display has (the caret and the
    // tilde as the codes that show them), and its accented letters, are taken, and so are
    // the no-break space, the superscript digits and the ordinal indicators as the space,
    // digit or letter they are forms of; the characters whose Latin-1 byte is a field
    // marker or a code that shows something else, and those the display has not, are not.
    for (const char32_t c : {U'0', U'9', U'A', U'Z', U'a', U'z', U' ', U'#', U'.', U':', U'|', U'^', U'~', U'é', U'ñ', U'ò',
                             U'ó', U'ÿ', U'°', U'¥', U'←', U'ア', U'\xA0', U'²', U'ª'})
        EXPECT_TRUE(taken.count(c)) << static_cast<int>(c);
    for (const char32_t c : {U'\0', U'\n', U'\x7F', U'\x80', U'\x9F', U'{', U'}', U'\\', U'ð', U'þ', U'½', U'´',
                             U'\xAD', U'泵', U'€'})
        EXPECT_FALSE(taken.count(c)) << static_cast<int>(c);
}

// A paste that holds a character the display lacks is refused whole: the text before it
// stays, with the cursor where it was, and the message names the character. A paste of
// the display's characters goes in, each as its code.
TEST_F(DialogTest, APasteWithACharacterTheDisplayLacksIsRefusedWhole)
{
    DisplayText d(*t, strings, messages);
    d.show();
    QLineEdit& edit = *d.fixedRowEdit();
    edit.setFocus();
    QTest::keyClicks(&edit, QStringLiteral("Tank"));
    lrt::test::PasteAt(edit, 2, QStringLiteral("°é泵x"));
    EXPECT_EQ(edit.text(), QStringLiteral("Tank"));
    EXPECT_EQ(edit.cursorPosition(), 2);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, DisplayText::FixedRowRefusedText);
    EXPECT_EQ(messages.shown[0].args, std::vector<std::string>{"泵"});
    EXPECT_TRUE(messages.shown[0].beep);

    lrt::test::PasteAt(edit, 4, QStringLiteral(" 25°C ±"));   // as far as the field holds: " 25°C " and the refused "±"
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(edit.text(), QStringLiteral("Tank"));
    lrt::test::PasteAt(edit, 4, QStringLiteral(" 25°Cé"));
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(RowText(d.model().WorkingScreen(0), 0), std::string("\xF3Tank 25") + "\xDC" + "C\x85 ");
    EXPECT_EQ(messages.shown.size(), 2u);
}

namespace {

// The fixed row as the preview shows it after Apply: the cells after the marker, as the
// characters they show, up to the last that is not blank.
QString AppliedRow(DisplayText& d)
{
    d.fixedRowButton()->click();
    const TextScreenCellsArray& row = d.model().WorkingScreen(0);
    QString text;
    for (int k = 1; k < TextScreenColumns; ++k) {
        const auto c = lcd::LcdCharOfCode(row[static_cast<std::size_t>(k)]);
        text += c ? QString::fromUcs4(&*c, 1) : QStringLiteral("?");
    }
    while (text.endsWith(QLatin1Char(' '))) text.chop(1);
    return text;
}

// Shows the dialog with its fixed-row field focused, as the user leaves it to type.
QLineEdit& ShowFixedRow(DisplayText& d)
{
    d.show();
    QApplication::setActiveWindow(&d);
    d.fixedRowEdit()->setFocus();
    return *d.fixedRowEdit();
}

} // namespace

// A paste into the fixed row puts in what fits of it in the cells left free, wherever it
// goes, composed (a letter and its combining accent are one cell), half-width kana and
// full-width letters as their cells, and a message names what was left out; a paste into
// a full row takes nothing and says so; Ctrl+Z takes the paste back and the steps before
// it stay.
TEST_F(DialogTest, FixedRowPasteTakesWhatFitsInTheFreeCells)
{
    DisplayText d(*t, strings, messages);
    QLineEdit& edit = ShowFixedRow(d);
    lrt::test::CheckFixedRowPastes(edit, [&] { return AppliedRow(d); }, messages, DisplayText::FixedRowLeftOutText);
    ASSERT_FALSE(strings.text(DisplayText::FixedRowLeftOutText).empty());
}

// Full-width letters, digits and signs go into the fixed row as the display's own, typed
// or pasted; a character no cell shows is named as the user typed it.
TEST_F(DialogTest, FixedRowTakesCompatibilityFormsAndNamesWhatWasTyped)
{
    DisplayText d(*t, strings, messages);
    QLineEdit& edit = ShowFixedRow(d);
    lrt::test::CheckFixedRowCompatibilityForms(edit, [&] { return AppliedRow(d); }, messages,
                                               DisplayText::FixedRowRefusedText);
}

// Every half-width katakana and sign, U+FF61 to U+FF9F, typed into the fixed row: those
// a cell shows go in as that cell's character and code (ｱ as ア); the others are refused
// with a message that names the character and, among what the display has not, names it
// too, in each language. A letter and its combining accent go in as the accented letter,
// typed one after the other or pasted, never refused as a lone accent.
TEST_F(DialogTest, FixedRowTakesHalfWidthKanaAndComposesAccents)
{
    for (const char* language : {"en", "zh-CN", "zh-TW"}) {
        SCOPED_TRACE(language);
        platform::StringTable table;
        LoadSelvanStrings(table, QString::fromLatin1(language));
        ASSERT_FALSE(table.text(DisplayText::FixedRowRefusedText).empty());
        DisplayText d(*t, table, messages);
        QLineEdit& edit = ShowFixedRow(d);
        lrt::test::CheckFixedRowKanaAndAccents(edit, [&] { return AppliedRow(d); }, messages, table);
    }
}
