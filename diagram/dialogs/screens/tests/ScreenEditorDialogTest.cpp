#include "diagram/dialogs/screens/GlyphEditorDialog.h"
#include "diagram/dialogs/screens/ScreenCanvas.h"
#include "diagram/dialogs/screens/ScreenEditorDialog.h"
#include "diagram/dialogs/screens/ScreenStrings.h"
#include "diagram/dialogs/screens/tests/EveryDisplayableBlock.h"
#include "diagram/dialogs/tests/ItemViewClicking.h"
#include "diagram/link/ProgramDownload.h"
#include "diagram/model/BlockClasses.h"
#include "diagram/model/DiagramDocument.h"
#include "lcd/LcdCharacters.h"
#include "tests/support/FixedRowEntry.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QCheckBox>
#include <QFont>
#include <QKeyEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace dorvik {
namespace {

// Saves a picture of a window when LRT_SHOT_DIR names a folder.
void SaveShot(QWidget& w, const char* name)
{
    const QByteArray dir = qgetenv("LRT_SHOT_DIR");
    if (!dir.isEmpty()) w.grab().save(QString::fromUtf8(dir) + QLatin1Char('/') + QLatin1String(name) + ".png");
}

GlyphFont DiagonalFont()
{
    std::vector<std::uint8_t> bytes(16 * 94 * GlyphBytes, 0);
    for (std::size_t g = 0; g < bytes.size() / GlyphBytes; ++g)
        for (int y = 0; y < 16; ++y) {
            bytes[g * GlyphBytes + static_cast<std::size_t>(2 * y + y / 8)] |= static_cast<std::uint8_t>(0x80 >> (y % 8));
            bytes[g * GlyphBytes + static_cast<std::size_t>(2 * y)] |= 0x80;
        }
    return GlyphFont(std::move(bytes));
}

struct ScreenDialogFixture : ::testing::Test {
    platform::StringTable strings;
    platform::RecordingMessageSink messages;
    GlyphFont font = DiagonalFont();
    BuiltinGlyphTable builtin{};
    ScreenEditorSupport support;
    CMirelPCDoc doc;

    ScreenDialogFixture()
    {
        strings.loadFile(std::filesystem::path(LRT_SOURCE_DIR_DEFAULT) / "resources/dorvik/strings-en.txt");
        support.strings = &strings;
        support.messages = &messages;
        support.glyphFont = &font;
        support.builtinGlyphs = &builtin;
        support.language = DisplayLanguage::Simplified;
        builtin[4] = font.Glyph({0xB0, 0xA1}).value();
        for (const char* label : {"H01", "H02"}) {
            auto hmi = std::make_unique<CHMI>();
            hmi->m_strLabel = label;
            doc.m_diagram.m_blockList.Append(std::move(hmi));
        }
        auto timer = std::make_unique<CTimer>();
        timer->m_strLabel = "B01";
        timer->m_nTimerNo1 = 1;
        timer->m_fPreset1 = 5.0f;
        doc.m_diagram.m_blockList.Append(std::move(timer));
        doc.ResetUndoHistory();
    }

    const CHMI& Hmi(const char* label)
    {
        return static_cast<const CHMI&>(*doc.m_diagram.m_blockList.At(doc.m_diagram.m_blockList.FindLabel(label)));
    }

    // Runs the editor from its entry point; `act` drives the open window.
    bool RunEditor(const CItemBase* block, std::function<void(ScreenEditorDialog&)> act)
    {
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<ScreenEditorDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            act(*dlg);
            if (dlg->isVisible()) dlg->reject();
        });
        return OpenScreenEditor(doc, block, support, nullptr);
    }

    static void ClickCell(ScreenEditorDialog& dlg, const QRect& cell)
    {
        QTest::mouseClick(dlg.canvas(), Qt::LeftButton, {}, cell.center());
    }
};

