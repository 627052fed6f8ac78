#pragma once
// A fresh program, editor state and editor with fake dialogs and a recording message
// sink, and helpers that read and write ladder lines as text.
#include "ladder/editor/CommentDialogModel.h"
#include "ladder/editor/ElementPresets.h"
#include "ladder/editor/LadderEditor.h"
#include "ladder/program/DefaultParams.h"
#include "ladder/program/DisplayRows.h"
#include "ladder/program/Junctions.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace selvan::test {

// Dialogs that answer from queues (Cancel when empty) and record what they were given.
class FakeDialogs : public ElementDialogs {
public:
    struct ContactCall { int tab, number; bool nc; };
    struct CoilCall { int tab, number, function; bool edit; };

    std::optional<ContactChoice> ContactEdit(int tab, int number, bool nc) override
    {
        contactCalls.push_back({tab, number, nc});
        if (contactAnswers.empty() && echoModel >= 0) return echoContact(tab, number, nc);
        return next(contactAnswers);
    }
    std::optional<CoilChoice> CoilOutEdit(int tab, int number, int function, bool edit) override
    {
        coilCalls.push_back({tab, number, function, edit});
        if (coilAnswers.empty() && echoModel >= 0) return echoCoil(tab, number, function);
        return next(coilAnswers);
    }
    bool CommentDialog(CommentDialogModel& model) override
    {
        commentRows.push_back(model.Row());
        const auto answer = next(commentAnswers);
        if (!answer) return false;
        for (int i = 0; i < CommentLinesPerRow; ++i) model.SetLine(i, (*answer)[static_cast<std::size_t>(i)]);
        return true;
    }

    std::deque<std::optional<ContactChoice>> contactAnswers;
    std::deque<std::optional<CoilChoice>> coilAnswers;
    std::deque<std::optional<std::array<std::string, 4>>> commentAnswers;
    std::vector<ContactCall> contactCalls;
    std::vector<CoilCall> coilCalls;
    std::vector<int> commentRows;
    // With a model code here, an empty answer queue answers OK with the dialog's presets
    // (the tab's kind, the preset number, normally-closed flag and coil function), as a
    // user who only confirms.
    int echoModel = -1;

private:
    std::optional<ContactChoice> echoContact(int tab, int number, bool nc) const
    {
        const std::string kinds = ModelHasComparators(echoModel) ? "IXQYMTCRGD- " : "IXQYMTCRD- ";
        if (tab < 0 || tab >= static_cast<int>(kinds.size())) return std::nullopt;
        const char letter = kinds[static_cast<std::size_t>(tab)];
        const bool operand = letter != 'D' && letter != '-' && letter != ' ';
        return ContactChoice{letter, operand ? number : 0, nc};
    }
    std::optional<CoilChoice> echoCoil(int tab, int number, int function) const
    {
        std::string kinds = "QYMTCR";
        if (ModelHasComparators(echoModel)) kinds += 'G';
        if (ModelHasTextDisplays(echoModel)) kinds += 'H';
        if (ModelHasPwm(echoModel)) kinds += 'P';
        if (ModelHasDataLinks(echoModel)) kinds += 'L';
        kinds += ' ';
        if (tab < 0 || tab >= static_cast<int>(kinds.size())) return std::nullopt;
        const char letter = kinds[static_cast<std::size_t>(tab)];
        if (letter == ' ') return CoilChoice{};
        return CoilChoice{letter, number, function == 0 ? 1 : function};
    }

    template <typename T>
    static std::optional<T> next(std::deque<std::optional<T>>& q)
    {
        if (q.empty()) return std::nullopt;
        auto v = q.front();
        q.pop_front();
        return v;
    }
};

// The saved program tables that the editing operations change are equal.
inline bool SameProgram(const ProgramTables& a, const ProgramTables& b)
{
    return a.LadderGrid == b.LadderGrid && a.LinkPlane == b.LinkPlane && a.CommentRowFlags == b.CommentRowFlags &&
           a.CommentTexts == b.CommentTexts && a.CommentRowCount() == b.CommentRowCount() &&
           a.BlockParamTable == b.BlockParamTable && a.PwmParams == b.PwmParams;
}

