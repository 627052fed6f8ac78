#include "ladder/link/PresetTransfer.h"

#include "ladder/link/DetailText.h"
#include "ladder/link/TransferFields.h"
#include "relaylink/DeviceFrame.h"

#include <stdexcept>

namespace selvan {

namespace {

constexpr int First = 10;   // the first preset character of the frame

void checkBcd(std::initializer_list<std::uint8_t> bytes)
{
    for (std::uint8_t b : bytes)
        if ((b >> 4) > 9 || (b & 0x0F) > 9) throw DetailError(DetailText::text(DetailId::OutOfRange, {DetailText::text(DetailId::PresetDigit)}));
}

// A value field that is a RefByte or BCD digits.
void value(FieldWriter& w, int pos, int last, std::initializer_list<std::uint8_t> bytes, bool leadingZero = false)
{
    if (!isRefByte(*bytes.begin())) checkBcd(bytes);
    w.valueField(pos, last, bytes, leadingZero);
}

} // namespace

std::string EncodePresetWrite(const ProgramTables& t, int kind, int number)
{
    if (number < 1 || number > 15) throw DetailError(DetailText::text(DetailId::OutOfRange, {DetailText::text(DetailId::PresetBlock)}));
    static constexpr char letters[] = {'T', 'C', 'R', 'G'};
    static constexpr BlockKind kinds[] = {BlockKind::T, BlockKind::C, BlockKind::R, BlockKind::G};
    if (kind < 1 || kind > 4) throw DetailError(DetailText::text(DetailId::OutOfRange, {DetailText::text(DetailId::PresetKind)}));
    const BlockRecord& r = t.block(kinds[kind - 1], number);
    const int mode = r[1] >> 4;

    std::size_t count = 0;
    switch (kind) {
    case PanelTransfer::Timer: count = 5; break;
    case PanelTransfer::Counter: count = mode == 8 ? 17 : 6; break;
    case PanelTransfer::ClockSwitch: count = mode == 3 ? 12 : 10; break;
    default: count = 4; break;
    }
    FieldWriter w(relaylink::EnvelopeBytes + 3 + count);
    w.raw(7, static_cast<std::uint8_t>(letters[kind - 1]));
    w.raw(8, static_cast<std::uint8_t>(relaylink::hexDigit(number >> 4)));
    w.raw(9, static_cast<std::uint8_t>(relaylink::hexDigit(number & 0x0F)));

    switch (kind) {
    case PanelTransfer::Timer:
        value(w, First, First + 4, {r[2], r[3]}, true);
        break;
    case PanelTransfer::Counter:
        if (mode == 8) {
            value(w, First, First + 4, {r[8], r[9]}, true);
            value(w, First + 5, First + 10, {r[2], r[3], r[6]});
            value(w, First + 11, First + 16, {r[4], r[5], r[7]});
        } else {
            value(w, First, First + 5, {r[2], r[3], r[8]});
        }
        break;
    case PanelTransfer::ClockSwitch:
        if (mode == 3) {
            checkBcd({r[2], r[3], r[4], r[5], r[6], r[7]});
            for (int i = 0; i < 6; ++i) w.bcd(First + 2 * i, r[static_cast<std::size_t>(2 + i)]);
        } else {
            for (int i = 0; i < 2; ++i) {
                const int d = r[static_cast<std::size_t>(2 + i)] == 7 ? 0 : r[static_cast<std::size_t>(2 + i)];
                if (d > 9) throw DetailError(DetailText::text(DetailId::OutOfRange, {DetailText::text(DetailId::ClockSwitchDay)}));
                w.digit(First + i, d);
            }
            checkBcd({r[4], r[5], r[6], r[7]});
            for (int i = 0; i < 4; ++i) w.bcd(First + 2 + 2 * i, r[static_cast<std::size_t>(4 + i)]);
        }
        break;
    default:
        value(w, First, First + 3, {r[2], r[3]});
        break;
    }
    return std::move(w).text();
}

} // namespace selvan