TEST_F(ScreenDialogFixture, OkWritesTheScreensBackWithAnUndoStep)
{
    const bool ok = RunEditor(doc.m_diagram.m_blockList.At(1), [](ScreenEditorDialog& dlg) {
        EXPECT_EQ(dlg.screenCombo()->currentText(), "H02");
        const ScreenLayout& l = dlg.canvas()->layout();
        ClickCell(dlg, l.previewCells[13]);
        ClickCell(dlg, l.charCells[33]); // 'A'
        ClickCell(dlg, l.charCells[34]); // 'B'
        dlg.blockList()->setCurrentRow(0);
        ASSERT_EQ(dlg.valueList()->count(), 2);
        ClickCell(dlg, l.previewCells[0]);
        dlg.blockList()->setCurrentRow(0);
        QListWidgetItem* preset = dlg.valueList()->item(0);
        preset->setSelected(true);
        emit dlg.valueList()->itemClicked(preset);
        SaveShot(dlg, "screen-editor");
        for (QPushButton* b : dlg.findChildren<QPushButton*>())
            if (b->text() == "OK") b->click();
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(Hmi("H02").m_chCells[13], 'A');
    EXPECT_EQ(Hmi("H02").m_chCells[14], 'B');
    EXPECT_EQ(Hmi("H02").m_nCellGlyph[14], 313);
    EXPECT_EQ(Hmi("H02").m_chCells[0], 0xF0);
    EXPECT_EQ(Hmi("H02").m_chCells[1], 'T');
    EXPECT_EQ(Hmi("H01").m_chCells[13], ' ');
    EXPECT_TRUE(doc.m_bModified);
    EXPECT_TRUE(doc.CanUndo());
    doc.OnEditUndo();
    EXPECT_EQ(Hmi("H02").m_chCells[13], ' ');
}

// A click on the half-visible last row of the block list, as a user clicks it (press,
// then release where the pointer still is): the row clicked is the one highlighted and
// the current one, its values are the ones listed, and a value chosen then is that
// block's. The list scrolls to show the row whole only once the button is up and a
// double click's second click can no longer come, so the row under the pointer is the
// same at the press and at the release. Each of the rows of timers that shows only partly
// at the list's foot is clicked in turn.
TEST_F(ScreenDialogFixture, AClickOnTheHalfShownLastBlockRowTakesThatBlock)
{
    // Timers B02 to B15, each with its own timer number, so that a value shows whose
    // block it is.
    for (int n = 2; n <= 15; ++n) {
        auto timer = std::make_unique<CTimer>();
        timer->m_strLabel = (n < 10 ? "B0" : "B") + std::to_string(n);
        timer->m_nTimerNo1 = n;
        doc.m_diagram.m_blockList.Append(std::move(timer));
    }
    ScreenEditorDialog dlg(doc.m_diagram, nullptr, support);
    dlg.show();
    QApplication::processEvents();
    QListWidget& blocks = *dlg.blockList();
    QListWidget& values = *dlg.valueList();
    ASSERT_EQ(blocks.count(), 15);
    int clicks = 0;
    for (int round = 0; round < 20; ++round) {
        // The last row that shows only in part: its top inside the list, its foot below.
        int row = -1;
        for (int r = 0; r < blocks.count(); ++r) {
            const QRect shown = blocks.visualItemRect(blocks.item(r));
            if (shown.top() < blocks.viewport()->height() && shown.bottom() >= blocks.viewport()->height()) row = r;
        }
        if (row < 0) break;
        ++clicks;
        const std::string label = blocks.item(row)->text().toStdString();
        SCOPED_TRACE(label);
        const QRect shown = blocks.visualItemRect(blocks.item(row));
        const QPoint at(shown.center().x(), (shown.top() + blocks.viewport()->height()) / 2);
        QTest::mousePress(blocks.viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
        QTest::mouseRelease(blocks.viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
        const QList<QListWidgetItem*> highlighted = blocks.selectedItems();
        ASSERT_EQ(highlighted.size(), 1);
        EXPECT_EQ(highlighted.front()->text().toStdString(), label);
        EXPECT_EQ(blocks.currentRow(), row);
        EXPECT_EQ(dlg.editor().SelectedBlock(), row);
        // The row clicked comes to show whole.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return blocks.viewport()->rect().contains(blocks.visualItemRect(blocks.item(row))); }));

        // A value chosen now is written as the highlighted block's, cell for cell as the
        // editor writes it for that block.
        ScreenEditor expected(doc.m_diagram, nullptr);
        expected.SelectScreen(dlg.editor().CurrentScreen());
        expected.SelectBlock(row);
        ASSERT_EQ(values.count(), static_cast<int>(expected.ValueEntries().size()));
        expected.InsertValue(0);
        const QRect preset = values.visualItemRect(values.item(0));
        QTest::mouseClick(values.viewport(), Qt::LeftButton, {}, preset.center());
        EXPECT_EQ(dlg.editor().Current().m_chCells, expected.Current().m_chCells);
        // The list back to its top for the next round but one row further on.
        blocks.scrollToTop();
        blocks.verticalScrollBar()->setValue(round + 1);
        QApplication::processEvents();
    }
    EXPECT_GT(clicks, 0);
}

// A double click on a row cut at the foot of the block list or of the value list, as a
// hand makes it, acts on the row under both clicks: the block list ends on the block
// clicked, its values listed; the value list on the value clicked, whose field is on the
// screen as the editor writes it for that block. The block list still comes to show its
// row whole, once a second click can no longer come. The desktop's type is set larger,
// as many are, so that the longest value list does not fit its list.
TEST_F(ScreenDialogFixture, ADoubleClickOnARowCutAtAListsFootActsOnThatRow)
{
    test::AddEveryDisplayableBlock(doc.m_diagram, 2);
    const QFont normalFont = QApplication::font();
    const auto restoreFont = qScopeGuard([&] { QApplication::setFont(normalFont); });
    QFont larger = normalFont;
    larger.setPointSizeF(normalFont.pointSizeF() * 1.5);
    QApplication::setFont(larger);
    ScreenEditorDialog dlg(doc.m_diagram, nullptr, support);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QListWidget& blocks = *dlg.blockList();
    QListWidget& values = *dlg.valueList();
    {
        SCOPED_TRACE("the block list");
        const int row = dorvik::testing::CutRowAtBottom(blocks, 0);
        ASSERT_GE(row, 0) << "no row is cut at the list's foot";
        dorvik::testing::DoubleClickRowAsAHand(blocks, row, 0);
        EXPECT_EQ(blocks.currentRow(), row);
        ASSERT_EQ(blocks.selectedItems().size(), 1);
        EXPECT_EQ(blocks.row(blocks.selectedItems().front()), row);
        EXPECT_EQ(dlg.editor().SelectedBlock(), row);
        EXPECT_EQ(values.count(), static_cast<int>(dlg.editor().ValueEntries().size()));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return blocks.viewport()->rect().contains(blocks.visualItemRect(blocks.item(row))); }))
            << "the row clicked never shows whole";
    }
    {
        SCOPED_TRACE("the value list");
        // A block with more values than the list shows.
        int block = 0;
        for (; block < blocks.count(); ++block) {
            blocks.setCurrentRow(block);
            QApplication::processEvents();
            if (dorvik::testing::CutRowAtBottom(values, 0) >= 0) break;
        }
        ASSERT_LT(block, blocks.count()) << "no block lists more values than the list shows";
        const int row = dorvik::testing::CutRowAtBottom(values, 0);
        dorvik::testing::DoubleClickRowAsAHand(values, row, 0);
        EXPECT_EQ(values.currentRow(), row);
        ASSERT_EQ(values.selectedItems().size(), 1);
        EXPECT_EQ(values.row(values.selectedItems().front()), row);
        EXPECT_EQ(dlg.editor().SelectedValue(), row);
        ScreenEditor expected(doc.m_diagram, nullptr);
        expected.SelectScreen(dlg.editor().CurrentScreen());
        expected.SelectBlock(block);
        expected.InsertValue(row);
        EXPECT_EQ(dlg.editor().Current().m_chCells, expected.Current().m_chCells);
        EXPECT_EQ(dlg.editor().Current().m_nCellGlyph, expected.Current().m_nCellGlyph);
    }
}

TEST_F(ScreenDialogFixture, TitleBarCloseAsksOnlyAfterAChange)
{
    // Nothing changed: no question.
    EXPECT_FALSE(RunEditor(nullptr, [](ScreenEditorDialog& dlg) {
        dlg.close();
        EXPECT_FALSE(dlg.isVisible());
    }));
    EXPECT_TRUE(messages.shown.empty());

    // "shown" and "fixed first row" are changes too: the close asks, and No closes
    // without writing.
    messages.answers = {platform::MessageAnswer::No};
    EXPECT_FALSE(RunEditor(nullptr, [](ScreenEditorDialog& dlg) {
        dlg.shownBox()->click();
        dlg.fixedRowBox()->click();
        dlg.close();
        EXPECT_FALSE(dlg.isVisible());
    }));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, 62240);
    EXPECT_EQ(Hmi("H01").m_bHidden, 0);
    messages.shown.clear();

    // A change: Cancel keeps the window, No closes without writing.
    messages.answers = {platform::MessageAnswer::Cancel, platform::MessageAnswer::No};
    EXPECT_FALSE(RunEditor(nullptr, [](ScreenEditorDialog& dlg) {
        ClickCell(dlg, dlg.canvas()->layout().charCells[33]);
        dlg.close();
        EXPECT_TRUE(dlg.isVisible());
        dlg.close();
        EXPECT_FALSE(dlg.isVisible());
    }));
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].textId, 62240);
    EXPECT_EQ(Hmi("H01").m_chCells[0], ' ');
    EXPECT_FALSE(doc.m_bModified);

    // Yes writes back as OK does.
    messages.answers = {platform::MessageAnswer::Yes};
    EXPECT_TRUE(RunEditor(nullptr, [](ScreenEditorDialog& dlg) {
        ClickCell(dlg, dlg.canvas()->layout().charCells[33]);
        dlg.close();
    }));
    EXPECT_EQ(Hmi("H01").m_chCells[0], 'A');
}

