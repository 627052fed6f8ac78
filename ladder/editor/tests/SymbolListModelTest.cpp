/*
 * Checks the model behind the symbol name dialog: which kinds a relay model disables, and how
 * edited names travel. The model works on a copy of the program's names, SelectKind hands over the
 * rows of the kind being left, and only Accept writes to the tables. CloseAsks tells whether
 * closing would lose a change. Names stored with one byte a character are shown as UTF-8, yet keep
 * their stored bytes unless they are edited.
 */
#include "ladder/editor/SymbolListModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace selvan;

TEST(SymbolListModel, KindsDisabledByModel)
{
    struct Case { int model; const char* disabled; };
    const Case cases[] = {{0, "P"},  {2, "HP"}, {52, ""},   {6, "H"},  {8, "GP"},
                          {10, "GHP"}, {26, "GHP"}, {48, "P"}, {12, "RGP"}, {-1, "RGP"}};
    for (const Case& c : cases) {
        const auto disabled = DisabledSymbolKinds(c.model);
        std::string letters;
        for (int k = 0; k < SymbolListKindCount; ++k)
            if (disabled[static_cast<std::size_t>(k)]) letters += SymbolListKindLetter[k];
        // Both strings are sorted, so the table above need not follow the order of
        // SymbolListKindLetter.
        std::string expected = c.disabled;
        std::sort(expected.begin(), expected.end());
        std::sort(letters.begin(), letters.end());
        EXPECT_EQ(letters, expected) << "model " << c.model;
    }
}

TEST(SymbolListModel, WorkingCopyReachesTheProgramOnlyOnAccept)
{
    auto t = std::make_unique<ProgramTables>();
    InitStartValues(*t);
    t->symbol(SymbolKind::G, 3) = "Level low";
    SymbolListModel model(*t);
    EXPECT_EQ(SymbolKindNames(10), 1);                   // P
    EXPECT_EQ(SymbolRowLabel(11, 7), "L8");
    model.SelectKind(6, {"x"});                         // leaves I with row 1 "x"; G is current
    EXPECT_EQ(model.CurrentNames().at(2), "Level low");  // dialog kind 6 is G, not R
    EXPECT_TRUE(t->symbol(SymbolKind::I, 1).empty());

    // The close box compares once; after the question was asked the flag stays set.
    EXPECT_TRUE(model.CloseAsks(model.CurrentNames()));
    model.SelectKind(0, model.CurrentNames());
    EXPECT_TRUE(model.CloseAsks({""}));                 // even with the change undone
    // The text has 21 characters, and a name holds 12 bytes, so "Twelve chars" is what remains.
    model.Accept({"Twelve chars and more"});
    EXPECT_EQ(t->symbol(SymbolKind::I, 1), "Twelve chars");
}

TEST(SymbolListModel, UnchangedNamesAndModeDoNotAsk)
{
    auto t = std::make_unique<ProgramTables>();
    InitStartValues(*t);
    t->setting(Setting::SymbolDisplayMode) = 2;
    SymbolListModel model(*t);
    EXPECT_EQ(model.DisplayMode(), 2);
    EXPECT_FALSE(model.CloseAsks(model.CurrentNames()));
    model.SetDisplayMode(1);
    EXPECT_TRUE(model.CloseAsks(model.CurrentNames()));
    model.Accept(model.CurrentNames());
    EXPECT_EQ(t->setting(Setting::SymbolDisplayMode), 1);
}

TEST(SymbolListModel, AnOlderFilesNamesAreShownAsMeantAndKeptWhenUntouched)
{
    auto t = std::make_unique<ProgramTables>();
    InitStartValues(*t);
    // As stored this is 11 bytes; as UTF-8 it would be 13 and lose its end in a field of 12. The
    // literal is split after \xfc because the d that follows would be read as another hex digit.
    t->symbol(SymbolKind::I, 1) = "S\xfc" "dpumpe \xd6l";   // one byte a character: 13 bytes as UTF-8
    t->symbol(SymbolKind::I, 2) = "F\xe4" "cher";
    SymbolListModel model(*t);
    std::vector<std::string> rows = model.CurrentNames();
    EXPECT_EQ(rows.at(0), "Südpumpe Öl");
    EXPECT_FALSE(model.CloseAsks(rows));                // nothing changed, nothing asked
    // Only row 2 is edited. Accept must compare row by row, since rewriting the whole list would
    // also convert the untouched first name.
    rows.at(1) = "Fächer 2";
    model.Accept(rows);
    EXPECT_EQ(t->symbol(SymbolKind::I, 1), "S\xfc" "dpumpe \xd6l");
    EXPECT_EQ(t->symbol(SymbolKind::I, 2), "F\xc3\xa4" "cher 2");   // changed: stored as typed, UTF-8
}
