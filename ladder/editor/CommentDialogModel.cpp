#include "ladder/editor/CommentDialogModel.h"

#include <stdexcept>

namespace selvan {

std::string CutCommentLine(std::string_view text)
{
    const auto end = text.find_first_of(std::string_view("\r\n\0", 3));
    if (end != std::string_view::npos) text = text.substr(0, end);
    if (text.size() <= static_cast<std::size_t>(CommentLineMaxLength)) return std::string(text);
    std::size_t n = CommentLineMaxLength;
    // Step back over continuation bytes so that no character is cut in two.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return std::string(text.substr(0, n));
}

CommentDialogModel::CommentDialogModel(const ProgramTables& t, int row) : row_(row)
{
    if (row < 0 || row >= DisplayRowCount) throw std::out_of_range("comment row out of range");
    const CommentText& text = t.CommentTexts[static_cast<std::size_t>(row)];
    for (std::size_t i = 0; i < lines_.size(); ++i) lines_[i] = text[i].str();
}

void CommentDialogModel::SetLine(int index, std::string_view text)
{
    lines_.at(static_cast<std::size_t>(index)) = CutCommentLine(text);
}

void CommentDialogModel::Store(ProgramTables& t) const
{
    CommentText& text = t.CommentTexts[static_cast<std::size_t>(row_)];
    for (std::size_t i = 0; i < lines_.size(); ++i) text[i].assign(lines_[i]);
}

} // namespace selvan