TEST_F(ScreenDialogFixture, GlyphPagesNeedTheFontAndTheUserPageAChineseSystem)
{
    {
        ScreenEditorDialog dlg(doc.m_diagram, nullptr, support);
        EXPECT_TRUE(dlg.pageButton(1)->isEnabled());
        EXPECT_FALSE(dlg.pageButton(2)->isHidden());
        EXPECT_TRUE(dlg.userGlyphButton()->isHidden());
        dlg.pageButton(2)->click();
        EXPECT_FALSE(dlg.userGlyphButton()->isHidden());
        ClickCell(dlg, dlg.canvas()->layout().glyphCells[0]);
        EXPECT_EQ(dlg.editor().Current().m_chCells[0], 0xFE);
    }
    support.glyphFont = nullptr;
    support.language = DisplayLanguage::English;
    ScreenEditorDialog dlg(doc.m_diagram, nullptr, support);
    EXPECT_FALSE(dlg.pageButton(1)->isEnabled());
    EXPECT_FALSE(dlg.pageButton(2)->isEnabled());
    EXPECT_TRUE(dlg.pageButton(2)->isHidden());
}

TEST_F(ScreenDialogFixture, GlyphEditorFetchesAndAddsToTheModifiedFlag)
{
    ScreenEditorDialog dlg(doc.m_diagram, nullptr, support);
    dlg.show();
    dlg.pageButton(1)->click();
    ClickCell(dlg, dlg.canvas()->layout().glyphCells[2]); // built-in slot 4
    dlg.pageButton(2)->click();
    ASSERT_TRUE(dlg.editor().Modified());
    QTimer::singleShot(0, [&] {
        auto* glyphs = qobject_cast<GlyphEditorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(glyphs, nullptr);
        QTest::mouseClick(glyphs->slotsView(), Qt::LeftButton, {}, GlyphSlotsView::SlotRect(39).center());
        QApplication::setActiveWindow(glyphs);
        glyphs->textEdit()->setFocus();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_EQ(focus, glyphs->textEdit());
        for (const QString& ch : {QString::fromUtf8("啊"), QString::fromUtf8("阿")}) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, ch);
            QApplication::sendEvent(focus, &key);
        }
        glyphs->fetchButton()->click();
        EXPECT_EQ(glyphs->editor().Slot(), 1);
        EXPECT_TRUE(glyphs->textEdit()->text().isEmpty());
        SaveShot(*glyphs, "glyph-editor");
        glyphs->accept();
    });
    dlg.OnEditUserGlyphs();
    EXPECT_NE(dlg.editor().UserGlyphs()[39], UserGlyph{});
    EXPECT_NE(dlg.editor().UserGlyphs()[0], UserGlyph{});
    EXPECT_TRUE(dlg.editor().Modified());
    dlg.pageButton(0)->click();
    SaveShot(dlg, "screen-editor-glyphs");

    // OK in the glyph editor after only moving the cursor keeps the earlier change.
    QTimer::singleShot(0, [] {
        auto* glyphs = qobject_cast<GlyphEditorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(glyphs, nullptr);
        QTest::mouseClick(glyphs->slotsView(), Qt::LeftButton, {}, GlyphSlotsView::SlotRect(3).center());
        glyphs->accept();
    });
    dlg.OnEditUserGlyphs();
    EXPECT_TRUE(dlg.editor().Modified());
}

