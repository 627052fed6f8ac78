/*
 * Builds the text that sends one block's preset to the relay: the kind letter, two hex digits of
 * the block number and the preset's digits. The kind, and for counters and clock switches also the
 * mode, decides how many characters there are and how they are split. The record is only read; a
 * kind, number or digit out of range throws DetailError and no text is returned.
 */
#include "ladder/link/PresetTransfer.h"

#include "ladder/link/DetailText.h"
#include "ladder/link/TransferFields.h"
#include "ladder/program/BlockRecords.h"
#include "relaylink/DeviceFrame.h"

#include <stdexcept>

namespace selvan {

namespace {

constexpr int First = 10;   // the first preset character of the frame

// Both halves of the byte must be decimal digits: 0x79 passes, 0x7A does not.
void checkBcd(std::uint8_t b)
{
    if ((b >> 4) > 9 || (b & 0x0F) > 9) throw DetailError(DetailText::text(DetailId::OutOfRange, {DetailText::text(DetailId::PresetDigit)}));
}

// A value field that is a RefByte or BCD digits.
void value(FieldWriter& w, int pos, int last, const RecordValue& bytes, bool leadingZero = false)
{
    // A reference is not made of BCD digits, so the digit check is skipped for it.
    if (!bytes.isRef())
        for (std::uint8_t b : bytes) checkBcd(b);
    w.valueField(pos, last, bytes, leadingZero);
}

} // namespace

std::string EncodePresetWrite(const ProgramTables& t, int kind, int number)
{
    if (number < 1 || number > 15) throw DetailError(DetailText::text(DetailId::OutOfRange, {DetailText::text(DetailId::PresetBlock)}));
    // Both arrays are indexed by kind - 1 and must stay in step. Clock switches come before
    // comparators here, unlike in ParamRecordKinds.
    static constexpr char letters[] = {'T', 'C', 'R', 'G'};
    static constexpr BlockKind kinds[] = {BlockKind::T, BlockKind::C, BlockKind::R, BlockKind::G};
    if (kind < 1 || kind > 4) throw DetailError(DetailText::text(DetailId::OutOfRange, {DetailText::text(DetailId::PresetKind)}));
    const BlockRecord& r = t.block(kinds[kind - 1], number);
    const int mode = RecordView{r}.mode();

    // The count must cover exactly the fields written below. For a mode 8 counter that is 5 for
    // the gate time and 6 for each threshold, 17 in all; a clock switch outside mode 3 has 2
    // weekday digits and 4 BCD pairs, 10 in all.
    std::size_t count = 0;
    switch (kind) {
    case PanelTransfer::Timer: count = 5; break;
    case PanelTransfer::Counter: count = mode == 8 ? 17 : 6; break;
    case PanelTransfer::ClockSwitch: count = mode == 3 ? 12 : 10; break;
    // The range check on kind leaves only the comparator for this case.
    default: count = 4; break;
    }
    FieldWriter w(relaylink::EnvelopeBytes + 3 + count);
    w.raw(7, static_cast<std::uint8_t>(letters[kind - 1]));
    w.raw(8, static_cast<std::uint8_t>(relaylink::hexDigit(number >> 4)));
    w.raw(9, static_cast<std::uint8_t>(relaylink::hexDigit(number & 0x0F)));

    switch (kind) {
    case PanelTransfer::Timer:
        value(w, First, First + 4, TimerView{r}.preset(), true);
        break;
    case PanelTransfer::Counter: {
        const CounterView c{r};
        if (mode == 8) {
            value(w, First, First + 4, c.gateTime(), true);
            value(w, First + 5, First + 10, c.onThreshold());
            value(w, First + 11, First + 16, c.offThreshold());
        } else {
            value(w, First, First + 5, c.preset());
        }
        break;
    }
    case PanelTransfer::ClockSwitch: {
        const ClockView c{r};
        if (mode == 3) {
            for (int i = 0; i < ClockView::FieldCount; ++i) checkBcd(c.field(i));
            for (int i = 0; i < ClockView::FieldCount; ++i) w.bcd(First + 2 * i, c.field(i));
        } else {
            for (int i = 0; i < 2; ++i) {
                // Sunday is 7 in the record and 0 in the frame. The result is checked because the
                // weekday must fit a single digit.
                const int d = c.field(i) == 7 ? 0 : c.field(i);
                if (d > 9) throw DetailError(DetailText::text(DetailId::OutOfRange, {DetailText::text(DetailId::ClockSwitchDay)}));
                w.digit(First + i, d);
            }
            for (int i = 0; i < 4; ++i) checkBcd(c.timeField(i));
            for (int i = 0; i < 4; ++i) w.bcd(First + 2 + 2 * i, c.timeField(i));
        }
        break;
    }
    default:
        value(w, First, First + 3, ComparatorView{r}.reference());
        break;
    }
    return std::move(w).text();
}

} // namespace selvan
