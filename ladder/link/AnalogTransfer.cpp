#include "ladder/link/AnalogTransfer.h"

#include "ladder/program/DefaultParams.h"
#include "relaylink/DeviceFrame.h"

#include <algorithm>
#include <stdexcept>

namespace selvan {

namespace {

constexpr std::size_t AnalogWriteFrameBytes = 17;
constexpr std::uint8_t NegativeOffset = 0x10;

void checkChannel(int channel)
{
    if (channel < 1 || channel > AnalogChannelCount) throw std::out_of_range("analog channel out of range");
}

} // namespace

std::string AnalogReadParameters(int channel)
{
    checkChannel(channel);
    return std::string(1, relaylink::hexDigit(channel));
}

std::string EncodeAnalogScaling(const ProgramTables& t, int channel)
{
    checkChannel(channel);
    const BlockRecord& r = t.block(BlockKind::A, channel);
    FieldWriter w(AnalogWriteFrameBytes);
    w.raw(7, static_cast<std::uint8_t>(relaylink::hexDigit(channel)));
    w.digit(8, r[1] & 0x0F);
    w.bcd(9, r[2]);
    w.raw(11, r[3] == NegativeOffset ? '-' : '+');
    w.bcd(12, r[4]);
    return std::move(w).text();
}

TransferCheck DecodeAnalogScaling(ProgramTables& t, int channel, std::string_view data)
{
    checkChannel(channel);
    // The reply has the frame's fields one byte earlier: no channel digit.
    FieldReader r(data);
    if (data.size() != 6)
        r.fail(DetailText::text(DetailId::ScalingLength, {DetailText::value(static_cast<int>(data.size()))}));
    const int hundreds = r.digit(7, 0, 9, DetailId::Gain);
    const std::uint8_t gain = r.bcd(8);
    const char sign = static_cast<char>(r.raw(10));
    if (sign != '+' && sign != '-') r.fail(DetailText::text(DetailId::NoSign, {DetailText::value(10)}));
    const std::uint8_t offset = r.bcd(11);
    if (!r.ok()) return r.check();
    BlockRecord& rec = t.block(BlockKind::A, channel);
    rec[1] = static_cast<std::uint8_t>(hundreds);
    rec[2] = gain;
    rec[3] = sign == '-' ? NegativeOffset : 0;
    rec[4] = offset;
    return {};
}

bool AnalogScalingIsDefault(const ProgramTables& t, int channel)
{
    checkChannel(channel);
    const BlockRecord& r = t.block(BlockKind::A, channel);
    const BlockRecord d = DefaultBlockRecord(BlockKind::A, channel);
    return std::equal(r.begin() + 1, r.begin() + 5, d.begin() + 1);
}

TransferCheck CheckAnalogScalingCarried(const ProgramTables& t, ProgramTables& scratch, int channel, std::string_view text)
{
    checkChannel(channel);
    if (TransferCheck c = CheckFrameCharacters(text); !c) return c;
    const BlockRecord& original = t.block(BlockKind::A, channel);
    scratch.block(BlockKind::A, channel) = original;
    if (TransferCheck c = DecodeAnalogScaling(scratch, channel, text.substr(1)); !c) return c;
    const BlockRecord& read = scratch.block(BlockKind::A, channel);
    for (std::size_t i = 1; i <= 4; ++i)
        if (read[i] != original[i])
            return {DetailText::text(DetailId::CodeComesBack, {DetailText::value(static_cast<int>(i)),
                                                               DetailText::value(original[i]), DetailText::value(read[i])})};
    return {};
}

} // namespace selvan