// The glyph editor's text takes what fits of a paste too long for it, as one undo step:
// Ctrl+Z takes back the paste, and then what was typed before it.
TEST_F(ScreenDialogFixture, TheGlyphTextTakesWhatFitsOfAPasteAndKeepsItsUndo)
{
    ScreenEditorDialog dlg(doc.m_diagram, nullptr, support);
    dlg.show();
    bool seen = false;
    QTimer::singleShot(0, [&seen] {
        auto* glyphs = qobject_cast<GlyphEditorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(glyphs, nullptr);
        QApplication::setActiveWindow(glyphs);
        QLineEdit* edit = glyphs->textEdit();
        edit->setFocus();
        QTest::keyClicks(edit, "ab");
        QGuiApplication::clipboard()->setText(QString(60, u'c'));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit->text().toStdString(), "ab" + std::string(GlyphTextLimit - 2, 'c'));
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(edit->text().toStdString(), "ab");
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);   // the steps before it stay
        EXPECT_EQ(edit->text().toStdString(), "");
        seen = true;
        glyphs->reject();
    });
    dlg.OnEditUserGlyphs();
    EXPECT_TRUE(seen);
}

// On a large-font screen the preview, the palettes and the cursor take the larger
// layout, clicks hit its cells, and no control lies over the preview or the palette;
// the glyph editor it opens takes its larger layout as well.
TEST_F(ScreenDialogFixture, LargeFontsTakeTheLargerLayout)
{
    support.largeFonts = true;
    ScreenEditorDialog dlg(doc.m_diagram, nullptr, support);
    const ScreenLayout& l = dlg.canvas()->layout();
    struct Cell {
        const std::vector<QRect>& list;
        std::size_t index;
        QRect rect;
    };
    const Cell cells[] = {
        {l.previewCells, 0, QRect(20, 70, 14, 23)},   {l.previewCells, 47, QRect(196, 151, 14, 23)},
        {l.cursorCells, 13, QRect(36, 118, 13, 2)},   {l.charCells, 37, QRect(36, 378, 13, 20)},
        {l.charCells, 215, QRect(580, 470, 13, 20)}, {l.glyphCells, 21, QRect(74, 379, 20, 20)},
    };
    for (const Cell& c : cells) EXPECT_EQ(c.list[c.index], c.rect) << c.index;
    EXPECT_EQ(l.previewArea, QRect(QPoint(20, 70), QPoint(212, 178)));
    EXPECT_EQ(l.paletteArea, QRect(QPoint(20, 355), QPoint(596, 493)));
    EXPECT_TRUE(dlg.canvas()->rect().contains(l.paletteArea));
    EXPECT_TRUE(dlg.rect().contains(dlg.canvas()->geometry()));
    for (QWidget* w : dlg.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w == dlg.canvas() || !w->isVisibleTo(&dlg)) continue;
        EXPECT_FALSE(w->geometry().intersects(l.previewArea)) << w->metaObject()->className();
        EXPECT_FALSE(w->geometry().intersects(l.paletteArea)) << w->metaObject()->className();
    }
    dlg.show();
    SaveShot(dlg, "screen-editor-large");
    // A click on preview cell 13, then on the palette's '1' (item 17), writes there.
    QTest::mouseClick(dlg.canvas(), Qt::LeftButton, {}, l.previewCells[13].center());
    EXPECT_EQ(dlg.editor().Cursor(), 13);
    QTest::mouseClick(dlg.canvas(), Qt::LeftButton, {}, l.charCells[17].center());
    EXPECT_EQ(dlg.editor().Current().m_chCells[13], '1');

    // The glyph editor it opens takes its larger slot layout too: the first slot at
    // (50, 30), 24 pixels apart.
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* glyphs = qobject_cast<GlyphEditorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(glyphs, nullptr);
        seen = true;
        EXPECT_TRUE(glyphs->slotsView()->LargeFonts());
        EXPECT_EQ(GlyphSlotsView::SlotRect(0, true), QRect(50, 30, 20, 20));
        EXPECT_EQ(GlyphSlotsView::SlotRect(21, true), QRect(74, 54, 20, 20));
        EXPECT_TRUE(glyphs->slotsView()->rect().contains(GlyphSlotsView::SlotRect(39, true)));
        QTest::mouseClick(glyphs->slotsView(), Qt::LeftButton, {}, GlyphSlotsView::SlotRect(21, true).center());
        EXPECT_EQ(glyphs->editor().Slot(), 21);
        glyphs->reject();
    });
    dlg.OnEditUserGlyphs();
    EXPECT_TRUE(seen);
}

