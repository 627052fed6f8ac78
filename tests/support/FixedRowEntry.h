#pragma once
// What a text display's fixed row takes, as both programs' screen dialogs must: typed or
// pasted, composed (a letter and its combining accent are one cell), half-width kana and
// full-width letters as the cells that show them; what fits in the cells left free, a
// message naming what was left out, Ctrl+Z taking a paste back; a refused character named
// as it was typed.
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

// A paste: what fits in the eleven cells left free goes in where the cursor stands, and
// one message names what was left out, as it was pasted; a full row takes nothing more and
// says so the same way. Ctrl+Z takes the paste back and the typing before it stays one
// step further back. Each case: the row typed first, where the paste goes, what is
// pasted, what the row holds after it, what the message names as left out (empty: no
// message).
struct FixedRowPasteCase {
    QString held;
    int at;
    QString pasted;
    QString taken;
    QString leftOut;
};

inline std::vector<FixedRowPasteCase> FixedRowPasteCases()
{
    const QString digits = QStringLiteral("0123456789ABCDEFGHIJ");
    const QString accented = QStringLiteral("e\u0301");
    return {
        {"", 0, digits.left(11), digits.left(11), ""},
        {"", 0, digits.left(12), digits.left(11), "B"},
        {"", 0, digits, digits.left(11), digits.mid(11)},
        {"Tank", 4, digits.left(7), "Tank" + digits.left(7), ""},
        {"Tank", 4, digits.left(8), "Tank" + digits.left(7), "7"},
        {"Tank", 4, digits, "Tank" + digits.left(7), digits.mid(7)},
        {"Tank", 0, digits, digits.left(7) + "Tank", digits.mid(7)},
        {"Tank", 2, digits, "Ta" + digits.left(7) + "nk", digits.mid(7)},
        {"Tank", 4, QStringLiteral("ｱｲｳｴｵｶｷｸｹｺ"), QStringLiteral("Tankアイウエオカキ"), QStringLiteral("ｸｹｺ")},
        {"Tank", 4, QStringLiteral("ＡＢＣＤＥＦＧＨ"), QStringLiteral("TankABCDEFG"), QStringLiteral("Ｈ")},
        {"Tank", 4, accented.repeated(8), "Tank" + QString(7, QChar(u'é')), accented},
        {"Tan", 3, accented.repeated(8) + "x", "Tan" + QString(8, QChar(u'é')), "x"},
        {digits.left(11), 11, "X", digits.left(11), "X"},
        {digits.left(11), 3, "XYZ", digits.left(11), "XYZ"},
        {digits.left(11), 0, QStringLiteral("Ａ"), digits.left(11), QStringLiteral("Ａ")},
    };
}

// Runs every case on `edit` (focused, empty to start). `applied` is the row as the screen
// holds it once the dialog applied the field; `leftOutText` the number of the message
// that names what was left out. A key typed into the full row is refused without a word,
// as a full field of the desktop does.
inline void CheckFixedRowPastes(QLineEdit& edit, const std::function<QString()>& applied,
                                platform::RecordingMessageSink& messages, int leftOutText)
{
    for (const FixedRowPasteCase& c : FixedRowPasteCases()) {
        SCOPED_TRACE((c.held + " + " + c.pasted + " at " + QString::number(c.at)).toStdString());
        edit.clear();
        QTest::keyClicks(&edit, c.held);
        ASSERT_EQ(edit.text(), c.held);
        messages.shown.clear();
        PasteAt(edit, c.at, c.pasted);
        EXPECT_EQ(edit.text(), c.taken);
        if (c.leftOut.isEmpty()) {
            EXPECT_TRUE(messages.shown.empty());
        } else {
            EXPECT_EQ(messages.shown.size(), 1u);
            if (messages.shown.size() == 1) {
                EXPECT_EQ(messages.shown[0].textId, leftOutText);
                EXPECT_EQ(messages.shown[0].args, std::vector<std::string>{c.leftOut.toStdString()});
            }
        }
        EXPECT_EQ(applied(), c.taken);
        if (c.taken != c.held) {
            QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(edit.text(), c.held) << "Ctrl+Z after the paste";
            EXPECT_EQ(applied(), c.held);
            QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(edit.text(), QString()) << "the typing before it";
        }
    }
    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral("0123456789A"));
    messages.shown.clear();
    for (const char32_t typed : {U'X', U'Ａ', U'ｱ'}) {
        Offer(edit, typed);
        EXPECT_EQ(edit.text(), QStringLiteral("0123456789A"));
    }
    EXPECT_TRUE(messages.shown.empty()) << "a key typed into the full row";
}

