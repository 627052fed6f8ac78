#pragma once
// The analog display scalings on the link: records 1..4 of the A kind travel in "AW"
// frames (channel digit, gain hundreds digit, gain tens and units, sign, offset) and
// come back in "AR" replies without the channel digit.
#include "ladder/link/TransferFields.h"
#include "ladder/program/ProgramTables.h"

#include <string>
#include <string_view>

namespace selvan {

constexpr int AnalogChannelCount = 4;

// "AW" parameters of channel 1..4.
std::string EncodeAnalogScaling(const ProgramTables& t, int channel);
// "AR" parameters: the channel as one hex digit.
std::string AnalogReadParameters(int channel);
// Stores the data of an "AR" reply (bytes 7..12) into A record `channel`; nothing when a
// field is wrong.
TransferCheck DecodeAnalogScaling(ProgramTables& t, int channel, std::string_view replyData);
// True when the record equals the default scaling (gain 010, offset +00).
bool AnalogScalingIsDefault(const ProgramTables& t, int channel);

// Whether the "AW" parameters `text` of a channel come back from the relay as the A
// record holds it (bytes 1..4). `scratch` is working space of the caller's.
TransferCheck CheckAnalogScalingCarried(const ProgramTables& t, ProgramTables& scratch, int channel, std::string_view text);

} // namespace selvan
