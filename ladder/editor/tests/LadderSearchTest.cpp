/*
 * Checks finding and replacing operands on a small ladder program, and the checking of text typed
 * into an operand field. The fixture lays out three lines and a comment row. A search test fills
 * the search's Buffer, runs a find or replace, and then reads the cursor, the cell texts, the
 * messages shown or the recorded dialog calls. Searches start at the cursor and move it when they
 * find something, so later calls in a test depend on earlier ones. Where a test needs a particular
 * answer, it must be queued in messages.answers before the call that asks.
 */
#include "InputFixture.h"

#include "ladder/editor/LadderSearch.h"
#include "ladder/editor/OperandField.h"
#include "ladder/program/PairedTimers.h"

using namespace selvan;
using namespace selvan::test;
using platform::MessageAnswer;

namespace {
// Records the calls in order as one string, each name followed by a blank, so a single comparison
// checks both sequence and count: "hide show close " means hidden, shown again, then closed.
class FakeReplaceDialog : public ReplaceDialogWindow {
public:
    void HideDialog() override { calls += "hide "; }
    void ShowDialog() override { calls += "show "; }
    void CloseReplace() override { calls += "close "; }
    std::string calls;
};

class Search : public InputTest {
protected:
    Search()
    {
        // Display rows: 0 line 0, 1 comment, 2 line 1, 3 line 2, ...
        setLine(0, "I1 i1 I2 =Q1");
        setLine(1, "M1 I1    =M2");
        setLine(2, "I1       =T1");
        addCommentRow(1, "note");
        cursorTo(0, 0);
    }
    // The cursor as "row,column".
    std::string at() const
    {
        return std::to_string(editor.CursorDisplayRow()) + "," + std::to_string(state.CursorColumn);
    }
    // Searches by operand from wherever the cursor stands; repeated calls therefore walk from hit
    // to hit. The false passed to FindNext selects the Operand field, where true selects the
    // Symbol field.
    void find(const char* operand, bool backward = false)
    {
        search.Buffer.Operand = operand;
        search.FindNext(backward, false);
    }
    // Neither the cursor nor the queued answers are set here. With Forward or Backward the caller
    // has to place the cursor first, as the scope is counted from it.
    void replace(const char* operand, const char* replacement, ReplaceScope scope, bool all)
    {
        search.Buffer.Operand = operand;
        search.Buffer.Replacement = replacement;
        search.ReplaceOperand(scope, all, dialog);
    }

    platform::StringTable strings;
    FakeReplaceDialog dialog;
    // Members are built in declaration order, so strings has to stay above this one. Texts set in
    // strings later, inside a test, still reach the search.
    LadderSearch search{*t, state, window, messages, strings};
};
} // namespace

TEST_F(Search, FindWalksTheOccurrencesInExactCaseAndNeverTheCursorCell)
{
    find("I1");
    EXPECT_EQ(at(), "2,2");                            // not the I1 under the cursor, not i1, not the comment row
    find("I1");
    EXPECT_EQ(at(), "3,0");
    // The scroll position equals the cursor's display row, 3, not its line number, 2.
    EXPECT_EQ(window.scrollPos, 3);
    find("I1", true);
    EXPECT_EQ(at(), "2,2");
    find("i1", true);
    EXPECT_EQ(at(), "0,2");
    find("I");                                         // one letter: any number, exact case
    EXPECT_EQ(at(), "0,4");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Search, FindDoesNotWrapRound)
{
    cursorTo(3, 6);
    find("I1");                                        // earlier I1 contacts exist; nothing after line 2
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, EditorText::OperandNotFound);
    EXPECT_EQ(messages.shown[0].captionId, EditorText::FindCaption);
    EXPECT_EQ(messages.shown[0].args, std::vector<std::string>{"I1"});
    EXPECT_TRUE(messages.shown[0].beep);
    EXPECT_EQ(at(), "3,6");                            // the cursor stays
    EXPECT_TRUE(search.SearchAtEnd);

    // The same rule backward: Q1 stands in this very row, but to the right of the cursor, so it is
    // not found and a second notice appears.
    cursorTo(0, 0);
    find("Q1", true);
    EXPECT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(at(), "0,0");
}

