#pragma once
// How much of a reply is still to come, so that a reader waits for the rest of it in one
// go (the line is woken once that many bytes are in) instead of waking for every byte or
// part as it arrives.
#include "relaylink/DeviceCommand.h"
#include "relaylink/DeviceFrame.h"

#include <cstddef>
#include <span>

namespace relaylink {

// How many more bytes must arrive before the reply begun in `received` can be whole, for
// a command whose accepted reply has one of `lengths`: the rest of the envelope until the
// mark tells a refusal (the shortest reply) from an answer, then the rest of the shortest
// length the answer can still have. 0 when no reply has begun (no STX), when one is
// already whole, or when no length is known: the reader then takes the bytes as they
// come. An ETX among the bytes read still ends the reply where it is; the count does not
// see it coming, so a reply cut short by a lost byte ends at its reader's time.
std::size_t bytesStillExpected(std::span<const std::uint8_t> received, const LengthSet& lengths);

// A reply's first bytes, STX and the mark, tell whether it is a refusal (the envelope
// alone) or an answer, and so how long it is: a reader that waits for a reply to begin
// can do nothing with fewer.
constexpr std::size_t ReplyHeadBytes = 2;

} // namespace relaylink
