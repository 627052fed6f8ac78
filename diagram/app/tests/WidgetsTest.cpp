/*
 * Drives three kinds of window with simulated keys, clicks and clipboard contents, then reads back
 * their text, cursor, geometry and answer. The mask tests share one fixture that shows and focuses
 * an edit; the message box and model dialog tests build their own objects and load string tables,
 * and for the last also model tables, from the source tree. The dialogs are never run modally: a
 * test clicks a button, sends a key or calls accept(), then asks the object what was chosen.
 */
#include "diagram/dialogs/CMaskEdit.h"
#include "diagram/dialogs/CModelSelectDlg.h"
#include "diagram/model/ModelFiles.h"
#include "diagram/model/QtMessageDialogs.h"
#include "diagram/model/StringIds.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include <algorithm>

#include "Shots.h"

#include <gtest/gtest.h>

using namespace dorvik;

namespace {

// GoogleTest builds a new fixture for each test, so each one starts with an empty edit and the
// mask ##.##, whatever mask or text another test set.
class MaskEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        edit.show();
        edit.setFocus();
    }
    // Each character arrives as its own key press, so the mask judges it at the cursor, while
    // SetText and a paste hand over a whole string.
    void type(const char* keys) { QTest::keyClicks(&edit, QString::fromLatin1(keys)); }
    CMaskEdit edit{QStringLiteral("##.##")};
};

} // namespace

TEST_F(MaskEditTest, TypingFillsTheMask)
{
    // The 3 meets the point in the mask, which is written first, so 1234 becomes 12.34; the 5
    // finds no place left and is dropped.
    type("12345");
    EXPECT_EQ(edit.text(), QStringLiteral("12.34"));
    edit.SetText(QStringLiteral("123"));
    EXPECT_EQ(edit.text(), QStringLiteral("12.3"));
    // The point stands where the mask wants a second digit. The text is cut there, not searched
    // for later characters that would fit, so the 5 is lost too.
    edit.SetText(QStringLiteral("1.5"));
    EXPECT_EQ(edit.text(), QStringLiteral("1"));
    edit.setText(QStringLiteral("9x9")); // any road in is filtered
    EXPECT_EQ(edit.text(), QStringLiteral("9"));
}

TEST_F(MaskEditTest, DigitAtALiteralWritesTheLiteralAgain)
{
    edit.SetMask(QStringLiteral("#.##"));
    edit.SetText(QStringLiteral("1.00"));
    // The cursor stands before the point, where no digit may go. The point is written again and
    // the 5 lands behind it, turning 1.00 into 1.50.
    edit.setCursorPosition(1);
    type("5");
    EXPECT_EQ(edit.text(), QStringLiteral("1.50"));
}

TEST_F(MaskEditTest, BackspaceAndDeleteNeverCloseUpTheText)
{
    edit.SetText(QStringLiteral("12.34"));
    // With text behind it, a character cannot go without moving the rest into places of the mask
    // it may not fit. Backspace at 3 therefore only steps to 2, and Delete at 2 changes nothing.
    // At 4 the last digit has nothing behind it, so Delete takes the 4, and Backspace from the end
    // then takes the 3.
    edit.setCursorPosition(3);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("12.34"));
    EXPECT_EQ(edit.cursorPosition(), 2);
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), QStringLiteral("12.34"));
    edit.setCursorPosition(4);
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), QStringLiteral("12.3"));
    edit.setCursorPosition(4);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("12."));
}

TEST_F(MaskEditTest, ClipboardKeepsTheMask)
{
    QApplication::clipboard()->setText(QStringLiteral("12345"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("12.34"));
    EXPECT_EQ(edit.cursorPosition(), 0);
    // A cut in the middle copies and deletes nothing.
    edit.setSelection(0, 2);
    QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("12.34"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("12"));
    // A cut to the end deletes.
    edit.setSelection(2, 3);
    // The selection .34 reaches the end of the text, so nothing would have to close up.
    QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("12"));
    // A new mask filters at once; an empty mask takes anything.
    edit.SetText(QStringLiteral("12.34"));
    // The new mask wants a digit where 12.34 has its point, so only 12 is left.
    edit.SetMask(QStringLiteral("####"));
    EXPECT_EQ(edit.text(), QStringLiteral("12"));
    edit.SetMask(QString());
    type("ab");
    EXPECT_EQ(edit.text(), QStringLiteral("12ab"));
}

