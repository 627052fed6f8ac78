#include "lcd/LcdTextEntry.h"

#include "lcd/LcdCharacters.h"

#include <QList>

#include <algorithm>
#include <string>

namespace lcd {

namespace {

std::u32string ucs4(QStringView text)
{
    const QList<uint> points = text.toUcs4();
    return {points.begin(), points.end()};
}

QString fromUcs4(std::u32string_view text) { return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size())); }

} // namespace

LcdTextTake TakeLcdText(const QString& held, const QString& offered, int cursor, int cells)
{
    cursor = std::clamp(cursor, 0, static_cast<int>(offered.size()));
    // Composed first, so that a letter and its combining accent are judged as the one
    // character they show; the cursor stays after what came before it.
    const QString composed = offered.normalized(QString::NormalizationForm_C);
    const std::u32string before = ucs4(held);
    std::u32string after = ucs4(composed);
    std::size_t at = std::min(ucs4(offered.left(cursor).normalized(QString::NormalizationForm_C)).size(), after.size());

    // Each character as the one its cell shows.
    for (char32_t& c : after) {
        const auto code = LcdCodeOfChar(c);
        if (!code) return {held, static_cast<int>(held.size()), c};
        c = *LcdCharOfCode(*code);
    }

    // What the change put in: what the two texts do not share at their start (up to the
    // cursor) and at their end (from the cursor).
    const std::size_t shortest = std::min(before.size(), after.size());
    std::size_t start = 0;
    while (start < shortest && start < at && before[start] == after[start]) ++start;
    std::size_t end = 0;
    while (end < shortest - start && end < after.size() - at && before[before.size() - 1 - end] == after[after.size() - 1 - end])
        ++end;
    const auto room = static_cast<std::size_t>(std::max(cells, 0));
    if (after.size() > room) {
        const std::size_t stays = start + end;
        const std::size_t put = after.size() - stays;
        const std::size_t free = room > stays ? room - stays : 0;
        if (free == 0) return {held, static_cast<int>(held.size()), std::nullopt};
        after = after.substr(0, start + std::min(put, free)) + after.substr(after.size() - end);
        at = start + std::min(put, free);
    }
    const QString text = fromUcs4(after);
    return {text, static_cast<int>(fromUcs4(std::u32string_view(after).substr(0, at)).size()), std::nullopt};
}

} // namespace lcd