class EditorTest : public ::testing::Test {
protected:
    static constexpr int Rpp = 10;   // rows per page

    EditorTest() { freshProgram(); }

    // An empty program for model 0, RowsPerPage 10, the cursor at the top.
    void freshProgram()
    {
        state = EditorState{};
        InitStartValues(*t);
        LoadDefaultParams(*t);
        RebuildJunctions(*t);
        t->setting(Setting::RowsPerPage) = Rpp;
    }

    // Line `line` as 12 characters; junction glyphs and codes below 32 show as '#',
    // CoilCode 7, 226, 227 as '=', 'S', 'R'.
    std::string lineText(int line) const
    {
        std::string s;
        for (int c = 0; c < LadderLineBytes; ++c) {
            const std::uint8_t b = t->LadderGrid[static_cast<std::size_t>(line * LadderLineBytes + c)];
            if (c == CoilColumn && b == CoilPlain) s += '=';
            else if (c == CoilColumn && b == CoilSet) s += 'S';
            else if (c == CoilColumn && b == CoilReset) s += 'R';
            else if (c == 2 || c == 5 || c == 8) s += b == ' ' || b == 0 ? ' ' : b == '-' ? '-' : '#';
            else s += static_cast<char>(b);
        }
        return s;
    }
    // Writes cells from a pattern of up to 12 characters: positions 2, 5, 8 are ignored
    // ('|' there stores a vertical link to the line above); '=' at 9 is CoilCode 7.
    void setLine(int line, const std::string& text)
    {
        ASSERT_LE(text.size(), 12u) << "a line pattern has 12 places: " << text;
        for (int c = 0; c < LadderLineBytes && c < static_cast<int>(text.size()); ++c) {
            const auto at = static_cast<std::size_t>(line * LadderLineBytes + c);
            if (c == 2 || c == 5 || c == 8) {
                t->LinkPlane[at] = text[static_cast<std::size_t>(c)] == '|' ? LinkStored : 0;
                continue;
            }
            char ch = text[static_cast<std::size_t>(c)];
            t->LadderGrid[at] = c == CoilColumn && ch == '=' ? CoilPlain : static_cast<std::uint8_t>(ch);
        }
        RebuildJunctions(*t);
    }
    std::uint8_t link(int line, int junction) const
    {
        return t->LinkPlane[static_cast<std::size_t>(line * LadderLineBytes + JunctionColumn[junction])];
    }
    // Makes display row `row` a comment row whose first line is `text`.
    void addCommentRow(int row, const std::string& text)
    {
        cursorTo(row);
        ASSERT_TRUE(editor.InsertDisplayRow(true));
        t->CommentTexts[static_cast<std::size_t>(row)][0] = text;
    }
    std::string comment(int row) const { return t->CommentTexts[static_cast<std::size_t>(row)][0].str(); }
    // The flags of display rows from..to as '0'/'1' characters.
    std::string flags(int from, int to) const
    {
        std::string s;
        for (int r = from; r <= to; ++r) s += static_cast<char>('0' + t->CommentRowFlags[static_cast<std::size_t>(r)]);
        return s;
    }
    // Puts the cursor on display row `row` (page top at the row when it is below the first page).
    void cursorTo(int row, int column = 0)
    {
        const int top = row < Rpp ? 0 : row - Rpp + 1;
        state.ScrollOffset = top * Rpp;
        state.CursorRow = row - top;
        state.CursorColumn = column;
    }
    BlockRecord& timer(int n) { return t->block(BlockKind::T, n); }

    std::unique_ptr<ProgramTables> t = std::make_unique<ProgramTables>();
    EditorState state;
    platform::RecordingMessageSink messages;
    FakeDialogs dialogs;
    LadderEditor editor{*t, state, messages, dialogs};
};

} // namespace selvan::test
