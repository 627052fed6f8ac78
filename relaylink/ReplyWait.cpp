#include "relaylink/ReplyWait.h"

#include <algorithm>

namespace relaylink {

std::size_t bytesStillExpected(std::span<const std::uint8_t> received, const LengthSet& lengths)
{
    // A reply begins at the last STX: one before it began a reply that never ended.
    const auto last = std::find(received.rbegin(), received.rend(), STX);
    if (last == received.rend()) return 0;
    const auto stx = std::prev(last.base());
    if (std::find(stx, received.end(), ETX) != received.end()) return 0;
    const auto begun = static_cast<std::size_t>(received.end() - stx);
    if (begun < 2 || stx[1] != AcceptedMark) return begun < EnvelopeBytes ? EnvelopeBytes - begun : 0;
    if (lengths.isAny()) return begun < EnvelopeBytes ? EnvelopeBytes - begun : 0;
    // The shortest length the answer can still have (replies are at most 255 bytes).
    for (std::size_t length = begun + 1; length <= 255; ++length)
        if (lengths.allows(length)) return length - begun;
    return 0;
}

} // namespace relaylink
