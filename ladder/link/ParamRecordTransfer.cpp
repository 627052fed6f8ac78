/*
 * Translates one parameter record between the program tables and the text of a frame, in both
 * directions. Positions are counted from the start of the whole frame, so position 7 is the first
 * character of the text and text[i] stands at position i + 7. An encoder and a decoder for each
 * kind use the same positions and must be changed together, along with the frame length. Decoding
 * works on copies and stores them only when every field was accepted. The carry check sends an
 * encoded text through that same decoder into scratch tables and compares the result with the
 * record.
 */
#include "ladder/link/ParamRecordTransfer.h"

#include "ladder/program/BlockRecords.h"
#include "ladder/program/DefaultParams.h"
#include "relaylink/DeviceFrame.h"

#include <algorithm>
#include <stdexcept>

namespace selvan {

namespace {

// 'P' has no BlockKind, because its data is PwmParams and not a block record. Callers therefore
// branch off 'P' before they come here.
BlockKind blockKindOf(char kind)
{
    switch (kind) {
    case 'T': return BlockKind::T;
    case 'C': return BlockKind::C;
    case 'G': return BlockKind::G;
    case 'R': return BlockKind::R;
    case 'H': return BlockKind::H;
    case 'L': return BlockKind::L;
    default: throw std::out_of_range("no block kind");
    }
}

// A letter that is no kind has a count of 0, so every number fails for it and an unknown kind ends
// in the same exception.
void checkRecord(char kind, int number)
{
    if (number < 1 || number > ParamRecordCount(kind)) throw std::out_of_range("parameter record out of range");
}

// The frame length of a record by kind and mode.
std::size_t frameLength(char kind, int mode)
{
    // Each length is the last field's position plus 1, plus three places after the fields. A
    // timer's preset ends at 20, which makes 21 + 3 = 24; a mode 8 counter ends at 33, which makes
    // 37. A field added to an encoder has to be counted here too, since the decoder refuses other
    // lengths.
    switch (kind) {
    case 'T': case 'G': return 24;
    case 'C': return mode == 8 ? 37 : 26;
    case 'R': return mode == 3 ? 26 : 24;
    case 'H': return 62;
    case 'P': return 103;
    case 'L': return 20;
    default: throw std::out_of_range("no parameter record kind");
    }
}

FieldWriter recordWriter(char kind, int number, int mode)
{
    FieldWriter w(frameLength(kind, mode));
    const std::string tag = ParamRecordTag(kind, number);
    // The tag takes positions 7 to 9, which is why the fields of every kind start at 10.
    for (int i = 0; i < 3; ++i) w.raw(7 + i, static_cast<std::uint8_t>(tag[static_cast<std::size_t>(i)]));
    return w;
}

// The record holds Sunday as 7 and the frame carries it as 0; decodeClock turns it back.
int weekdayDigit(std::uint8_t day) { return day == 7 ? 0 : day; }

void encodeTimer(FieldWriter& w, const TimerView& r)
{
    w.raw(10, r.operandLetter());
    w.raw(12, r.operandNumber());
    w.digit(13, r.timeBase());
    w.digit(15, r.mode());
    // Four BCD digits go into five positions, so a zero leads them: the bytes 0x12 0x34 travel as
    // 01234. The decoder insists on that leading 0.
    w.valueField(16, 20, r.preset(), true);
}

void encodeCounter(FieldWriter& w, const CounterView& r)
{
    const int mode = r.mode();
    // In modes 7 and 8 the counter is fed by a high-speed input, so 'I' and the input's digit take
    // the place of the direction operand. Mode 7 then goes on to the reset operand and preset like
    // the lower modes.
    if (mode == 7 || mode == 8) {
        w.raw(10, 'I');
        w.digit(12, r.highSpeedInput());
    } else {
        w.raw(10, r.directionLetter());
        w.raw(12, r.directionNumber());
    }
    w.digit(16, mode);
    if (mode == 8) {
        // Mode 8 returns before the reset operand is written, so its positions are blanked here.
        w.blanks(13, 15);
        w.valueField(17, 21, r.gateTime(), true);
        w.valueField(22, 27, r.onThreshold());
        w.valueField(28, 33, r.offThreshold());
        return;
    }
    w.raw(13, r.resetLetter());
    w.raw(15, r.resetNumber());
    w.valueField(17, 22, r.preset());
}

void encodeComparator(FieldWriter& w, const ComparatorView& r)
{
    w.digit(10, r.mode());
    w.raw(11, r.operandLetter(0));
    w.raw(13, r.operandNumber(0));
    w.raw(14, r.operandLetter(1));
    w.raw(16, r.operandNumber(1));
    w.valueField(17, 20, r.reference());
}

void encodeClock(FieldWriter& w, const ClockView& r)
{
    const int mode = r.mode();
    w.digit(10, mode);
    if (mode == 3) {
        // In mode 3 the fields are six plain BCD pairs at 11, 13 and so on up to 21, with no
        // weekday conversion.
        for (int i = 0; i < ClockView::FieldCount; ++i) w.bcd(11 + 2 * i, r.field(i));
        return;
    }
    w.digit(11, weekdayDigit(r.first()));
    w.digit(12, weekdayDigit(r.last()));
    for (int i = 0; i < 4; ++i) w.bcd(13 + 2 * i, r.timeField(i));
}

void encodeTextDisplay(FieldWriter& w, const TextDisplayView& r, TextScreen& screen)
{
    w.digit(10, r.mode());
    for (int i = 0; i < TextScreenCells; ++i) {
        // This is a reference into the caller's table, so replacing a 0 changes the stored screen
        // as well as the frame. It is the reason EncodeParamRecord needs tables it may modify.
        auto& cell = screen[static_cast<std::size_t>(i)];
        if (cell == 0) cell = ' ';
        w.raw(11 + i, cell);
    }
}

// Selectors take three positions each, from 10, up to the step digit at 19. Each step then takes
// ten positions: five digits of pulse and five of period, so step 1 fills 20 to 29 and step 2
// starts at 30. The view counts selectors and steps from 1, the loops from 0.
void encodePwm(FieldWriter& w, const PwmView& p)
{
    for (int s = 0; s < PwmSelectorCount; ++s) {
        w.raw(10 + 3 * s, p.selectorLetter(s + 1));
        w.raw(12 + 3 * s, p.selectorNumber(s + 1));
    }
    w.digit(19, p.shownStep() & 0x0F);
    for (int k = 0; k < PwmStepCount; ++k) {
        const int pos = 20 + 10 * k;
        const RecordValue pulse = p.pulseDigits(k + 1);
        const RecordValue period = p.periodDigits(k + 1);
        w.digit(pos, p.pulseTenThousands(k + 1) & 0x0F);       // pulse width
        w.bcd(pos + 1, pulse[0]);
        w.bcd(pos + 3, pulse[1]);
        w.digit(pos + 5, p.periodTenThousands(k + 1) & 0x0F);  // period
        w.bcd(pos + 6, period[0]);
        w.bcd(pos + 8, period[1]);
    }
}

void encodeDataLink(FieldWriter& w, const LinkView& r)
{
    w.digit(10, r.direction());
    w.digit(11, r.count());
    w.raw(12, r.letter());
    w.raw(14, r.firstNumber());
    w.bcd(15, r.firstWord());
}

// ---- reading -------------------------------------------------------------------------

// A field of BCD bytes or a RefText: the bytes it gives, the first a RefByte and the
// others 0 for a reference. `leadingDigit` skips the field's first (ten-thousands) digit.
template <std::size_t N>
std::array<std::uint8_t, N> readValueField(FieldReader& r, int pos, bool leadingDigit = false)
{
    std::array<std::uint8_t, N> out{};
    // The first character decides the form: a digit means a number, anything else is read as a
    // reference.
    if (!r.isDigit(pos)) {
        out[0] = r.refText(pos);
        return out;
    }
    // Moves pos past the leading digit, which must be 0. For 01234 at position 16 the pairs are
    // then read at 17 and 19, giving 0x12 and 0x34.
    if (leadingDigit) r.digit(pos++, 0, 0, DetailId::LeadingDigit);   // the values have four digits
    for (std::size_t i = 0; i < N; ++i) out[i] = r.bcd(pos + 2 * static_cast<int>(i));
    return out;
}

void decodeTimer(FieldReader& r, const MutableTimerView& rec)
{
    // Checks the operand's letter and number; the raw characters are stored further down. Here and
    // in the other decoders a bad field does not stop the reading: the reader remembers the
    // failure and the caller drops the half-filled copy.
    r.operand(10, 2, ContactOperandLetters, true, DetailId::Operand);
    // Mode 0: the record is not in use, and its time base may be 0 too.
    const int mode = r.digit(15, 0, 7, DetailId::Mode);
    const int base = r.digit(13, mode == 0 ? 0 : 1, 4, DetailId::TimeBase);
    const auto value = readValueField<2>(r, 16, true);
    rec.setMode(mode, base);
    rec.presetRef().assign(value);
    rec.setOperand(r.raw(10), r.raw(12));
}

// The mode comes in as a parameter because DecodeParamRecord has already read it to check the
// length.
void decodeCounter(FieldReader& r, const MutableCounterView& rec, int mode)
{
    if (mode == 8) {
        const int input = r.digit(12, 0, 2, DetailId::HighSpeedInput);
        const auto gate = readValueField<2>(r, 17, true);
        const auto on = readValueField<3>(r, 22);
        const auto off = readValueField<3>(r, 28);
        rec.setMode(8, input);
        rec.onThresholdRef().assign(on);
        rec.offThresholdRef().assign(off);
        rec.gateTimeRef().assign(gate);
        return;
    }
    int input = 0;
    if (mode == 7) input = r.digit(12, 0, 2, DetailId::HighSpeedInput);   // 0: not chosen yet
    else r.operand(10, 2, ContactOperandLetters, true, DetailId::Operand1);
    r.operand(13, 2, ContactOperandLetters, true, DetailId::Operand2);
    const auto preset = readValueField<3>(r, 17);
    rec.setMode(mode, input);
    rec.presetRef().assign(preset);
    // In mode 7 these positions hold 'I' and the input's digit, not an operand, so the direction
    // is stored as blanks. sameRecordByte allows for that difference.
    rec.setDirection(mode == 7 ? ' ' : r.raw(10), mode == 7 ? ' ' : r.raw(12));
    rec.setReset(r.raw(13), r.raw(15));
    // The last byte has a use only in mode 8. Clearing it here keeps a value from an earlier mode
    // 8 record from surviving a read in another mode.
    rec.clearLastByte();
}

void decodeComparator(FieldReader& r, const MutableComparatorView& rec)
{
    const int mode = r.digit(10, 0, 5, DetailId::Mode);
    r.compareSource(11, 13, "Ax");
    r.compareSource(14, 16, "Ay");
    const auto ref = readValueField<2>(r, 17);
    rec.setMode(mode, 0);
    rec.referenceRef().assign(ref);
    rec.setOperand(0, r.raw(11), r.raw(13));
    rec.setOperand(1, r.raw(14), r.raw(16));
}

void decodeClock(FieldReader& r, const MutableClockView& rec, int mode)
{
    rec.setMode(mode, 0);
    if (mode == 3) {
        for (int i = 0; i < ClockView::FieldCount; ++i) rec.setField(i, r.bcd(11 + 2 * i));
        return;
    }
    for (int i = 0; i < 2; ++i) {
        const int day = r.digit(11 + i, 0, 7, DetailId::Weekday);
        // Both 0 and 7 are accepted for Sunday, and both are stored as 7. Fields 0 and 1 are the
        // weekdays, and the four time fields follow from field 2.
        rec.setField(i, static_cast<std::uint8_t>(day == 0 ? 7 : day));
    }
    for (int i = 0; i < 4; ++i) rec.setField(2 + i, r.bcd(13 + 2 * i));
}

// Writes straight into the view while reading, even after a bad field, so it must be given a copy
// and not the live table.
void decodePwm(FieldReader& r, const MutablePwmView& p)
{
    for (int s = 0; s < PwmSelectorCount; ++s) {
        r.operand(10 + 3 * s, 2, AnyOperandLetters, false, DetailId::Selector);
        p.setSelector(s + 1, r.raw(10 + 3 * s), r.raw(12 + 3 * s));
    }
    p.setShownStep(static_cast<std::uint8_t>(r.digit(19, 0, 8, DetailId::Step)));   // the step last shown; 0: none yet
    for (int k = 0; k < PwmStepCount; ++k) {
        const int pos = 20 + 10 * k;
        // A five-digit value is split into its ten-thousands digit and two BCD bytes: 12345
        // becomes 1, 0x23 and 0x45.
        const auto pulseTenThousands = static_cast<std::uint8_t>(r.digit(pos));
        const std::uint8_t pulseHi = r.bcd(pos + 1);
        const std::uint8_t pulseLo = r.bcd(pos + 3);
        const auto periodTenThousands = static_cast<std::uint8_t>(r.digit(pos + 5));
        const std::uint8_t periodHi = r.bcd(pos + 6);
        const std::uint8_t periodLo = r.bcd(pos + 8);
        p.setPulse(k + 1, pulseTenThousands, pulseHi, pulseLo);
        p.setPeriod(k + 1, periodTenThousands, periodHi, periodLo);
    }
}

void decodeDataLink(FieldReader& r, const MutableLinkView& rec)
{
    const int mode = r.digit(10, 0, 2, DetailId::Mode);
    const int count = r.digit(11, 0, 8, DetailId::PointCount);
    r.operand(12, 2, LinkPointLetters, false, DetailId::FirstPoint);
    // The point count goes in the first argument, where the other kinds pass their mode, and the
    // mode digit goes second.
    rec.setMode(count, mode);
    rec.setPoints(r.raw(12), r.raw(14));
    rec.setFirstWord(r.bcd(15));
}

} // namespace

int ParamRecordCount(char kind)
{
    switch (kind) {
    case 'T': case 'C': case 'G': case 'R': case 'H': return BlockRecordsPerKind;
    case 'L': return 8;
    case 'P': return 1;
    default: return 0;
    }
}

std::string ParamRecordTag(char kind, int number)
{
    // The number is written in hex, so record 15 gives a 0 and the single hex digit for fifteen,
    // not the characters 15.
    return {kind, relaylink::hexDigit(number >> 4), relaylink::hexDigit(number & 0x0F)};
}

std::string EncodeParamRecord(ProgramTables& t, char kind, int number)
{
    checkRecord(kind, number);
    // Handled first, since blockKindOf would throw for 'P'. Its frame length does not depend on a
    // mode, so 0 is passed.
    if (kind == 'P') {
        FieldWriter w = recordWriter(kind, number, 0);
        encodePwm(w, PwmView{t.PwmParams});
        return std::move(w).text();
    }
    const BlockRecord& r = t.block(blockKindOf(kind), number);
    // The mode must be known before the writer is made, because it fixes the frame length of
    // counters and clock switches.
    FieldWriter w = recordWriter(kind, number, RecordView{r}.mode());
    switch (kind) {
    case 'T': encodeTimer(w, TimerView{r}); break;
    case 'C': encodeCounter(w, CounterView{r}); break;
    case 'G': encodeComparator(w, ComparatorView{r}); break;
    case 'R': encodeClock(w, ClockView{r}); break;
    case 'H': encodeTextDisplay(w, TextDisplayView{r}, t.textScreen(number)); break;
    case 'L': encodeDataLink(w, LinkView{r}); break;
    }
    return std::move(w).text();
}

TransferCheck DecodeParamRecord(ProgramTables& t, char kind, int number, std::string_view data)
{
    checkRecord(kind, number);
    FieldReader r(data);
    // A reply for another record is reported as a failed check, while a wrong kind or number from
    // the caller throws. Data shorter than three characters cannot match the tag and ends here
    // too.
    if (data.substr(0, 3) != ParamRecordTag(kind, number)) {
        r.fail(DetailText::text(DetailId::OtherRecord, {DetailText::value(std::string(data.substr(0, 3)))}));
        return r.check();
    }
    // The mode decides the length of counters and clock switches.
    int mode = 0;
    // Mode 0 is a record not in use.
    if (kind == 'C') mode = r.digit(16, 0, 8, DetailId::Mode);
    if (kind == 'R') mode = r.digit(10, 0, 3, DetailId::Mode);
    // The length is judged only after the mode digit was accepted, since a bad mode would select
    // the wrong length to compare with.
    if (r.ok() && data.size() + relaylink::EnvelopeBytes != frameLength(kind, mode))
        r.fail(DetailText::text(DetailId::RecordLength, {DetailText::value(static_cast<int>(data.size()))}));
    if (!r.ok()) return r.check();

    if (kind == 'P') {
        auto pwm = t.PwmParams;
        decodePwm(r, MutablePwmView{pwm});
        if (r.ok()) t.PwmParams = pwm;
        return r.check();
    }
    // Starts from the present record, so that bytes the text does not carry keep their values.
    BlockRecord rec = t.block(blockKindOf(kind), number);
    TextScreen screen{};
    switch (kind) {
    case 'T': decodeTimer(r, MutableTimerView{rec}); break;
    case 'C': decodeCounter(r, MutableCounterView{rec}, mode); break;
    case 'G': decodeComparator(r, MutableComparatorView{rec}); break;
    case 'R': decodeClock(r, MutableClockView{rec}, mode); break;
    case 'H':
        // The low nibble of byte 1 does not travel and stays as it was.
        MutableTextDisplayView{rec}.setModeKeepingSub(r.digit(10, 0, 2, DetailId::Mode));
        // Copied from the table first, so that any cells beyond TextScreenCells are left as they
        // are.
        screen = t.textScreen(number);
        for (int i = 0; i < TextScreenCells; ++i) {
            const std::uint8_t c = r.raw(11 + i);
            screen[static_cast<std::size_t>(i)] = (c == 0 || c == 0xFF) ? ' ' : c;
        }
        break;
    case 'L': decodeDataLink(r, MutableLinkView{rec}); break;
    }
    // Nothing has been stored up to this point. Past it, the record and its screen are stored
    // together, so a refused field leaves both as they were.
    if (!r.ok()) return r.check();
    t.block(blockKindOf(kind), number) = rec;
    if (kind == 'H') t.textScreen(number) = screen;
    return {};
}

DetailText ParamRecordName(char kind, int number)
{
    static constexpr std::string_view kinds = "TCGRHPL";   // the order of the record names' texts
    // The index is added to RecordFirst: 'G' is at 2 and takes the third name. Reordering the
    // letters without the texts would give records the wrong names. The number in the tag is
    // decimal here, unlike in ParamRecordTag, and an unknown letter yields just the tag.
    const std::size_t k = kinds.find(kind);
    const std::string tag = std::string(1, kind) + std::to_string(number);
    if (k == std::string_view::npos) return DetailText::value(tag);
    return DetailText::text(DetailId::RecordFirst + static_cast<int>(k), {DetailText::value(tag)});
}

namespace {

std::string hexByte(std::uint8_t b)
{
    return {relaylink::hexDigit(b >> 4), relaylink::hexDigit(b & 0x0F)};
}

// Where a text-screen byte of an 'H' text stands on the screen: row and column.
std::vector<DetailText> screenCell(int pos)
{
    // Position 11 is the first cell, shown to the user as row 1, column 1.
    const int cell = pos - 11;
    return {DetailText::value(cell / TextScreenColumns + 1), DetailText::value(cell % TextScreenColumns + 1)};
}

DetailText cellProblem(int id, int pos, std::uint8_t code)
{
    std::vector<DetailText> args = screenCell(pos);
    args.push_back(DetailText::value(code));
    return DetailText::text(id, std::move(args));
}

DetailText comesBack(std::size_t byte, std::uint8_t written, std::uint8_t read)
{
    return DetailText::text(DetailId::ByteComesBack, {DetailText::value(static_cast<int>(byte)),
                                                      DetailText::value(hexByte(written)), DetailText::value(hexByte(read))});
}

// Whether a record byte read back stands for the byte written.
bool sameRecordByte(char kind, int mode, std::size_t i, std::uint8_t written, std::uint8_t read)
{
    if (written == read) return true;
    // Applies to every kind and every byte. It works in one direction only: a blank that comes
    // back as 0 counts as changed.
    if (written == 0 && read == ' ') return true;                                    // an empty operand
    if (kind == 'R' && mode != ClockView::DateMode && ClockView::isWeekdayByte(i) && written == 0 && read == 7)
        return true;                                                                  // Sunday
    if (kind == 'C' && mode != CounterView::FrequencyMode && CounterView::isLastByte(i)) return true;   // unused outside mode 8
    if (kind == 'C' && mode == 7 && CounterView::isDirectionByte(i)) return true;    // no direction operand
    return false;
}

} // namespace

TransferCheck CheckParamRecordCarried(const ProgramTables& t, ProgramTables& scratch, char kind, int number,
                                      std::string_view text)
{
    checkRecord(kind, number);
    if (TransferCheck c = CheckFrameCharacters(text); !c) {
        if (kind == 'H') {
            // Index 4 is position 11, the first screen cell. A bad character in the tag or the
            // mode is not found by this loop and falls through to the general result.
            for (std::size_t i = 11 - 7; i < text.size(); ++i)
                if (!relaylink::frameCanCarry(static_cast<std::uint8_t>(text[i])))
                    return {cellProblem(DetailId::CellControlCharacter, static_cast<int>(i) + 7,
                                        static_cast<std::uint8_t>(text[i]))};
        }
        return c;
    }
    if (kind == 'P') {
        // The scratch record starts out equal to the original. Bytes that do not travel are kept
        // by the decoder and so compare equal, instead of showing whatever the scratch tables held
        // before.
        scratch.PwmParams = t.PwmParams;
        if (TransferCheck c = DecodeParamRecord(scratch, kind, number, text); !c) return c;
        // The pulse-width block has no bytes that may differ, so the comparison is exact.
        const auto equal = [](std::size_t, std::uint8_t w, std::uint8_t r) { return w == r; };
        if (const auto changed = FirstChangedParamByte(t.PwmParams, scratch.PwmParams, equal))
            return {comesBack(changed->Index, changed->Written, changed->Read)};
        return {};
    }
    const BlockKind k = blockKindOf(kind);
    const BlockRecord& original = t.block(k, number);
    scratch.block(k, number) = original;
    if (kind == 'H') scratch.textScreen(number) = t.textScreen(number);
    if (TransferCheck c = DecodeParamRecord(scratch, kind, number, text); !c) return c;
    const BlockRecord& read = scratch.block(k, number);
    // The mode is taken from the record that was written, not from the one read back, so the
    // allowances follow what was sent.
    const int mode = RecordView{original}.mode();
    const auto same = [&](std::size_t i, std::uint8_t w, std::uint8_t r) { return sameRecordByte(kind, mode, i, w, r); };
    if (const auto changed = FirstChangedParamByte(original, read, same))
        return {comesBack(changed->Index, changed->Written, changed->Read)};
    if (kind == 'H') {
        const TextScreen& written = t.textScreen(number);
        const TextScreen& back = scratch.textScreen(number);
        for (int i = 0; i < TextScreenCells; ++i) {
            const auto w = written[static_cast<std::size_t>(i)];
            const auto b = back[static_cast<std::size_t>(i)];
            // A 0 that returns as a blank is the same empty cell. A 0xFF that reaches this point
            // is reported, because the decoder turns it into a blank.
            if (w != b && !(w == 0 && b == ' '))
                return {cellProblem(DetailId::CellComesBackBlank, 11 + i, w)};
        }
    }
    return {};
}

bool ParamRecordIsDefault(const ProgramTables& t, char kind, int number)
{
    checkRecord(kind, number);
    if (kind == 'P') return PwmParamsAreDefault(t.PwmParams);
    const BlockKind k = blockKindOf(kind);
    if (!BlockRecordIsDefault(k, number, t.block(k, number))) return false;
    // A text display whose record is at its default still counts as changed when its screen shows
    // any text. Cells of 0 and ' ' are equally empty.
    if (kind == 'H') {
        const TextScreen& s = t.textScreen(number);
        return std::all_of(s.begin(), s.begin() + TextScreenCells, [](std::uint8_t c) { return c == 0 || c == ' '; });
    }
    return true;
}

} // namespace selvan
