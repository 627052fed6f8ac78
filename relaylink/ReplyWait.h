#pragma once
// How much of a reply is still to come, so that a reader waits for the rest of it in one
// go instead of waking for every byte as it arrives.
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
// come. An ETX that comes earlier still ends the reply where it is.
std::size_t bytesStillExpected(std::span<const std::uint8_t> received, const LengthSet& lengths);

} // namespace relaylink