TEST_F(Search, FindCrossesPagesAndPassesCommentRows)
{
    setLine(40, "X3       =Y3");
    find("Y3");
    EXPECT_EQ(editor.CursorDisplayRow(), 41);          // line 40 is display row 41
    EXPECT_EQ(state.CursorColumn, 6);
    // The page scrolls only as far as needed: the hit lands on the bottom row of the page, not at
    // the top or in the middle.
    EXPECT_EQ(state.CursorRow, Rpp - 1);
    EXPECT_TRUE(t->Mode.FullRedraw);
    find("I2", true);
    EXPECT_EQ(at(), "0,4");
}

TEST_F(Search, FindBySymbolName)
{
    t->symbol(SymbolKind::M, 2) = "Lamp";
    t->symbol(SymbolKind::I, 1) = "Start";
    search.Buffer.Symbol = "Lamp";
    search.FindNext(false, true);
    EXPECT_EQ(at(), "2,6");
    search.Buffer.Symbol = "start";                    // case counts
    search.FindNext(false, true);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, EditorText::SymbolNotFound);
    EXPECT_EQ(messages.shown[0].args, std::vector<std::string>{"start"});
    // An empty symbol is a search of its own and not a refusal: it stops at operands that have no
    // name. From I1 it passes i1, stops at I2, then at Q1.
    search.Buffer.Symbol = "";                         // the next operand without a name
    cursorTo(0, 0);
    search.FindNext(false, true);
    EXPECT_EQ(at(), "0,4");                            // i1 has the name of I1; I2 has none
    search.FindNext(false, true);
    EXPECT_EQ(at(), "0,6");
}

TEST_F(Search, AnOlderFilesSymbolIsFoundByTheNameItShows)
{
    // An older file keeps its names one byte a character; the find field holds UTF-8.
    t->symbol(SymbolKind::M, 2) = "Ren\xE9";
    search.Buffer.Symbol = "Ren\xC3\xA9";            // "René" as typed
    search.FindNext(false, true);
    EXPECT_EQ(at(), "2,6");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Search, ReplaceAllInTheWholeProgramFromAnyCursor)
{
    cursorTo(3, 6);
    replace("I1", "X2", ReplaceScope::WholeProgram, true);
    // cells() leaves out the link columns: three contacts of two characters, then the coil
    // function and its operand, nine characters in all. i1 stays because the match is by exact
    // case.
    EXPECT_EQ(cells(0), "X2i1I2=Q1");
    EXPECT_EQ(cells(1), "M1X2  =M2");
    EXPECT_EQ(cells(2), "X2    =T1");
    EXPECT_EQ(dialog.calls, "hide show ");
    ASSERT_EQ(messages.shown.size(), 1u);              // the one question, no not-found notice
    EXPECT_EQ(messages.shown[0].textId, EditorText::ReplaceAllQuestion);
    EXPECT_TRUE(t->Mode.Modified);
}

TEST_F(Search, ReplaceAllForwardAndBackwardFromTheCursor)
{
    cursorTo(2, 0);
    replace("I1", "M5", ReplaceScope::Forward, true);
    EXPECT_EQ(cells(0), "I1i1I2=Q1");                  // before the cursor: untouched
    EXPECT_EQ(cells(1), "M1M5  =M2");
    EXPECT_EQ(cells(2), "M5    =T1");

    cursorTo(2, 2);
    replace("I", "C7", ReplaceScope::Backward, true);  // one letter: every I operand
    EXPECT_EQ(cells(0), "C7i1C7=Q1");
}

TEST_F(Search, ReplacingACoilOperandByAnotherKindDropsItsFunction)
{
    setLine(5, "I3       SQ1");                        // set coil Q1
    setLine(6, "I4       RQ1");
    // S and R do not carry over from Q to M, so both coils become plain "=" coils. The operand and
    // its function have to change together.
    replace("Q1", "M3", ReplaceScope::WholeProgram, true);
    EXPECT_EQ(cells(5), "I3    =M3");
    EXPECT_EQ(cells(6), "I4    =M3");
    setLine(5, "I3       SQ1");
    replace("Q1", "Q2", ReplaceScope::WholeProgram, true);
    EXPECT_EQ(cells(5), "I3    SQ2");                  // the same kind keeps set and reset
}

