#pragma once
// What the comment dialog edits: the four lines of one comment row, each at most 51
// bytes. The dialog shows and changes the lines; OK stores them into CommentTexts of that
// row and nothing else; Cancel stores nothing. A line left as it was shown keeps its
// bytes, an older file's included.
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
    // A line as the dialog shows it (UTF-8).
    std::string Line(int index) const;
    // Takes a line from the dialog (UTF-8): unchanged, it keeps the bytes it had; else it
    // is stored as FieldBytesToStore says, never more than 51 bytes on one line.
    void SetLine(int index, std::string_view text);
    // OK: writes the four lines into CommentTexts[row].
    void Store(ProgramTables& t) const;

private:
    int row_;
    std::array<std::string, CommentLinesPerRow> lines_;   // the bytes OK stores
};

} // namespace selvan
