#pragma once
// What a text display's fixed row takes, as both programs' screen dialogs must: typed or
// pasted, composed (a letter and its combining accent are one cell), half-width kana as
// the cells that show them; what fits in the cells left free, Ctrl+Z taking a paste back.
#include "lcd/LcdCharacters.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace lrt::test {

// Pastes `text` into `edit` with the cursor at `position`, nothing selected.
inline void PasteAt(QLineEdit& edit, int position, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    edit.deselect();
    edit.setCursorPosition(position);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
}

// Offers one character to a field as a user does: typed, or pasted when no key types it
// (a control character, one beyond the 16-bit range).
inline void Offer(QLineEdit& edit, char32_t ch)
{
    const QString text = QString::fromUcs4(&ch, 1);
    if (text.size() != 1 || !text[0].isPrint()) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        return;
    }
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(&edit, &typed);
}

// A paste: what fits in the eleven cells left free goes in where the cursor stands; a
// full row takes nothing more, without a word; Ctrl+Z takes the paste back and the typing
// before it stays one step further back. Each case: the row typed first, where the paste goes, what is pasted, what the row holds
// after it.
struct FixedRowPasteCase {
    QString held;
    int at;
    QString pasted;
    QString taken;
};

inline std::vector<FixedRowPasteCase> FixedRowPasteCases()
{
    const QString digits = QStringLiteral("0123456789ABCDEFGHIJ");
    const QString accented = QStringLiteral("e\u0301");
    return {
        {"", 0, digits.left(11), digits.left(11)},
        {"", 0, digits.left(12), digits.left(11)},
        {"", 0, digits, digits.left(11)},
        {"Tank", 4, digits.left(7), "Tank" + digits.left(7)},
        {"Tank", 4, digits.left(8), "Tank" + digits.left(7)},
        {"Tank", 4, digits, "Tank" + digits.left(7)},
        {"Tank", 0, digits, digits.left(7) + "Tank"},
        {"Tank", 2, digits, "Ta" + digits.left(7) + "nk"},
        {"Tank", 4, QStringLiteral("ｱｲｳｴｵｶｷｸｹｺ"), QStringLiteral("Tankアイウエオカキ")},
        {"Tank", 4, accented.repeated(8), "Tank" + QString(7, QChar(u'é'))},
        {"Tan", 3, accented.repeated(8) + "x", "Tan" + QString(8, QChar(u'é'))},
        {digits.left(11), 11, "X", digits.left(11)},
        {digits.left(11), 3, "XYZ", digits.left(11)},
    };
}

// Runs every case on `edit` (focused, empty to start). `applied` is the row as the screen
// holds it once the dialog applied the field; `saidNothing` whether no message was shown
// since `clearMessages` ran.
inline void CheckFixedRowPastes(QLineEdit& edit, const std::function<QString()>& applied,
                                const std::function<void()>& clearMessages, const std::function<bool()>& saidNothing)
{
    for (const FixedRowPasteCase& c : FixedRowPasteCases()) {
        SCOPED_TRACE((c.held + " + " + c.pasted + " at " + QString::number(c.at)).toStdString());
        edit.clear();
        QTest::keyClicks(&edit, c.held);
        ASSERT_EQ(edit.text(), c.held);
        clearMessages();
        PasteAt(edit, c.at, c.pasted);
        EXPECT_EQ(edit.text(), c.taken);
        EXPECT_TRUE(saidNothing());
        EXPECT_EQ(applied(), c.taken);
        if (c.taken != c.held) {
            QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(edit.text(), c.held) << "Ctrl+Z after the paste";
            EXPECT_EQ(applied(), c.held);
            QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(edit.text(), QString()) << "the typing before it";
        }
    }
}

// Every half-width katakana and sign, U+FF61 to U+FF9F, typed after a "P": those a cell
// shows go in as that cell's character (ｱ as ア); the others are refused with one message
// that names the character and the full-width form the display has not. Then accented
// letters as one character, as a letter and its combining accent typed one after the
// other, and pasted: each goes in as the accented letter, never refused as a lone accent.
// `applied` is the row as the screen holds it once the dialog applied the field.
inline void CheckFixedRowKanaAndAccents(QLineEdit& edit, const std::function<QString()>& applied,
                                        platform::RecordingMessageSink& messages, const platform::StringTable& table)
{
    const std::map<char32_t, QString> none = {{U'\uFF61', QStringLiteral("。")}, {U'\uFF64', QStringLiteral("、")},
                                              {U'\uFF65', QStringLiteral("・")}, {U'\uFF70', QStringLiteral("ー")},
                                              {U'\uFF9E', QStringLiteral("゛")}, {U'\uFF9F', QStringLiteral("゜")}};
    for (char32_t c = 0xFF61; c <= 0xFF9F; ++c) {
        const QString typed = QString::fromUcs4(&c, 1);
        SCOPED_TRACE(typed.toStdString());
        edit.clear();
        QTest::keyClicks(&edit, QStringLiteral("P"));
        messages.shown.clear();
        Offer(edit, c);
        if (none.count(c)) {
            EXPECT_EQ(edit.text(), QStringLiteral("P"));
            ASSERT_EQ(messages.shown.size(), 1u);
            const platform::Message& m = messages.shown[0];
            EXPECT_EQ(m.args, std::vector<std::string>{typed.toStdString()});
            const std::string shown = platform::composeMessageText(table.text(m.textId), m);
            EXPECT_NE(shown.find(none.at(c).toStdString()), std::string::npos) << shown;
            continue;
        }
        const QString full = typed.normalized(QString::NormalizationForm_KC);
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(edit.text(), QStringLiteral("P") + full);
        const auto code = lcd::LcdCodeOfChar(full.toUcs4().at(0));
        ASSERT_TRUE(code.has_value());
        EXPECT_EQ(applied().toStdU32String(), U"P" + std::u32string(1, *lcd::LcdCharOfCode(*code)));
    }

    for (const QString& letter : {QStringLiteral("é"), QStringLiteral("É"), QStringLiteral("ñ"), QStringLiteral("à"),
                                  QStringLiteral("ü"), QStringLiteral("Å"), QStringLiteral("ç")}) {
        const QString decomposed = letter.normalized(QString::NormalizationForm_D);
        ASSERT_EQ(decomposed.size(), 2);
        for (int way = 0; way < 3; ++way) {
            SCOPED_TRACE(letter.toStdString() + " way " + std::to_string(way));
            edit.clear();
            QTest::keyClicks(&edit, QStringLiteral("P"));
            messages.shown.clear();
            if (way == 0) Offer(edit, letter.at(0).unicode());
            if (way == 1) {
                Offer(edit, decomposed.at(0).unicode());
                Offer(edit, decomposed.at(1).unicode());
            }
            if (way == 2) PasteAt(edit, 1, decomposed);
            EXPECT_TRUE(messages.shown.empty()) << (messages.shown.empty() ? "" : messages.shown[0].args.at(0));
            EXPECT_EQ(edit.text(), QStringLiteral("P") + letter);
            EXPECT_EQ(applied(), QStringLiteral("P") + letter);
        }
    }
}

} // namespace lrt::test
