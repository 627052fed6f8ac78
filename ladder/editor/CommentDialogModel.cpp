/*
 * Keeps working copies of one comment row's stored lines, converting to UTF-8 on the way out and
 * back to stored bytes on the way in, so the tables change only in Store.
 */
#include "ladder/editor/CommentDialogModel.h"

#include "ladder/editor/TextFields.h"
#include "ladder/program/StoredText.h"

#include <stdexcept>

namespace selvan {

CommentDialogModel::CommentDialogModel(const ProgramTables& t, int row) : row_(row)
{
    // Store indexes with the same row unchecked and relies on this test.
    if (row < 0 || row >= DisplayRowCount) throw std::out_of_range("comment row out of range");
    const CommentText& text = t.CommentTexts[static_cast<std::size_t>(row)];
    for (std::size_t i = 0; i < lines_.size(); ++i) lines_[i] = text[i].str();
}

// A negative index becomes a huge unsigned value, so at() throws for it too.
std::string CommentDialogModel::Line(int index) const { return StoredTextToUtf8(lines_.at(static_cast<std::size_t>(index))); }

void CommentDialogModel::SetLine(int index, std::string_view text)
{
    std::string& line = lines_.at(static_cast<std::size_t>(index));
    line = FieldBytesToStore(line, text, static_cast<std::size_t>(CommentLineMaxLength));
}

void CommentDialogModel::Store(ProgramTables& t) const
{
    CommentText& text = t.CommentTexts[static_cast<std::size_t>(row_)];
    for (std::size_t i = 0; i < lines_.size(); ++i) text[i].assign(lines_[i]);
}

} // namespace selvan
