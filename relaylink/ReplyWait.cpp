#include "relaylink/ReplyWait.h"

#include <algorithm>

namespace relaylink {

std::size_t bytesStillExpected(std::span<const std::uint8_t> received, const LengthSet& lengths)
{
    const auto stx = std::find(received.begin(), received.end(), STX);
    if (stx == received.end() || std::find(stx, received.end(), ETX) != received.end()) return 0;
    const auto begun = static_cast<std::size_t>(received.end() - stx);
    if (begun < 2 || stx[1] != AcceptedMark) return begun < EnvelopeBytes ? EnvelopeBytes - begun : 0;
    if (lengths.isAny()) return begun < EnvelopeBytes ? EnvelopeBytes - begun : 0;
    // The shortest length the answer can still have (replies are at most 255 bytes).
    for (std::size_t length = begun + 1; length <= 255; ++length)
        if (lengths.allows(length)) return length - begun;
    return 0;
}

void ArrivalBound::seen(std::size_t count, Clock::time_point at)
{
    if (count == 0) return;
    const Clock::time_point first = at - byteTime_ * static_cast<long>(count - 1);
    if (!begun_ || first < *begun_) begun_ = first;
}

std::optional<ArrivalBound::Clock::time_point> ArrivalBound::inBy(std::size_t count) const
{
    if (!begun_ || count == 0) return std::nullopt;
    return *begun_ + byteTime_ * static_cast<long>(count - 1);
}

std::chrono::nanoseconds ArrivalBound::pace(std::size_t count, Clock::time_point at) const
{
    if (!begun_ || count < 2 || at <= *begun_) return byteTime_;
    return std::max(byteTime_, (at - *begun_) / static_cast<long>(count - 1));
}

void ReplyLead::seen(Lead lead)
{
    leads_[next_] = lead;
    next_ = (next_ + 1) % Replies;
    count_ = std::min(count_ + 1, Replies);
}

std::optional<ReplyLead::Lead> ReplyLead::steady() const
{
    if (count_ < Replies) return std::nullopt;
    const auto [least, latest] = std::minmax_element(leads_.begin(), leads_.end());
    if (*latest - *least > 2 * byteTime_) return std::nullopt;
    return *latest;
}

} // namespace relaylink