// The shipped languages: the string table of each and the system it stands for.
const std::pair<const char*, DisplayLanguage> Languages[] = {{"strings-en.txt", DisplayLanguage::English},
                                                              {"strings-zh-CN.txt", DisplayLanguage::Simplified},
                                                              {"strings-zh-TW.txt", DisplayLanguage::Traditional}};

platform::StringTable Shipped(const char* file)
{
    platform::StringTable table;
    EXPECT_TRUE(table.loadFile(std::filesystem::path(LRT_SOURCE_DIR_DEFAULT) / "resources/dorvik" / file)) << file;
    return table;
}

// Shows the dialog with the fixed text row chosen and its field focused, as the user
// leaves it to type.
QLineEdit& ShowFixedText(ScreenEditorDialog& dlg)
{
    dlg.show();
    dlg.fixedRowBox()->click();
    QLineEdit& edit = *dlg.fixedTextEdit();
    QApplication::setActiveWindow(&dlg);
    edit.setFocus();
    return edit;
}

// Every character from U+0000 to U+00FF offered to the fixed text after a "P": the
// dialog either takes it (as its compatibility form where the display has not the
// character itself), and then the row holds a character of the display that the
// preview draws as the palette's item for it draws it (never blank unless a blank), and
// a save and the relay download take the screen; or it refuses it with one message that
// names it, and the text and the row stay as they were.
TEST_F(ScreenDialogFixture, FixedTextTakesExactlyTheCharactersACellShows)
{
    support.language = DisplayLanguage::English;
    ScreenEditorDialog dlg(doc.m_diagram, nullptr, support);
    QLineEdit& edit = ShowFixedText(dlg);
    const ScreenLayout& l = dlg.canvas()->layout();
    const auto& palette = ScreenPalette().m_chPaletteCode;
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("fixed-text-" + std::to_string(QCoreApplication::applicationPid()) + ".vfx");
    std::set<int> taken;
    for (int b = 0; b <= 0xFF; ++b) {
        const QChar offered(static_cast<char16_t>(b));
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QTest::keyClicks(&edit, QStringLiteral("P"));
        messages.shown.clear();
        lrt::test::Offer(edit, offered.unicode());
        dlg.applyTextButton()->click();
        const CScreenItem& screen = dlg.editor().Current();
        ASSERT_EQ(screen.m_chCells[0], 0xF3) << b;
        ASSERT_EQ(screen.m_chCells[1], 'P') << b;
        if (edit.text() == QStringLiteral("P")) {
            EXPECT_EQ(screen.m_chCells[2], ' ') << b;
            ASSERT_EQ(messages.shown.size(), 1u) << b << " refused without a word";
            const auto& args = messages.shown[0].args;
            const QString named = offered.isPrint() ? QString(offered)
                                                    : QStringLiteral("U+%1").arg(b, 4, 16, QLatin1Char('0')).toUpper();
            EXPECT_TRUE(!args.empty() && args[0] == named.toStdString()) << b << ": the message does not name it";
            continue;
        }
        taken.insert(b);
        // A character the display has goes in as it is; any other as the one character of
        // its compatibility form.
        const QString shown = lcd::LcdCodeOfChar(static_cast<char32_t>(b))
                                  ? QString(offered)
                                  : QString(offered).normalized(QString::NormalizationForm_KC);
        EXPECT_EQ(edit.text(), QStringLiteral("P") + shown) << b;
        EXPECT_TRUE(messages.shown.empty()) << b;
        const std::uint8_t code = screen.m_chCells[2];
        const auto item = std::find(palette.begin(), palette.end(), code);
        ASSERT_NE(item, palette.end()) << b << " became code " << int(code) << ", which no cell shows";
        ClickCell(dlg, l.previewCells[14]);
        ClickCell(dlg, l.charCells[static_cast<std::size_t>(item - palette.begin())]);
        const QImage shot = dlg.canvas()->grab().toImage();
        EXPECT_EQ(shot.copy(l.previewCells[2]), shot.copy(l.previewCells[14])) << b << " is drawn unlike its code";
        if (shown != QStringLiteral(" ")) {
            EXPECT_NE(shot.copy(l.previewCells[2]), shot.copy(l.previewCells[26])) << b << " is drawn blank";
        }
        dlg.editor().WriteBack(doc.m_diagram);
        const platform::FileStatus saved = doc.WriteFile(file);
        EXPECT_TRUE(saved.ok) << b << ": " << saved.error;
        const DownloadPlanResult download = BuildDownloadPlan(doc.m_diagram);
        EXPECT_TRUE(download.plan) << b << ": " << download.problem;
    }
    std::filesystem::remove(file);
    // Letters, digits and the signs of ASCII that the display has, and the accented
    // letters it has, are taken, and so are the no-break space, the superscript digits and
    // the ordinal indicators as the space, digit or letter they are forms of; the
    // characters that would start a field or a glyph, and those it has not, are not.
    for (const int b : {0x30, 0x39, 0x41, 0x5A, 0x61, 0x7A, 0x20, 0x23, 0x2E, 0x3A, 0x7C, 0xE9, 0xF1, 0xF2, 0xF3, 0xFF,
                        0xB0, 0xA5, 0xA0, 0xB2, 0xAA})
        EXPECT_TRUE(taken.count(b)) << b;
    for (const int b : {0x00, 0x0A, 0x7F, 0x80, 0x9F, 0x7B, 0x7D, 0x5C, 0xF0, 0xFE, 0xAD, 0xBD, 0xB4})
        EXPECT_FALSE(taken.count(b)) << b;
}

