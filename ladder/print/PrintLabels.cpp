/*
 * Loads the page labels once into a fixed array and hands out views of them by string number. The
 * constructor takes each limit from PrintLabelCapacity, less one byte for the terminator. The
 * views point into this object's own strings, so they must not outlive it or a new assignment to
 * it.
 */
#include "ladder/print/PrintLabels.h"

namespace selvan {

namespace {

bool in(int n, int lo, int hi) { return n >= lo && n <= hi; }

// Cuts a UTF-8 text to at most `bytes` bytes without splitting a character.
std::string cutUtf8(std::string text, std::size_t bytes)
{
    if (text.size() <= bytes) return text;
    // text[n] is the first byte dropped; while it is a continuation byte, the cut moves back. The
    // bytes 61 C3 A9 cut to 2 leave only 61.
    std::size_t n = bytes;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    text.resize(n);
    return text;
}

} // namespace

int PrintLabelCapacity(int n, bool preview)
{
    if (!in(n, PrintLabelFirst, PrintLabelLast)) return 0;
    if (n == 7037 || n == 7038) return preview ? 30 : 20;
    if (in(n, 7001, 7003) || n == 7012 || n == 7050 || n == 7052 || n == 7059 || in(n, 7063, 7066)) return 20;
    if (in(n, 7018, 7024) || in(n, 7040, 7046) || n == 7048 || n == 7049 || n == 7053 || n == 7058) return 30;
    if (in(n, 7031, 7034) || in(n, 7054, 7057)) return 50;
    return 10;
}

PrintLabels::PrintLabels(const platform::StringTable& strings, bool preview)
{
    for (int n = PrintLabelFirst; n <= PrintLabelLast; ++n) {
        const auto slot = static_cast<std::size_t>(PrintLabelCapacity(n, preview) - 1);
        labels_[static_cast<std::size_t>(n - PrintLabelFirst)] =
            strings.contains(n) ? cutUtf8(strings.text(n), slot) : std::string();
    }
}

std::string_view PrintLabels::operator()(int number) const
{
    if (!in(number, PrintLabelFirst, PrintLabelLast)) return {};
    return labels_[static_cast<std::size_t>(number - PrintLabelFirst)];
}

} // namespace selvan