TEST(MessageDialogWindow, GrowsToItsTextAndAnswers)
{
    platform::StringTable strings;
    strings.loadFile(std::filesystem::path(LRT_SOURCE_DIR_DEFAULT) / "resources/dorvik/strings-en.txt");
    const QString longText = QString::fromStdString(strings.text(StrSaveChanges)) + QStringLiteral("\n") +
                             QString(90, QLatin1Char('x'));
    MessageDialogWindow box(MessageBoxKind::YesNoCancel, QStringLiteral("Dorvik"), longText, strings, nullptr);
    const MessageBoxLayout t = MessageBoxTemplate(MessageBoxKind::YesNoCancel);
    EXPECT_GT(box.width(), t.width);
    EXPECT_EQ(box.layout().text.left, 10);
    // QRect::bottom() is the last row inside the button, one less than its lower edge, hence the
    // extra 1. The gap below the buttons must stay that of the template however much the box
    // grows.
    EXPECT_EQ(box.height() - box.button(2)->geometry().bottom() - 1, t.height - t.buttons.front().bottom);
    box.show();
    SaveShot(box, "dorvik-question");
    box.button(1)->click();
    EXPECT_EQ(box.answer(), platform::MessageAnswer::No);

    MessageDialogWindow notice(MessageBoxKind::Notice, QStringLiteral("Dorvik"),
                               QString::fromStdString(strings.text(StrFileMissing)), strings, nullptr);
    notice.show();
    SaveShot(notice, "dorvik-notice");
    QTest::keyClick(&notice, Qt::Key_Escape);
    EXPECT_EQ(notice.answer(), platform::MessageAnswer::Ok);
}

