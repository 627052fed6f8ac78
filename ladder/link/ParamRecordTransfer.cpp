#include "ladder/link/ParamRecordTransfer.h"

#include "ladder/program/DefaultParams.h"
#include "relaylink/DeviceFrame.h"

#include <algorithm>
#include <stdexcept>

namespace selvan {

namespace {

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

void checkRecord(char kind, int number)
{
    if (number < 1 || number > ParamRecordCount(kind)) throw std::out_of_range("parameter record out of range");
}

// The frame length of a record by kind and mode.
std::size_t frameLength(char kind, int mode)
{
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
    for (int i = 0; i < 3; ++i) w.raw(7 + i, static_cast<std::uint8_t>(tag[static_cast<std::size_t>(i)]));
    return w;
}

int weekdayDigit(std::uint8_t day) { return day == 7 ? 0 : day; }

void encodeTimer(FieldWriter& w, const BlockRecord& r)
{
    w.raw(10, r[4]);
    w.raw(12, r[5]);
    w.digit(13, r[1] & 0x0F);
    w.digit(15, r[1] >> 4);
    w.valueField(16, 20, {r[2], r[3]}, true);
}

void encodeCounter(FieldWriter& w, const BlockRecord& r)
{
    const int mode = r[1] >> 4;
    if (mode == 7 || mode == 8) {
        w.raw(10, 'I');
        w.digit(12, r[1] & 0x0F);
    } else {
        w.raw(10, r[4]);
        w.raw(12, r[5]);
    }
    w.digit(16, mode);
    if (mode == 8) {
        w.blanks(13, 15);
        w.valueField(17, 21, {r[8], r[9]}, true);
        w.valueField(22, 27, {r[2], r[3], r[6]});
        w.valueField(28, 33, {r[4], r[5], r[7]});
        return;
    }
    w.raw(13, r[6]);
    w.raw(15, r[7]);
    w.valueField(17, 22, {r[2], r[3], r[8]});
}

void encodeComparator(FieldWriter& w, const BlockRecord& r)
{
    w.digit(10, r[1] >> 4);
    w.raw(11, r[6]);
    w.raw(13, r[4]);
    w.raw(14, r[7]);
    w.raw(16, r[5]);
    w.valueField(17, 20, {r[2], r[3]});
}

void encodeClock(FieldWriter& w, const BlockRecord& r)
{
    const int mode = r[1] >> 4;
    w.digit(10, mode);
    if (mode == 3) {
        for (int i = 0; i < 6; ++i) w.bcd(11 + 2 * i, r[static_cast<std::size_t>(2 + i)]);
        return;
    }
    w.digit(11, weekdayDigit(r[2]));
    w.digit(12, weekdayDigit(r[3]));
    for (int i = 0; i < 4; ++i) w.bcd(13 + 2 * i, r[static_cast<std::size_t>(4 + i)]);
}

void encodeTextDisplay(FieldWriter& w, const BlockRecord& r, TextScreen& screen)
{
    w.digit(10, r[1] >> 4);
    for (int i = 0; i < TextScreenCells; ++i) {
        auto& cell = screen[static_cast<std::size_t>(i)];
        if (cell == 0) cell = ' ';
        w.raw(11 + i, cell);
    }
}

void encodePwm(FieldWriter& w, const std::array<std::uint8_t, PwmParamsBytes>& p)
{
    for (int s = 0; s < 3; ++s) {
        w.raw(10 + 3 * s, p[static_cast<std::size_t>(50 + 2 * s)]);
        w.raw(12 + 3 * s, p[static_cast<std::size_t>(51 + 2 * s)]);
    }
    w.digit(19, p[1] & 0x0F);
    for (int k = 0; k < 8; ++k) {
        const auto s = static_cast<std::size_t>(2 + 6 * k);
        const int pos = 20 + 10 * k;
        w.digit(pos, p[s + 3] & 0x0F);       // pulse width
        w.bcd(pos + 1, p[s + 4]);
        w.bcd(pos + 3, p[s + 5]);
        w.digit(pos + 5, p[s] & 0x0F);       // period
        w.bcd(pos + 6, p[s + 1]);
        w.bcd(pos + 8, p[s + 2]);
    }
}

void encodeDataLink(FieldWriter& w, const BlockRecord& r)
{
    w.digit(10, r[1] & 0x0F);
    w.digit(11, r[1] >> 4);
    w.raw(12, r[2]);
    w.raw(14, r[3]);
    w.bcd(15, r[4]);
}

// ---- reading -------------------------------------------------------------------------

// A field of BCD bytes or a RefText: the bytes it gives, the first a RefByte and the
// others 0 for a reference. `leadingDigit` skips the field's first (ten-thousands) digit.
template <std::size_t N>
std::array<std::uint8_t, N> readValueField(FieldReader& r, int pos, bool leadingDigit = false)
{
    std::array<std::uint8_t, N> out{};
    if (!r.isDigit(pos)) {
        out[0] = r.refText(pos);
        return out;
    }
    if (leadingDigit) r.digit(pos++, 0, 0, DetailId::LeadingDigit);   // the values have four digits
    for (std::size_t i = 0; i < N; ++i) out[i] = r.bcd(pos + 2 * static_cast<int>(i));
    return out;
}

void decodeTimer(FieldReader& r, BlockRecord& rec)
{
    r.operand(10, 2, ContactOperandLetters, true, DetailId::Operand);
    // Mode 0: the record is not in use, and its time base may be 0 too.
    const int mode = r.digit(15, 0, 7, DetailId::Mode);
    const int base = r.digit(13, mode == 0 ? 0 : 1, 4, DetailId::TimeBase);
    const auto value = readValueField<2>(r, 16, true);
    rec[1] = static_cast<std::uint8_t>(mode << 4 | base);
    rec[2] = value[0];
    rec[3] = value[1];
    rec[4] = r.raw(10);
    rec[5] = r.raw(12);
}

void decodeCounter(FieldReader& r, BlockRecord& rec, int mode)
{
    if (mode == 8) {
        const int input = r.digit(12, 0, 2, DetailId::HighSpeedInput);
        const auto gate = readValueField<2>(r, 17, true);
        const auto on = readValueField<3>(r, 22);
        const auto off = readValueField<3>(r, 28);
        rec = {rec[0], static_cast<std::uint8_t>(0x80 + input), on[0], on[1], off[0], off[1], on[2], off[2],
               gate[0], gate[1]};
        return;
    }
    int input = 0;
    if (mode == 7) input = r.digit(12, 0, 2, DetailId::HighSpeedInput);   // 0: not chosen yet
    else r.operand(10, 2, ContactOperandLetters, true, DetailId::Operand1);
    r.operand(13, 2, ContactOperandLetters, true, DetailId::Operand2);
    const auto preset = readValueField<3>(r, 17);
    rec[1] = static_cast<std::uint8_t>(mode << 4 | input);
    rec[2] = preset[0];
    rec[3] = preset[1];
    rec[4] = mode == 7 ? ' ' : r.raw(10);
    rec[5] = mode == 7 ? ' ' : r.raw(12);
    rec[6] = r.raw(13);
    rec[7] = r.raw(15);
    rec[8] = preset[2];
    rec[9] = 0;
}

void decodeComparator(FieldReader& r, BlockRecord& rec)
{
    const int mode = r.digit(10, 0, 5, DetailId::Mode);
    r.compareSource(11, 13, "Ax");
    r.compareSource(14, 16, "Ay");
    const auto ref = readValueField<2>(r, 17);
    rec[1] = static_cast<std::uint8_t>(mode << 4);
    rec[2] = ref[0];
    rec[3] = ref[1];
    rec[4] = r.raw(13);
    rec[5] = r.raw(16);
    rec[6] = r.raw(11);
    rec[7] = r.raw(14);
}

void decodeClock(FieldReader& r, BlockRecord& rec, int mode)
{
    rec[1] = static_cast<std::uint8_t>(mode << 4);
    if (mode == 3) {
        for (int i = 0; i < 6; ++i) rec[static_cast<std::size_t>(2 + i)] = r.bcd(11 + 2 * i);
        return;
    }
    for (int i = 0; i < 2; ++i) {
        const int day = r.digit(11 + i, 0, 7, DetailId::Weekday);
        rec[static_cast<std::size_t>(2 + i)] = static_cast<std::uint8_t>(day == 0 ? 7 : day);
    }
    for (int i = 0; i < 4; ++i) rec[static_cast<std::size_t>(4 + i)] = r.bcd(13 + 2 * i);
}

void decodePwm(FieldReader& r, std::array<std::uint8_t, PwmParamsBytes>& p)
{
    for (int s = 0; s < 3; ++s) {
        r.operand(10 + 3 * s, 2, AnyOperandLetters, false, DetailId::Selector);
        p[static_cast<std::size_t>(50 + 2 * s)] = r.raw(10 + 3 * s);
        p[static_cast<std::size_t>(51 + 2 * s)] = r.raw(12 + 3 * s);
    }
    p[1] = static_cast<std::uint8_t>(r.digit(19, 0, 8, DetailId::Step));   // the step last shown; 0: none yet
    for (int k = 0; k < 8; ++k) {
        const auto s = static_cast<std::size_t>(2 + 6 * k);
        const int pos = 20 + 10 * k;
        p[s + 3] = static_cast<std::uint8_t>(r.digit(pos));
        p[s + 4] = r.bcd(pos + 1);
        p[s + 5] = r.bcd(pos + 3);
        p[s] = static_cast<std::uint8_t>(r.digit(pos + 5));
        p[s + 1] = r.bcd(pos + 6);
        p[s + 2] = r.bcd(pos + 8);
    }
}

void decodeDataLink(FieldReader& r, BlockRecord& rec)
{
    const int mode = r.digit(10, 0, 2, DetailId::Mode);
    const int count = r.digit(11, 0, 8, DetailId::PointCount);
    r.operand(12, 2, LinkPointLetters, false, DetailId::FirstPoint);
    rec[1] = static_cast<std::uint8_t>(count << 4 | mode);
    rec[2] = r.raw(12);
    rec[3] = r.raw(14);
    rec[4] = r.bcd(15);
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
    return {kind, relaylink::hexDigit(number >> 4), relaylink::hexDigit(number & 0x0F)};
}

std::string EncodeParamRecord(ProgramTables& t, char kind, int number)
{
    checkRecord(kind, number);
    if (kind == 'P') {
        FieldWriter w = recordWriter(kind, number, 0);
        encodePwm(w, t.PwmParams);
        return std::move(w).text();
    }
    const BlockRecord& r = t.block(blockKindOf(kind), number);
    FieldWriter w = recordWriter(kind, number, r[1] >> 4);
    switch (kind) {
    case 'T': encodeTimer(w, r); break;
    case 'C': encodeCounter(w, r); break;
    case 'G': encodeComparator(w, r); break;
    case 'R': encodeClock(w, r); break;
    case 'H': encodeTextDisplay(w, r, t.textScreen(number)); break;
    case 'L': encodeDataLink(w, r); break;
    }
    return std::move(w).text();
}

TransferCheck DecodeParamRecord(ProgramTables& t, char kind, int number, std::string_view data)
{
    checkRecord(kind, number);
    FieldReader r(data);
    if (data.substr(0, 3) != ParamRecordTag(kind, number)) {
        r.fail(DetailText::text(DetailId::OtherRecord, {DetailText::value(std::string(data.substr(0, 3)))}));
        return r.check();
    }
    // The mode decides the length of counters and clock switches.
    int mode = 0;
    // Mode 0 is a record not in use.
    if (kind == 'C') mode = r.digit(16, 0, 8, DetailId::Mode);
    if (kind == 'R') mode = r.digit(10, 0, 3, DetailId::Mode);
    if (r.ok() && data.size() + relaylink::EnvelopeBytes != frameLength(kind, mode))
        r.fail(DetailText::text(DetailId::RecordLength, {DetailText::value(static_cast<int>(data.size()))}));
    if (!r.ok()) return r.check();

    if (kind == 'P') {
        auto pwm = t.PwmParams;
        decodePwm(r, pwm);
        if (r.ok()) t.PwmParams = pwm;
        return r.check();
    }
    BlockRecord rec = t.block(blockKindOf(kind), number);
    TextScreen screen{};
    switch (kind) {
    case 'T': decodeTimer(r, rec); break;
    case 'C': decodeCounter(r, rec, mode); break;
    case 'G': decodeComparator(r, rec); break;
    case 'R': decodeClock(r, rec, mode); break;
    case 'H':
        // The low nibble of byte 1 does not travel and stays as it was.
        rec[1] = static_cast<std::uint8_t>(r.digit(10, 0, 2, DetailId::Mode) << 4 | (rec[1] & 0x0F));
        screen = t.textScreen(number);
        for (int i = 0; i < TextScreenCells; ++i) {
            const std::uint8_t c = r.raw(11 + i);
            screen[static_cast<std::size_t>(i)] = (c == 0 || c == 0xFF) ? ' ' : c;
        }
        break;
    case 'L': decodeDataLink(r, rec); break;
    }
    if (!r.ok()) return r.check();
    t.block(blockKindOf(kind), number) = rec;
    if (kind == 'H') t.textScreen(number) = screen;
    return {};
}

DetailText ParamRecordName(char kind, int number)
{
    static constexpr std::string_view kinds = "TCGRHPL";   // the order of the record names' texts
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
    if (written == 0 && read == ' ') return true;                                    // an empty operand
    if (kind == 'R' && mode != 3 && (i == 2 || i == 3) && written == 0 && read == 7) return true;   // Sunday
    if (kind == 'C' && mode != 8 && i == 9) return true;                             // unused outside mode 8
    if (kind == 'C' && mode == 7 && (i == 4 || i == 5)) return true;                 // no direction operand
    return false;
}

} // namespace

TransferCheck CheckParamRecordCarried(const ProgramTables& t, ProgramTables& scratch, char kind, int number,
                                      std::string_view text)
{
    checkRecord(kind, number);
    if (TransferCheck c = CheckFrameCharacters(text); !c) {
        if (kind == 'H') {
            for (std::size_t i = 11 - 7; i < text.size(); ++i)
                if (!relaylink::frameCanCarry(static_cast<std::uint8_t>(text[i])))
                    return {cellProblem(DetailId::CellControlCharacter, static_cast<int>(i) + 7,
                                        static_cast<std::uint8_t>(text[i]))};
        }
        return c;
    }
    if (kind == 'P') {
        scratch.PwmParams = t.PwmParams;
        if (TransferCheck c = DecodeParamRecord(scratch, kind, number, text); !c) return c;
        for (std::size_t i = 1; i < PwmParamsBytes; ++i)
            if (scratch.PwmParams[i] != t.PwmParams[i])
                return {comesBack(i, t.PwmParams[i], scratch.PwmParams[i])};
        return {};
    }
    const BlockKind k = blockKindOf(kind);
    const BlockRecord& original = t.block(k, number);
    scratch.block(k, number) = original;
    if (kind == 'H') scratch.textScreen(number) = t.textScreen(number);
    if (TransferCheck c = DecodeParamRecord(scratch, kind, number, text); !c) return c;
    const BlockRecord& read = scratch.block(k, number);
    const int mode = original[1] >> 4;
    for (std::size_t i = 1; i < BlockRecordBytes; ++i)
        if (!sameRecordByte(kind, mode, i, original[i], read[i]))
            return {comesBack(i, original[i], read[i])};
    if (kind == 'H') {
        const TextScreen& written = t.textScreen(number);
        const TextScreen& back = scratch.textScreen(number);
        for (int i = 0; i < TextScreenCells; ++i) {
            const auto w = written[static_cast<std::size_t>(i)];
            const auto b = back[static_cast<std::size_t>(i)];
            if (w != b && !(w == 0 && b == ' '))
                return {cellProblem(DetailId::CellComesBackBlank, 11 + i, w)};
        }
    }
    return {};
}

bool ParamRecordIsDefault(const ProgramTables& t, char kind, int number)
{
    checkRecord(kind, number);
    if (kind == 'P') {
        const auto d = DefaultPwmParams();
        return std::equal(t.PwmParams.begin() + 1, t.PwmParams.end(), d.begin() + 1);
    }
    const BlockKind k = blockKindOf(kind);
    const BlockRecord& r = t.block(k, number);
    if (kind == 'H') {
        const TextScreen& s = t.textScreen(number);
        return r[1] == 0x20
            && std::all_of(s.begin(), s.begin() + TextScreenCells, [](std::uint8_t c) { return c == 0 || c == ' '; });
    }
    // Bytes from 1 that a kind's default fixes; the others are not compared.
    const int compared = kind == 'T' ? 5 : kind == 'C' ? 9 : kind == 'L' ? 4 : 7;
    const BlockRecord d = DefaultBlockRecord(k, number);
    return std::equal(r.begin() + 1, r.begin() + 1 + compared, d.begin() + 1);
}

} // namespace selvan