TEST_F(Search, SingleReplacementAsksYesNoOrCancel)
{
    // No leaves the cell as it is but moves the cursor to it, so the next forward call goes on
    // from "2,2" instead of offering the same place again.
    messages.answers = {MessageAnswer::No};
    replace("I1", "I3", ReplaceScope::Forward, false);
    EXPECT_EQ(dialog.calls, "hide show ");
    EXPECT_EQ(cells(0), "I1i1I2=Q1");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, EditorText::ReplaceQuestion);
    EXPECT_EQ(messages.shown[0].args, (std::vector<std::string>{"I1", "I3"}));
    EXPECT_EQ(at(), "2,2");                            // the cursor shows the place

    dialog.calls.clear();
    messages.answers = {MessageAnswer::Yes};
    replace("I1", "I3", ReplaceScope::Forward, false);
    EXPECT_EQ(cells(2), "I3    =T1");
    EXPECT_EQ(dialog.calls, "hide show ");

    dialog.calls.clear();
    // Cancel differs from No in the dialog calls: the dialog is closed after it was shown again.
    // The cell keeps I3 either way.
    messages.answers = {MessageAnswer::Cancel};
    cursorTo(0, 0);
    replace("I3", "I4", ReplaceScope::Forward, false);
    EXPECT_EQ(dialog.calls, "hide show close ");
    EXPECT_EQ(cells(2), "I3    =T1");
}

TEST_F(Search, ConflictsAreAskedAndNoEndsTheRun)
{
    setLine(5, "I1       =T1");
    setLine(6, "I1       =T2");
    setLine(7, "I1       =T2");
    // T2 -> T1: T1 is already driven by line 2; answering Yes skips the place, No ends the run.
    messages.answers = {MessageAnswer::Yes, MessageAnswer::No};
    strings.set(EditorText::UsedMoreThanOnce, "Used more than once:");
    strings.set(EditorText::ReplaceConflictSkip, "Skip?");
    replace("T2", "T1", ReplaceScope::WholeProgram, true);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].textId, EditorText::ReplaceConflict);
    EXPECT_EQ(messages.shown[1].args, (std::vector<std::string>{"T2", "T1"}));
    // The appended text is built from the replacement operand, the reason, an empty line and the
    // skip question, the last two texts coming from the string table.
    EXPECT_EQ(messages.shown[1].appendedText, "T1 Used more than once:\n\nSkip?");
    EXPECT_TRUE(messages.shown[1].beep);
    EXPECT_EQ(cells(6), "I1    =T2");                 // left unchanged
    EXPECT_EQ(cells(7), "I1    =T2");                 // the run ended before it

    // A coil-only operand cannot go into a contact.
    messages.shown.clear();
    messages.answers = {MessageAnswer::Yes, MessageAnswer::Yes};
    replace("M1", "H1", ReplaceScope::WholeProgram, true);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].appendedText, "\nSkip?");
    EXPECT_EQ(cells(1), "M1I1  =M2");
}

TEST_F(Search, AReplacementRebuildsTheJunctionsAndThePairedTimers)
{
    setLine(5, "I1 I2 I3 PT5");                        // paired timers T5 and T6
    ApplyPairedTimerMode(*t);
    // The upper half of byte 1 holds the timer's mode: 7 while paired, 1 after the pair is
    // dissolved below. The lower half is masked out.
    ASSERT_EQ(timer(5)[1] & 0xF0, 0x70);

    replace("I2", "", ReplaceScope::WholeProgram, true);
    // Rebuilding the junctions on a copy must change nothing, which shows that the replacement
    // already left grid and links as a full rebuild would.
    auto rebuilt = std::make_unique<ProgramTables>(*t);
    RebuildJunctions(*rebuilt);
    EXPECT_EQ(rebuilt->LadderGrid, t->LadderGrid);
    EXPECT_EQ(rebuilt->LinkPlane, t->LinkPlane);
    EXPECT_EQ(cells(5), "I1  I3PT5");

    // T5 and T8 are the same kind, yet the P function is dropped. Both partners, T5 and T6, have
    // to return to mode 1, not just the one named in the coil.
    replace("T5", "T8", ReplaceScope::WholeProgram, true);
    EXPECT_EQ(cells(5), "I1  I3=T8");                 // a normal coil now: the pair is gone
    EXPECT_EQ(timer(5)[1] & 0xF0, 0x10);
    EXPECT_EQ(timer(6)[1] & 0xF0, 0x10);
}

