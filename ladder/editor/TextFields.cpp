#include "ladder/editor/TextFields.h"

#include "ladder/program/StoredText.h"

#include <algorithm>

namespace selvan {

namespace {
constexpr std::string_view LineEnds("\r\n\0", 3);

bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Whether position i of `text` starts a character (or is its end).
bool characterStart(std::string_view text, std::size_t i) { return i >= text.size() || !continuationByte(text[i]); }

// `text` cut to at most maxBytes bytes without splitting a character.
std::string_view wholeCharacters(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes) return text;
    std::size_t n = maxBytes;
    while (n > 0 && continuationByte(text[n])) --n;
    return text.substr(0, n);
}
} // namespace

std::string CutTextField(std::string_view text, std::size_t maxBytes)
{
    const auto end = text.find_first_of(LineEnds);
    if (end != std::string_view::npos) text = text.substr(0, end);
    return std::string(wholeCharacters(text, maxBytes));
}

std::optional<FieldText> TakeFieldChange(std::string_view held, std::string_view offered, std::size_t cursor,
                                         std::size_t maxBytes)
{
    cursor = std::min(cursor, offered.size());
    if (offered.size() <= maxBytes && offered.find_first_of(LineEnds) == std::string_view::npos)
        return FieldText{std::string(offered), cursor};

    // The part that changed: what the two texts do not share at their start (up to the
    // cursor) and at their end (from the cursor), on character boundaries.
    const std::size_t shortest = std::min(held.size(), offered.size());
    std::size_t start = 0;
    while (start < shortest && start < cursor && held[start] == offered[start]) ++start;
    while (start > 0 && !(characterStart(held, start) && characterStart(offered, start))) --start;
    std::size_t end = 0;
    while (end < shortest - start && end < offered.size() - cursor &&
           held[held.size() - 1 - end] == offered[offered.size() - 1 - end])
        ++end;
    while (end > 0 && !(characterStart(held, held.size() - end) && characterStart(offered, offered.size() - end))) --end;

    const std::string_view removed = held.substr(start, held.size() - end - start);
    const std::string_view put = offered.substr(start, offered.size() - end - start);
    if (put.empty()) return FieldText{std::string(offered), cursor};

    std::string_view taken = put.substr(0, std::min(put.size(), put.find_first_of(LineEnds)));
    const std::size_t stays = held.size() - removed.size();
    taken = wholeCharacters(taken, maxBytes > stays ? maxBytes - stays : 0);
    if (taken.empty()) return std::nullopt;
    if (taken.size() == put.size()) return FieldText{std::string(offered), cursor};
    std::string text(held.substr(0, start));
    text += taken;
    text += held.substr(held.size() - end);
    return FieldText{std::move(text), start + taken.size()};
}

std::string FieldBytesToStore(std::string_view stored, std::string_view shown, std::size_t maxBytes)
{
    if (shown == StoredTextToUtf8(stored)) return std::string(stored);
    const bool oneLine = shown.find_first_of(LineEnds) == std::string_view::npos;
    if (oneLine && shown.size() <= maxBytes) return std::string(shown);
    if (oneLine) {
        // One byte a character reads back as the same text only when it is no UTF-8 itself.
        const std::optional<std::string> latin1 = Utf8ToLatin1(shown);
        if (latin1 && latin1->size() <= maxBytes && StoredTextToUtf8(*latin1) == shown) return *latin1;
    }
    return CutTextField(shown, maxBytes);
}

} // namespace selvan