// A line wider than two thirds of the screen is wrapped: at spaces, a long file name
// after its '/' and a word longer than the width anywhere. The whole text stays in the
// box, which keeps its margins around it.
TEST(MessageDialogWindow, LongLinesWrapWithinTwoThirdsOfTheScreen)
{
    platform::StringTable strings;
    strings.loadFile(std::filesystem::path(LRT_SOURCE_DIR_DEFAULT) / "resources/dorvik/strings-en.txt");
    const auto compose = [&](int id, std::vector<std::string> args, std::string detail = {}) {
        platform::Message m;
        m.textId = id;
        m.args = std::move(args);
        m.appendedText = std::move(detail);
        return QString::fromStdString(platform::composeMessageText(strings.text(id), m));
    };
    std::string blocks;
    // Gives HS-I01, HS-I02 and so on to HS-I0F, with spaces to break at.
    for (int n = 1; n <= 15; ++n) blocks += (n > 1 ? ", " : "") + std::string("HS-I0") + "123456789ABCDEF"[n - 1];
    std::string path = "/home/user";
    for (int n = 0; n < 12; ++n) path += "/projects-of-the-plant-" + std::to_string(n);
    path += "/" + std::string(160, 'p') + ".vfx";
    const QString texts[] = {
        compose(40055, {"KDV-10R-D", blocks}),
        compose(40054, {path}, "the folder cannot be written"),
        QStringLiteral("Short line\n") + QString(400, QLatin1Char('w')),
    };
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const int widest = screen->availableGeometry().width() * 2 / 3;
    const QFontMetrics fm(MessageFont());
    const auto words = [](const QString& t) {
        return t.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    };
    for (MessageBoxKind kind : {MessageBoxKind::Notice, MessageBoxKind::Confirm, MessageBoxKind::YesNoCancel}) {
        // Only the text is held to two thirds of the screen; the box may add its margins. On a
        // screen with 1920 usable pixels the text may take 1280, a notice 1320 and the other kinds
        // 1300.
        const int margins = kind == MessageBoxKind::Notice ? 40 : 20;
        for (const QString& text : texts) {
            SCOPED_TRACE(text.left(40).toStdString());
            int widestLine = 0;
            for (const QString& line : text.split(QLatin1Char('\n')))
                widestLine = std::max(widestLine, fm.horizontalAdvance(line));
            // On a very wide screen the text could fit unwrapped, and the checks below would then
            // pass without testing anything.
            ASSERT_GT(widestLine, widest) << "the text is wide";
            MessageDialogWindow box(kind, QStringLiteral("Dorvik"), text, strings, nullptr);
            EXPECT_LE(box.width(), widest + margins);
            EXPECT_LE(box.layout().text.width(), widest);
            const QString shown = box.text();
            for (const QString& line : shown.split(QLatin1Char('\n')))
                EXPECT_LE(fm.horizontalAdvance(line), widest) << line.toStdString();
            // Every word that fits a line is shown whole; the longer ones in pieces, in order.
            for (const QString& word : words(text)) {
                if (fm.horizontalAdvance(word) <= widest) {
                    EXPECT_TRUE(shown.contains(word)) << word.toStdString();
                }
            }
            // Joining the words without spaces hides where lines were broken: a word split in two
            // joins up again. The comparison fails if a character other than white space is lost,
            // added or moved.
            EXPECT_EQ(words(shown).join(QString()), words(text).join(QString()));
        }
    }
    // The file name breaks after one of its folders.
    MessageDialogWindow saveRefused(MessageBoxKind::Notice, QStringLiteral("Dorvik"), texts[1], strings, nullptr);
    EXPECT_TRUE(saveRefused.text().contains(QStringLiteral("/\n"))) << saveRefused.text().toStdString();
    saveRefused.show();
    SaveShot(saveRefused, "dorvik-long-notice");
}

TEST(ModelSelectDialog, ShowsTheListAndGivesTheChosenModel)
{
    const std::filesystem::path dir = std::filesystem::path(LRT_SOURCE_DIR_DEFAULT) / "resources/dorvik";
    platform::StringTable strings;
    strings.loadFile(dir / "strings-en.txt");
    ModelTables t;
    // Stops the test on failure, as the lines below index the models up to 5.
    ASSERT_TRUE(LoadModelTables(dir, "Hurvel.dll", t));

    CModelSelectDlg plain(ModelChoice::Plain(t.models, t.texts, 2), strings);
    EXPECT_EQ(plain.modelList()->count(), 8);
    EXPECT_EQ(plain.modelList()->currentIndex(), 2);
    EXPECT_TRUE(plain.descriptionText().startsWith(QString::fromStdString(t.models[2].m_strName)));
    plain.modelList()->setCurrentIndex(5);
    EXPECT_TRUE(plain.descriptionText().startsWith(QString::fromStdString(t.models[5].m_strName)));
    plain.show();
    SaveShot(plain, "dorvik-models");
    plain.accept();
    EXPECT_EQ(plain.SelectedModel(), 5);

    // Here the row and the model number differ: model 7 is in row 1, and SelectedModel() must give
    // 7, not the row.
    CModelSelectDlg filtered(ModelChoice::Filtered(t.models, t.texts, {6, 7}, 7), strings);
    EXPECT_EQ(filtered.modelList()->count(), 2);
    EXPECT_EQ(filtered.modelList()->currentIndex(), 1);
    filtered.accept();
    EXPECT_EQ(filtered.SelectedModel(), 7);

    CModelSelectDlg none(ModelChoice::Filtered(t.models, t.texts, {}, 0), strings);
    none.accept(); // nothing to give: the dialog stays and gives no model
    EXPECT_EQ(none.SelectedModel(), std::nullopt);
    // An accepted QDialog has the result 1, so 0 shows that accept() did not go through.
    EXPECT_EQ(none.result(), 0);
}