// Characters that the display shows in their compatibility form go in as that form, typed
// or pasted: full-width letters, digits and signs as an input method types them ("ＡＢ１"
// as "AB1"), the ideographic space as a space, a full-width letter and its combining
// accent as the accented letter. A character the display has itself stays as it is (the
// peseta sign is not "Pts"). A character no cell shows is refused, and the message names
// it as the user typed it: a lone combining accent after "ABC" as the accent on a dotted
// circle, never as the "Ć" it would make; a decomposed "Ć" as the letter and its accent;
// a half-width voiced mark as itself. `refusedText` is the number of that message.
inline void CheckFixedRowCompatibilityForms(QLineEdit& edit, const std::function<QString()>& applied,
                                            platform::RecordingMessageSink& messages, int refusedText)
{
    // Each case: the row typed first, what is offered; the row after it is pasted and what
    // the refusal names (empty: taken without a word); the same when it is typed one
    // character after the other, where the keys before a refused one go in.
    struct Case {
        QString held, offered;
        QString pasted, pastedNamed;
        QString typed, typedNamed;
    };
    const QString acute = QStringLiteral("\u0301");
    const QString dotted = QStringLiteral("\u25CC");
    const std::vector<Case> cases = {
        {"", QStringLiteral("ＡＢ１"), "AB1", "", "AB1", ""},
        {"P", QStringLiteral("ｚ９＃＄％＆（）＊＋"), "Pz9#$%&()*+", "", "Pz9#$%&()*+", ""},
        {"", QStringLiteral("，－．／：；＜＝＞？＠"), ",-./:;<=>?@", "", ",-./:;<=>?@", ""},
        {"", QStringLiteral("［］＿｜～＾"), "[]_|~^", "", "[]_|~^", ""},
        {"", QStringLiteral("Ｔａｎｋ\u3000２５"), "Tank 25", "", "Tank 25", ""},
        {"", QStringLiteral("Ｅ") + acute, QStringLiteral("É"), "", QStringLiteral("É"), ""},
        {"", QStringLiteral("₧ｱ｢"), QStringLiteral("₧ア「"), "", QStringLiteral("₧ア「"), ""},
        {"ABC", acute, "ABC", dotted + acute, "ABC", dotted + acute},
        {"AB", "C" + acute, "AB", "C" + acute, "ABC", dotted + acute},
        {"P", QStringLiteral("ｶﾞ"), "P", QStringLiteral("ｶﾞ"), QStringLiteral("Pカ"), QStringLiteral("ﾞ")},
        {"P", QStringLiteral("＼"), "P", QStringLiteral("＼"), "P", QStringLiteral("＼")},
        {"P", QStringLiteral("ガ"), "P", QStringLiteral("ガ"), "P", QStringLiteral("ガ")},
    };
    for (const Case& c : cases) {
        for (const bool typed : {false, true}) {
            SCOPED_TRACE((c.held + " + " + c.offered + (typed ? " typed" : " pasted")).toStdString());
            edit.clear();
            QTest::keyClicks(&edit, c.held);
            messages.shown.clear();
            if (typed) {
                for (const uint ch : c.offered.toUcs4()) Offer(edit, ch);
            } else {
                PasteAt(edit, static_cast<int>(c.held.size()), c.offered);
            }
            const QString& row = typed ? c.typed : c.pasted;
            const QString& named = typed ? c.typedNamed : c.pastedNamed;
            EXPECT_EQ(edit.text(), row);
            EXPECT_EQ(applied(), row);
            if (named.isEmpty()) {
                EXPECT_TRUE(messages.shown.empty());
            } else {
                EXPECT_EQ(messages.shown.size(), 1u);
                if (messages.shown.size() == 1) {
                    EXPECT_EQ(messages.shown[0].textId, refusedText);
                    EXPECT_EQ(messages.shown[0].args, std::vector<std::string>{named.toStdString()});
                }
            }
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