// The refusal says what the user can do where they are: the user glyph page only where
// the dialog offers it (a Chinese system), in each language's own words.
TEST_F(ScreenDialogFixture, FixedTextRefusalAdvisesOnlyWhatTheDialogOffers)
{
    for (const auto& [file, language] : Languages) {
        const platform::StringTable table = Shipped(file);
        support.strings = &table;
        support.language = language;
        ScreenEditorDialog dlg(doc.m_diagram, nullptr, support);
        dlg.show();
        dlg.fixedRowBox()->click();
        messages.shown.clear();
        lrt::test::Offer(*dlg.fixedTextEdit(), U'\u00FE');
        ASSERT_EQ(messages.shown.size(), 1u) << file;
        const platform::Message& m = messages.shown[0];
        const std::string shown = platform::composeMessageText(table.text(m.textId), m);
        EXPECT_NE(shown.find("\xC3\xBE"), std::string::npos) << shown;
        const bool glyphPage = dlg.pageButton(2)->isVisibleTo(&dlg);
        EXPECT_EQ(glyphPage, language != DisplayLanguage::English) << file;
        EXPECT_EQ(shown.find(table.text(StrEditUserGlyphs)) != std::string::npos, glyphPage) << file << ": " << shown;
    }
}

// The fixed text as the row shows it after Apply: the cells after the marker, as the
// characters they show, up to the last that is not blank.
QString AppliedRow(ScreenEditorDialog& dlg)
{
    dlg.applyTextButton()->click();
    QString row;
    for (int k = 1; k < ScreenColumns; ++k) {
        const auto c = lcd::LcdCharOfCode(dlg.editor().Current().m_chCells[static_cast<std::size_t>(k)]);
        row += c ? QString::fromUcs4(&*c, 1) : QStringLiteral("?");
    }
    while (row.endsWith(QLatin1Char(' '))) row.chop(1);
    return row;
}

