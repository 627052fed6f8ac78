#include "lcd/LcdTextEntry.h"

#include "lcd/LcdCharacters.h"
#include "platform/LineEditRule.h"

#include <QList>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <string>
#include <vector>

namespace lcd {

namespace {

// The one display character that `text` is, if it is one.
std::optional<char32_t> displayCharacter(const QString& text)
{
    const QList<uint> points = text.toUcs4();
    if (points.size() != 1) return std::nullopt;
    const auto code = LcdCodeOfChar(points[0]);
    if (!code) return std::nullopt;
    return LcdCharOfCode(*code);
}

// Where each character as the user sees it starts in `text`, and the text's end.
std::vector<qsizetype> characterStarts(const QString& text)
{
    std::vector<qsizetype> starts{0};
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = characters.toNextBoundary(); at > 0; at = characters.toNextBoundary()) starts.push_back(at);
    if (starts.back() != text.size()) starts.push_back(text.size());
    return starts;
}

// What of `text` from `from` to `to` the change put in, its part from `start` to `end`.
QString putIn(const QString& text, qsizetype from, qsizetype to, qsizetype start, qsizetype end)
{
    const qsizetype a = std::max(from, start);
    const qsizetype b = std::min(to, end);
    return a < b ? text.mid(a, b - a) : text.mid(from, to - from);
}

} // namespace

std::optional<char32_t> LcdCharOfTyped(QStringView typed)
{
    // The display's own character first: a character it has is never taken as another.
    if (const auto own = displayCharacter(typed.toString().normalized(QString::NormalizationForm_C))) return own;
    return displayCharacter(typed.toString().normalized(QString::NormalizationForm_KC));
}

LcdTextTake TakeLcdText(const QString& held, const QString& offered, int cursor, int cells)
{
    cursor = std::clamp(cursor, 0, static_cast<int>(offered.size()));
    const auto [start, end] = platform::PartPutIn(held, offered, cursor);

    // Each character as the user sees it, as the display character that shows it.
    const std::vector<qsizetype> starts = characterStarts(offered);
    const std::size_t count = starts.size() - 1;
    std::u32string shown;
    for (std::size_t k = 0; k < count; ++k) {
        const qsizetype from = starts[k];
        const qsizetype to = starts[k + 1];
        const auto c = LcdCharOfTyped(QStringView(offered).mid(from, to - from));
        if (!c) return {held, static_cast<int>(held.size()), putIn(offered, from, to, start, end), {}};
        shown.push_back(*c);
    }

    // The characters before and after what the change touched stay; of those it put in,
    // as many go in as there are cells left free.
    std::size_t lead = 0;
    while (lead < count && starts[lead + 1] <= start) ++lead;
    std::size_t tail = 0;
    while (tail < count - lead && starts[count - 1 - tail] >= end) ++tail;
    std::size_t at = 0;
    while (at < count && starts[at] < cursor) ++at;
    QString leftOut;
    const auto room = static_cast<std::size_t>(std::max(cells, 0));
    if (count > room && count > characterStarts(held).size() - 1) {
        const std::size_t free = room > lead + tail ? room - lead - tail : 0;
        const std::size_t put = count - lead - tail;
        const std::size_t taken = std::min(put, free);
        leftOut = putIn(offered, starts[lead + taken], starts[count - tail], start, end);
        if (taken == 0) return {held, static_cast<int>(held.size()), {}, leftOut};
        shown = shown.substr(0, lead + taken) + shown.substr(count - tail);
        at = lead + taken;
    }
    const QString text = QString::fromUcs4(shown.data(), static_cast<qsizetype>(shown.size()));
    const auto before = QString::fromUcs4(shown.data(), static_cast<qsizetype>(std::min(at, shown.size())));
    return {text, static_cast<int>(before.size()), {}, leftOut};
}

} // namespace lcd
