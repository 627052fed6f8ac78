/*
 * Turns the analog scaling records into frame parameters and back. Encoding reads a record through
 * a view and writes its fields at their frame positions; decoding checks a reply completely before
 * it touches the record. The carried check joins both: it decodes the encoded text into scratch
 * tables and compares the scaling bytes. A bad channel throws, while bad data comes back as a
 * TransferCheck.
 */
#include "ladder/link/AnalogTransfer.h"

#include "ladder/program/BlockRecords.h"
#include "ladder/program/DefaultParams.h"
#include "relaylink/DeviceFrame.h"

#include <algorithm>
#include <stdexcept>

namespace selvan {

namespace {

constexpr std::size_t AnalogWriteFrameBytes = 17;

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
    const ScalingView r{t.block(BlockKind::A, channel)};
    // Positions count from the start of the frame, and the parameters begin at 7. Channel 2 with
    // gain 010 and offset +00 gives "2010+00".
    FieldWriter w(AnalogWriteFrameBytes);
    w.raw(7, static_cast<std::uint8_t>(relaylink::hexDigit(channel)));
    w.digit(8, r.gainHundreds());
    w.bcd(9, r.gainTensUnits());
    // Any sign byte other than NegativeSign is sent as plus.
    w.raw(11, r.offsetSignByte() == ScalingView::NegativeSign ? '-' : '+');
    w.bcd(12, r.offsetTensUnits());
    return std::move(w).text();
}

TransferCheck DecodeAnalogScaling(ProgramTables& t, int channel, std::string_view data)
{
    checkChannel(channel);
    // The reply has the frame's fields one byte earlier: no channel digit.
    FieldReader r(data);
    // A failure is noted in the reader and the remaining fields are still read. The single test of
    // `r.ok()` further down decides, so a faulty reply leaves the record as it was.
    if (data.size() != 6)
        r.fail(DetailText::text(DetailId::ScalingLength, {DetailText::value(static_cast<int>(data.size()))}));
    const int hundreds = r.digit(7, 0, 9, DetailId::Gain);
    const std::uint8_t gain = r.bcd(8);
    const char sign = static_cast<char>(r.raw(10));
    if (sign != '+' && sign != '-') r.fail(DetailText::text(DetailId::NoSign, {DetailText::value(10)}));
    const std::uint8_t offset = r.bcd(11);
    if (!r.ok()) return r.check();
    const MutableScalingView rec{t.block(BlockKind::A, channel)};
    rec.setGain(static_cast<std::uint8_t>(hundreds), gain);
    rec.setOffset(sign == '-' ? ScalingView::NegativeSign : 0, offset);
    return {};
}

bool AnalogScalingIsDefault(const ProgramTables& t, int channel)
{
    checkChannel(channel);
    return BlockRecordIsDefault(BlockKind::A, channel, t.block(BlockKind::A, channel));
}

TransferCheck CheckAnalogScalingCarried(const ProgramTables& t, ProgramTables& scratch, int channel, std::string_view text)
{
    checkChannel(channel);
    if (TransferCheck c = CheckFrameCharacters(text); !c) return c;
    const BlockRecord& original = t.block(BlockKind::A, channel);
    // Starting from the record itself means that a byte the decoder leaves alone cannot show up as
    // a difference.
    scratch.block(BlockKind::A, channel) = original;
    // Dropping the channel digit gives the form of a reply: "2010+00" becomes "010+00", the six
    // bytes the decoder expects.
    if (TransferCheck c = DecodeAnalogScaling(scratch, channel, text.substr(1)); !c) return c;
    const auto written = ScalingView{original}.scalingBytes();
    const auto read = ScalingView{scratch.block(BlockKind::A, channel)}.scalingBytes();
    // Stops at the first byte that differs and reports its number in the record, the value sent
    // and the value read back.
    for (std::size_t i = 0; i < ScalingView::ScalingBytes; ++i)
        if (read[i] != written[i])
            return {DetailText::text(DetailId::CodeComesBack, {DetailText::value(static_cast<int>(FirstParamByte + i)),
                                                               DetailText::value(written[i]), DetailText::value(read[i])})};
    return {};
}

} // namespace selvan