// A paste into the fixed text puts in what fits of it in the cells left free, wherever it
// goes, composed, half-width kana and full-width letters as their cells, and a message
// names what was left out; a paste into a full text takes nothing and says so; Ctrl+Z
// takes the paste back and the steps before it stay.
TEST_F(ScreenDialogFixture, FixedTextPasteTakesWhatFitsInTheFreeCells)
{
    support.language = DisplayLanguage::English;
    ScreenEditorDialog dlg(doc.m_diagram, nullptr, support);
    QLineEdit& edit = ShowFixedText(dlg);
    lrt::test::CheckFixedRowPastes(edit, [&] { return AppliedRow(dlg); }, messages, StrFixedTextLeftOut);
    for (const auto& [file, language] : Languages)
        EXPECT_FALSE(Shipped(file).text(StrFixedTextLeftOut).empty()) << file;
}

// Full-width letters, digits and signs go into the fixed text as the display's own, typed
// or pasted; a character no cell shows is named as the user typed it.
TEST_F(ScreenDialogFixture, FixedTextTakesCompatibilityFormsAndNamesWhatWasTyped)
{
    support.language = DisplayLanguage::English;
    ScreenEditorDialog dlg(doc.m_diagram, nullptr, support);
    QLineEdit& edit = ShowFixedText(dlg);
    lrt::test::CheckFixedRowCompatibilityForms(edit, [&] { return AppliedRow(dlg); }, messages,
                                               StrFixedTextNoCellPlain);
}

