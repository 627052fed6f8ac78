// Replacing operands: one place after a question, or every place of a scope. A place
// that cannot take the replacement (a coil-only operand in a contact, a contact-only
// operand in a coil, a block already driven by another coil) is asked about.
#include "ladder/editor/EditorTexts.h"
#include "ladder/editor/LadderSearch.h"
#include "ladder/program/BlockUsage.h"
#include "ladder/program/DisplayRows.h"
#include "ladder/program/Junctions.h"
#include "ladder/program/Operands.h"
#include "ladder/program/PairedTimers.h"

#include <string_view>

namespace selvan {

namespace {
bool isOneOf(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

// The two characters of an operand text; an empty or one-character text is padded
// with blanks.
std::array<char, 2> twoCharacters(const FixedString<3>& text)
{
    const std::string_view v = text.view();
    return {v.size() > 0 ? v[0] : ' ', v.size() > 1 ? v[1] : ' '};
}

int numberValue(char c) { return hexDigitValue(static_cast<unsigned char>(c)).value_or(0); }
} // namespace

LadderSearch::StepResult LadderSearch::askAboutConflict(bool blockConflict)
{
    platform::Message m;
    m.textId = EditorText::ReplaceConflict;
    m.captionId = EditorText::ReplaceCaption;
    m.icon = platform::MessageIcon::Question;
    m.buttons = platform::MessageButtons::YesNo;
    m.beep = true;
    m.args = {ShownOperand(Buffer.Operand), ShownOperand(Buffer.Replacement)};
    // "%s\n%s %s" for a block conflict, then "%s\n\n%s".
    // The message adds one line break before the appended text.
    std::string more;
    if (blockConflict) {
        more += ShownOperand(Buffer.Replacement);
        more += ' ';
        more += strings_.text(EditorText::UsedMoreThanOnce);
        more += '\n';
    }
    more += '\n';
    more += strings_.text(EditorText::ReplaceConflictSkip);
    m.appendedText = std::move(more);
    return messages_.show(m) == platform::MessageAnswer::Yes ? StepResult::Skipped : StepResult::Stopped;
}

// The replacement at the search position. After a change the junction glyphs are
// rebuilt (the grid is saved and sent as it stands) and, when a timer coil changed,
// the paired-timer records follow the coils.
LadderSearch::StepResult LadderSearch::replaceAtSearchPosition()
{
    const int rpp = rowsPerPage();
    const int row = SearchScroll / rpp + SearchRow;
    if (row < 0 || row > LastDisplayRow(t_) || IsCommentRow(t_, row)) return StepResult::Skipped;
    const int line = LadderLineOfRow(t_, row);
    if (line < 0 || line >= LadderLineCount) return StepResult::Skipped;
    const auto r = twoCharacters(Buffer.Replacement);
    const char letter = r[0];
    auto byte = [&](int column) -> std::uint8_t& {
        return t_.LadderGrid[static_cast<std::size_t>(line * LadderLineBytes + column)];
    };

    bool timerChanged = false;
    if (SearchColumn != 6) {
        if (isOneOf(letter, "HPL")) return askAboutConflict(false);     // coil-only operands
        const int cell = SearchColumn + SearchColumn / 2;
        byte(cell) = static_cast<std::uint8_t>(r[0]);
        byte(cell + 1) = static_cast<std::uint8_t>(r[1]);
    } else {
        const auto oldLetter = static_cast<char>(byte(CoilColumn + 1));
        if (letter == ' ') {
            byte(CoilColumn) = ' ';                                      // the coil is emptied
        } else if (isOneOf(letter, "-DIXcdgimqrtxy")) {
            return askAboutConflict(false);                              // contact-only operands
        } else if (isOneOf(letter, "CGHLPRT")) {
            const int oldNumber = numberValue(static_cast<char>(byte(CoilColumn + 2)));
            if (ReplaceWouldDuplicate(t_, byte(CoilColumn), oldLetter, oldNumber, letter, numberValue(r[1])))
                return askAboutConflict(true);
            byte(CoilColumn) = CoilPlain;
        } else if (isOneOf(letter, "MQY")) {
            if (oldLetter != letter) byte(CoilColumn) = CoilPlain;        // set, reset or pulse only stays on its own kind
        }
        byte(CoilColumn + 1) = static_cast<std::uint8_t>(r[0]);
        byte(CoilColumn + 2) = static_cast<std::uint8_t>(r[1]);
        timerChanged = oldLetter == 'T' || letter == 'T';
    }
    t_.Mode.Modified = true;
    t_.Mode.FullRedraw = true;
    RebuildJunctions(t_);
    if (timerChanged) ApplyPairedTimerMode(t_);
    view_.Repaint(false);
    return StepResult::Replaced;
}

bool LadderSearch::nextInScope(ReplaceScope scope)
{
    return scope == ReplaceScope::Backward ? FindBackwardStep(true) : FindForwardStep(true);
}

void LadderSearch::ReplaceOperand(ReplaceScope scope, bool all, ReplaceDialogWindow& dialog)
{
    SearchColumn = state_.CursorColumn;
    SearchRow = state_.CursorRow;
    SearchScroll = state_.ScrollOffset;
    SearchBySymbol = false;
    ReplaceAllMode = all;
    if (scope == ReplaceScope::WholeProgram) {
        SearchColumn = -1;                                  // the first place of the program is tested first
        SearchRow = 0;
        SearchScroll = 0;
    }
    if (!nextInScope(scope)) {
        // A single replacement's search has already said so.
        if (ReplaceAllMode) messages_.show(notFoundMessage(false, false));
        return;
    }

    dialog.HideDialog();
    platform::Message question;
    question.captionId = EditorText::ReplaceCaption;
    question.icon = platform::MessageIcon::Question;
    if (!ReplaceAllMode) {
        question.textId = EditorText::ReplaceQuestion;
        question.buttons = platform::MessageButtons::YesNoCancel;
        question.args = {ShownOperand(Buffer.Operand), ShownOperand(Buffer.Replacement)};
        const platform::MessageAnswer answer = messages_.show(question);
        const bool stop = answer == platform::MessageAnswer::Cancel ||
                          (answer == platform::MessageAnswer::Yes && replaceAtSearchPosition() == StepResult::Stopped);
        dialog.ShowDialog();
        if (stop) dialog.CloseReplace();
        return;
    }

    question.textId = EditorText::ReplaceAllQuestion;
    question.buttons = platform::MessageButtons::YesNo;
    if (messages_.show(question) != platform::MessageAnswer::Yes) {
        dialog.ShowDialog();
        return;
    }
    while (!SearchAtEnd) {
        if (replaceAtSearchPosition() == StepResult::Stopped) break;
        nextInScope(scope);
    }
    dialog.ShowDialog();
}

} // namespace selvan