TEST_F(Search, EmptyFindFieldFindsEmptyPlacesAndABlankReplacementEmptiesThem)
{
    messages.answers = {MessageAnswer::No};
    replace("", "Y1", ReplaceScope::Forward, false);   // the first empty place: contact 3 of line 1
    EXPECT_EQ(at(), "2,4");
    EXPECT_EQ(cells(1), "M1I1  =M2");
    replace("I2", " ", ReplaceScope::WholeProgram, true);
    EXPECT_EQ(cells(0), "I1i1  =Q1");
    replace("Q1", "", ReplaceScope::WholeProgram, true);
    EXPECT_EQ(cells(0), "I1i1     ");                 // the coil is emptied, its function too
}

TEST(OperandFieldCheck, ErrorsAndCompletions)
{
    // text is the field after trimming and completion: " Q" becomes "Q", "D" becomes "D-", and
    // "d7" becomes "d-". For a bad number, args holds the text and the lowest and highest number:
    // "I" gives "I", "1", "C". A bad number selects one character from index 1; the other errors
    // select the whole text.
    struct Case { const char* field; int model; OperandFieldError error; const char* text; std::vector<std::string> args; int selStart; int selLength; };
    using E = OperandFieldError;
    const Case cases[] = {
        {"", 0, E::None, "", {}, 0, 0},
        {" ", 0, E::None, "", {}, 0, 0},
        {"  ", 0, E::None, "", {}, 0, 0},
        {"-", 0, E::None, "--", {}, 0, 0},
        {"D", 0, E::None, "D-", {}, 0, 0},
        {"d7", 0, E::None, "d-", {}, 0, 0},
        {" Q", 0, E::BadNumber, "Q", {"Q", "1", "8"}, 1, 1},
        {"I", 0, E::BadNumber, "I", {"I", "1", "C"}, 1, 1},
        {"q9", 0, E::BadNumber, "q9", {"q9", "1", "8"}, 1, 1},
        {"ID", 0, E::BadNumber, "ID", {"ID", "1", "C"}, 1, 1},
        {"M0", 0, E::BadNumber, "M0", {"M0", "1", "F"}, 1, 1},
        {"MF", 0, E::None, "MF", {}, 0, 0},
        {"P2", 4, E::BadNumber, "P2", {"P2", "1", "1"}, 1, 1},
        {"P1", 0, E::KindMissing, "P1", {"P1", "P"}, 0, 2},
        {"P", 0, E::KindMissing, "P", {"P", "P"}, 0, 1},
        {"G3", 8, E::KindMissing, "G3", {"G3", "G"}, 0, 2},
        {"g3", 0, E::None, "g3", {}, 0, 0},
        {"H1", 2, E::KindMissing, "H1", {"H1", "H"}, 0, 2},
        {"h1", 0, E::NotAnOperand, "h1", {"h1"}, 0, 2},
        {"L8", 48, E::None, "L8", {}, 0, 0},
        {"L9", 52, E::BadNumber, "L9", {"L9", "1", "8"}, 1, 1},
        {"Z1", 0, E::NotAnOperand, "Z1", {"Z1"}, 0, 2},
        {"?", 0, E::NotAnOperand, "?", {"?"}, 0, 1},
    };
    for (const Case& c : cases) {
        // Names the field and model in a failure report, since all rows share the same check
        // lines.
        SCOPED_TRACE(std::string("\"") + c.field + "\" model " + std::to_string(c.model));
        const OperandFieldCheck r = CheckOperandField(c.field, c.model);
        EXPECT_EQ(r.Error, c.error);
        EXPECT_EQ(r.Text, c.text);
        // The args and selection of a row are compared only when the field is refused; in passing
        // rows they are just fillers.
        if (!r.Passed()) {
            EXPECT_EQ(r.Args, c.args);
            EXPECT_EQ(r.SelectionStart, c.selStart);
            EXPECT_EQ(r.SelectionLength, c.selLength);
        }
    }
    // The second argument picks the caption: true for the replacement field, false for the find
    // field.
    const auto m = OperandFieldMessage(CheckOperandField("G3", 8), true);
    EXPECT_EQ(m.textId, EditorText::FieldKindMissing);
    EXPECT_EQ(m.captionId, EditorText::ReplacementFieldCaption);
    EXPECT_TRUE(m.beep);
    EXPECT_EQ(OperandFieldMessage(CheckOperandField("Z", 0), false).captionId, EditorText::FindFieldCaption);
}