// Every half-width katakana and sign, U+FF61 to U+FF9F, typed into the fixed text: those
// a cell shows go in as that cell's character and code (ｱ as ア); the others are refused
// with a message that names the character and, among what the display has not, names it
// too. A letter and its combining accent go in as the accented letter, typed or pasted.
TEST_F(ScreenDialogFixture, FixedTextTakesHalfWidthKanaAndComposesAccents)
{
    for (const auto& [file, language] : Languages) {
        SCOPED_TRACE(file);
        const platform::StringTable table = Shipped(file);
        support.strings = &table;
        support.language = language;
        ScreenEditorDialog dlg(doc.m_diagram, nullptr, support);
        QLineEdit& edit = ShowFixedText(dlg);
        lrt::test::CheckFixedRowKanaAndAccents(edit, [&] { return AppliedRow(dlg); }, messages, table);
    }
}

// The entries of a list that do not show whole: cut at its right edge or beyond it.
std::vector<std::string> CutEntries(QListWidget& list)
{
    std::vector<std::string> cut;
    for (int row = 0; row < list.count(); ++row) {
        const QModelIndex index = list.model()->index(row, 0);
        const QRect shown = list.visualRect(index);
        if (shown.left() < 0 || shown.left() + list.sizeHintForIndex(index).width() > list.viewport()->width())
            cut.push_back(list.item(row)->text().toStdString());
    }
    return cut;
}

// Every entry of the block list and every value name shows whole: each mode of each block
// with settings, in the three languages, in the normal layout and in the large one with
// the larger font of a screen of more than 96 dots per inch; the window still fits the
// smallest screen of its layout.
TEST_F(ScreenDialogFixture, ListsShowEveryEntryWhole)
{
    const CModelInfo model = test::OneOperandOfEachKind();
    test::AddEveryDisplayableBlock(doc.m_diagram, 2);
    const QFont normalFont = QApplication::font();
    for (const auto& [file, language] : Languages)
        for (const bool large : {false, true}) {
            const std::string where = std::string(file) + (large ? ", large" : ", normal");
            const platform::StringTable table = Shipped(file);
            support.strings = &table;
            support.language = language;
            support.largeFonts = large;
            QFont font = normalFont;
            font.setPointSizeF(normalFont.pointSizeF() * (large ? 1.25 : 1.0));
            QApplication::setFont(font);
            {
                ScreenEditorDialog dlg(doc.m_diagram, &model, support);
                dlg.show();
                QApplication::processEvents();
                EXPECT_EQ(dlg.blockList()->count(), static_cast<int>(doc.m_diagram.m_blockList.Count()) - 2) << where;
                EXPECT_EQ(CutEntries(*dlg.blockList()), std::vector<std::string>{}) << where;
                for (int row = 0; row < dlg.blockList()->count(); ++row) {
                    dlg.blockList()->setCurrentRow(row);
                    for (const bool rows : {true, false}) {
                        dlg.rowFieldBox()->setChecked(rows);
                        QApplication::processEvents();
                        EXPECT_EQ(CutEntries(*dlg.valueList()), std::vector<std::string>{})
                            << where << ", " << dlg.blockList()->item(row)->text().toStdString();
                    }
                }
                EXPECT_LE(dlg.width(), large ? 1280 : 1024) << where;
                SaveShot(dlg, ("screen-editor-lists-" + std::to_string(static_cast<int>(language)) +
                               (large ? "-large" : "")).c_str());
            }
            QApplication::setFont(normalFont);
        }
}

} // namespace
} // namespace dorvik
