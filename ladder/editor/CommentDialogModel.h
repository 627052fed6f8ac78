#pragma once
// What the comment dialog edits: the four lines of one comment row, each at most 51
// characters. The dialog shows and changes the lines; OK stores them into CommentTexts
// of that row and nothing else; Cancel stores nothing.
#include "ladder/program/ProgramTables.h"

#include <array>
#include <string>
#include <string_view>

namespace selvan {

constexpr int CommentLineMaxLength = CommentLineCapacity - 1;   // 51

class CommentDialogModel {
public:
    // The lines of CommentTexts[row] (row 0..799).
    CommentDialogModel(const ProgramTables& t, int row);

    int Row() const { return row_; }
    const std::string& Line(int index) const { return lines_.at(static_cast<std::size_t>(index)); }
    // Takes a line as the edit would: up to a line break, at most 51 bytes, never
    // ending inside a UTF-8 sequence.
    void SetLine(int index, std::string_view text);
    // OK: writes the four lines into CommentTexts[row].
    void Store(ProgramTables& t) const;

private:
    int row_;
    std::array<std::string, CommentLinesPerRow> lines_;
};

// A comment line cut as CommentDialogModel::SetLine cuts it.
std::string CutCommentLine(std::string_view text);

} // namespace selvan
