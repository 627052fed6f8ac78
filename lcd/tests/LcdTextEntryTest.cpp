// What a one-line field of display characters takes of a change: each character as the
// user sees it, as the display's own character or its compatibility form, as far as the
// cells go; what no cell shows refuses the change and is named as it was typed.
#include "lcd/LcdTextEntry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Texts as failures show them.
std::string Shown(const QString& text) { return '"' + text.toStdString() + '"'; }

} // namespace

TEST(LcdTextEntry, EachCharacterIsTakenAsTheDisplaysOwnOrItsCompatibilityForm)
{
    struct Case {
        const char* what;
        QString held, offered;
        int cursor;
        QString text;      // what the field holds after the change
        int takenCursor;
        QString refused = {};   // what the refusal names, as the change put it in
        QString leftOut = {};   // what found no free cell, as the change put it in
    };
    const QString acute = QStringLiteral("\u0301");
    const Case cases[] = {
        {"full-width letters and a digit", "", QStringLiteral("ＡＢ１"), 3, "AB1", 3},
        {"full-width signs", "", QStringLiteral("＃＋／＝？［］＿｜～＾"), 11, "#+/=?[]_|~^", 11},
        {"the ideographic space", "AB", QStringLiteral("AB\u3000"), 3, "AB ", 3},
        {"half-width katakana and corner brackets", "", QStringLiteral("｢ｱｧﾝ｣"), 5, QStringLiteral("「アァン」"), 5},
        {"a letter and its accent", "P", "Pe" + acute, 3, QStringLiteral("Pé"), 2},
        {"an accent typed after the letter held", "Pe", "Pe" + acute, 3, QStringLiteral("Pé"), 2},
        {"a full-width letter and its accent", "", QStringLiteral("Ｅ") + acute, 2, QStringLiteral("É"), 1},
        {"the ohm sign as the display's omega", "", QStringLiteral("\u2126"), 1, QStringLiteral("Ω"), 1},
        {"the no-break space and superscript two", "", QStringLiteral("\u00A0²"), 2, " 2", 2},
        {"the peseta sign stays itself", "", QStringLiteral("₧"), 1, QStringLiteral("₧"), 1},
        {"accented letters the display has stay", "", QStringLiteral("ÅÉñü"), 4, QStringLiteral("ÅÉñü"), 4},
        {"a paste in the middle", "Tank", QStringLiteral("TaＡｱnk"), 4, QStringLiteral("TaAアnk"), 4},
        {"a paste cut to the free cells", "Tank", QStringLiteral("TankＡＢＣＤＥＦＧＨ"), 12, "TankABCDEFG", 11, "",
         QStringLiteral("Ｈ")},
        {"a paste of accents cut whole", "Tank", "Tank" + QString("e" + acute).repeated(8), 20,
         "Tank" + QString(7, QChar(u'é')), 11, "", "e" + acute},
        {"a paste over a selection of a full field", "0123456789A", "01XYZ456789A", 5, "01XY456789A", 4, "", "Z"},
        {"a paste cut before the text after it", "0123456789", "01ABC23456789", 5, "01A23456789", 3, "", "BC"},
        {"a paste into a full field", "0123456789A", "0123456789AXY", 13, "0123456789A", 11, "", "XY"},
        {"a half-width kana and its voiced mark", "P", QStringLiteral("Pｶﾞ"), 3, "P", 1, QStringLiteral("ｶﾞ")},
        {"the half-width voiced mark after the kana held", QStringLiteral("Pカ"), QStringLiteral("Pカﾞ"), 3,
         QStringLiteral("Pカ"), 2, QStringLiteral("ﾞ")},
        {"a lone accent after the letter held", "ABC", "ABC" + acute, 4, "ABC", 3, acute},
        {"a control character", "", QStringLiteral("\t"), 1, "", 0, QStringLiteral("\t")},
        {"a ligature of two letters", "", QStringLiteral("ﬁ"), 1, "", 0, QStringLiteral("ﬁ")},
        {"the full-width backslash", "", QStringLiteral("＼"), 1, "", 0, QStringLiteral("＼")},
        {"a voiced kana", "", QStringLiteral("ガ"), 1, "", 0, QStringLiteral("ガ")},
        {"the first of two the display has not", "P", QStringLiteral("P泵ガ"), 3, "P", 1, QStringLiteral("泵")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const lcd::LcdTextTake take = lcd::TakeLcdText(c.held, c.offered, c.cursor, 11);
        EXPECT_EQ(Shown(take.text), Shown(c.text));
        EXPECT_EQ(take.cursor, c.takenCursor);
        EXPECT_EQ(Shown(take.refused), Shown(c.refused));
        EXPECT_EQ(Shown(take.leftOut), Shown(c.leftOut));
    }
}
