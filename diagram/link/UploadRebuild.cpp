/*
 * Decodes the relay's fixed-position replies into blocks and joins these into a linked diagram, in
 * two phases. In the first, DecodeBlockRecord or DecodeItemRecord reads one reply through a
 * Reader; a field that fails its check throws BadField, which the same function catches and turns
 * into the record's problem text. The caller passes each record that holds a block to
 * UploadRebuild::Add, which places the block, makes its pins and queues its sources in pending_
 * and sourceNames_. A source may name a block that is read later, so nothing is linked until
 * Finish, which belongs after the last Add.
 */
#include "diagram/link/UploadRebuild.h"

#include "diagram/dialogs/screens/ScreenCodes.h"
#include "diagram/editor/EditorSupport.h"
#include "diagram/editor/Linking.h"
#include "diagram/model/BlockClasses.h"
#include "diagram/model/BlockFactory.h"
#include "diagram/model/ItemType.h"
#include "diagram/model/PinLayout.h"
#include "diagram/model/VfxFile.h"

#include <algorithm>

namespace dorvik {

namespace {

// A field out of range: what it is, for the protocol error message.
struct BadField {
    std::string what;
};

// Takes upper-case digits only: 'B' gives 11, 'b' gives -1. The -1 lies below the ranges that
// Require checks it against, so the callers need no test of their own for a bad character.
int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The characters of a reply by reply position; a position past the data reads '\0',
// which no field takes.
class Fields {
public:
    // Keeps a reference, so the reply must outlive this object; the decode functions hold both
    // only for the length of one call.
    explicit Fields(const relaylink::DeviceReply& r) : r_(r) {}
    char at(int pos) const
    {
        const auto b = r_.bytes();
        // The last three bytes of a reply do not count as data: in a reply of 20 bytes position 16
        // is the last that can be read. The test for a negative position comes first, because the
        // cast would turn it into a huge index.
        return pos >= 0 && static_cast<std::size_t>(pos) + 3 < b.size() ? static_cast<char>(b[static_cast<std::size_t>(pos)])
                                                                       : '\0';
    }
    // The result has n characters even when the reply is shorter, with '\0' in the places past the
    // data, so callers may index a three-character code without checking its length.
    std::string text(int pos, int n) const
    {
        std::string s;
        for (int i = 0; i < n; ++i) s += at(pos + i);
        return s;
    }
    // `n` decimal digits as a number; -1 when one is not a digit.
    long long digits(int pos, int n) const
    {
        long long v = 0;
        for (int i = 0; i < n; ++i) {
            const char c = at(pos + i);
            // A position past the data is no digit either, so a number cut off by the end of the
            // reply is refused instead of being read as a shorter one.
            if (!IsDigit(c)) return -1;
            v = v * 10 + (c - '0');
        }
        return v;
    }
    int hex(int pos) const { return HexValue(at(pos)); }

private:
    const relaylink::DeviceReply& r_;
};

// Both bounds are inclusive. The value comes back so that a field can be checked and stored in one
// expression; the throw leaves the whole record, up to the catch in the decode function.
int Require(int v, int low, int high, const std::string& what)
{
    if (v < low || v > high) throw BadField{what};
    return v;
}

// The number of items of a kind that the model has, which is also the highest number a code may
// carry. An unknown letter gives 0, and the range 1..0 then refuses whatever number follows it.
int CountOf(const CModelInfo& m, char kind)
{
    switch (kind) {
    case 'I': return m.m_nInputs;
    case 'X': return m.m_nXInputs;
    case 'Q': return m.m_nOutputs;
    case 'Y': return m.m_nYOutputs;
    case 'M': return m.m_nMarkers;
    case 'N': return m.m_nNMarkers;
    case 'H': return m.m_nTextDisplays;
    case 'L': return m.m_nLinks;
    case 'P': return m.m_nPwm;
    case 'S': return m.m_nShift;
    case 'A': return m.m_nAnalogInputs;
    case 'T': return m.m_nTimers;
    case 'C': return m.m_nCounters;
    case 'R': return m.m_nRtc;
    case 'G': return m.m_nComparators;
    default: return 0;
    }
}

// Reads the records of one block or item, its inputs included.
class Reader {
public:
    Reader(const relaylink::DeviceReply& r, const CModelInfo& m, std::string name) : f_(r), m_(m), name_(std::move(name)) {}

    const Fields& f() const { return f_; }
    std::string Named(const std::string& field) const { return field + " of " + name_; }

    // The source of a bit input whose code starts at `pos`; nothing for blanks.
    void Bit(ReadRecord& r, int pin, int pos, bool highSpeed = false) const
    {
        const std::string code = f_.text(pos, 3);
        // A blank first character means that the input is not connected. That is no error, and no
        // ReadInput is added for the pin.
        if (code[0] == ' ') return;
        const std::string what = Named("source of input " + std::to_string(pin));
        // The two constants are compared whole before the kind letter is looked at, since they do
        // not have the form of a letter, '0' and a digit that is demanded below.
        if (code == "HHH") return Add(r, pin, "High01");
        if (code == "LLL") return Add(r, pin, "Low01");
        const char kind = code[0];
        if (kind == 'B') {
            const long long n = f_.digits(pos + 1, 2);
            // digits gives -1 for anything but digits, so this one test refuses "B00" and "B?1"
            // alike. Whether the block exists cannot be known yet; LinkSources finds that out.
            if (n < 1) throw BadField{what};
            return Add(r, pin, code);
        }
        // Apart from blocks, a source is a kind letter, a fixed '0' and one hex digit: "I0B" is
        // input 11.
        if (code[1] != '0') throw BadField{what};
        const int n = HexValue(code[2]);
        // On a high-speed input the same code stands for another item: "I02" becomes "HS-I02",
        // checked against the number of high-speed inputs instead of all inputs. Other kinds of
        // source are read as on an ordinary input.
        if (highSpeed && kind == 'I') {
            Require(n, 1, m_.m_nHsInputs, what);
            return Add(r, pin, "HS-I0" + code.substr(2));
        }
        if (std::string_view("IXQYMN").find(kind) == std::string_view::npos) throw BadField{what};
        Require(n, 1, CountOf(m_, kind), what);
        Add(r, pin, code);
    }

    // A value input that has no number of its own: a value source code or blanks.
    void Value(ReadRecord& r, int pin, int pos) const
    {
        if (f_.at(pos) == ' ') return;
        ValueCode(r, pin, pos);
    }

    // A number field that a value input may take instead: the number when the field
    // holds `width` digits, else (a value source code in its place) nothing.
    std::optional<long long> NumberOrValue(ReadRecord& r, int pin, int pos, int width, const std::string& field) const
    {
        // The first character decides. "0150" is the number 150 and adds no input; "T03" is a
        // source for the pin and leaves the parameter at its default. Blanks are refused by
        // ValueCode, because the field must hold one or the other.
        if (IsDigit(f_.at(pos))) {
            const long long v = f_.digits(pos, width);
            if (v < 0) throw BadField{Named(field)};
            return v;
        }
        ValueCode(r, pin, pos);
        return std::nullopt;
    }

    // Modes count from '1' in the reply and from 0 in the block: with 7 modes '1' gives 0, '7'
    // gives 6, and '8' is refused.
    int ModeDigit(int pos, int modes) const { return Require(f_.at(pos) - '1', 0, modes - 1, Named("mode")); }
    int Number(int pos, char kind, const char* field) const { return Require(f_.hex(pos), 1, CountOf(m_, kind), Named(field)); }

private:
    static void Add(ReadRecord& r, int pin, std::string source) { r.inputs.push_back({pin, std::move(source)}); }

    // Accepts analog inputs, timers and counters only, as a letter, '0' and a hex digit: "T0B" is
    // timer 11. The code is stored as read, and LinkSources looks up the block that holds the
    // number.
    void ValueCode(ReadRecord& r, int pin, int pos) const
    {
        const std::string code = f_.text(pos, 3);
        const std::string what = Named("value source of input " + std::to_string(pin));
        if (std::string_view("ATC").find(code[0]) == std::string_view::npos || code[1] != '0') throw BadField{what};
        Require(HexValue(code[2]), 1, CountOf(m_, code[0]), what);
        Add(r, pin, code);
    }

    Fields f_;
    const CModelInfo& m_;
    std::string name_;
};

// Time base character '1'..'4' and the preset's unit: hundredths, tenths, whole units.
float PresetOf(long long count, int base) { return static_cast<float>(count) * (base == 0 ? 0.01f : base == 1 ? 0.1f : 1.0f); }

// The mode is read first because it decides the layout of the rest. In mode 6 the block holds two
// timers, each with a number, time base and preset of its own; the other modes have one of each.
std::unique_ptr<CItemBase> TimerRecord(const Reader& rd, ReadRecord& r)
{
    auto t = std::make_unique<CTimer>();
    const Fields& f = rd.f();
    t->m_nMode = rd.ModeDigit(12, 7);
    t->m_nTimerNo1 = rd.Number(14, 'T', "timer number");
    rd.Bit(r, 1, 17);
    if (t->m_nMode == 6) {
        t->m_nTimerNo2 = rd.Number(16, 'T', "second timer number");
        // Add compares numbers only with those of blocks already taken in, so two equal numbers
        // inside one block have to be caught here.
        if (t->m_nTimerNo2 == t->m_nTimerNo1) throw BadField{rd.Named("second timer number")};
        t->m_nTimeBase1 = Require(f.at(20) - '1', 0, 3, rd.Named("time base"));
        if (const auto v = rd.NumberOrValue(r, 2, 21, 4, "preset")) t->m_fPreset1 = PresetOf(*v, t->m_nTimeBase1);
        t->m_nTimeBase2 = Require(f.at(25) - '1', 0, 3, rd.Named("second time base"));
        if (const auto v = rd.NumberOrValue(r, 3, 26, 4, "second preset")) t->m_fPreset2 = PresetOf(*v, t->m_nTimeBase2);
    } else {
        // Modes 0 and 4 have no second bit input, so a value source for the preset goes to pin 2
        // instead of pin 3. The position of the preset in the reply is the same either way.
        const bool twoInputs = t->m_nMode == 0 || t->m_nMode == 4;
        if (!twoInputs) rd.Bit(r, 2, 20);
        t->m_nTimeBase1 = Require(f.at(23) - '1', 0, 3, rd.Named("time base"));
        if (const auto v = rd.NumberOrValue(r, twoInputs ? 2 : 3, 24, 4, "preset"))
            t->m_fPreset1 = PresetOf(*v, t->m_nTimeBase1);
    }
    return t;
}

std::unique_ptr<CItemBase> CounterRecord(const Reader& rd, ReadRecord& r)
{
    auto c = std::make_unique<CCounter>();
    const Fields& f = rd.f();
    c->m_nMode = rd.ModeDigit(12, 8);
    c->m_nCounterNo = rd.Number(14, 'C', "counter number");
    const bool hs = c->IsHighSpeed();
    // A high-speed counter has its first two input fields in exchanged places: pin 1 is read from
    // 18 and pin 2 from 15. Only pin 1 may name a high-speed input.
    rd.Bit(r, 1, hs ? 18 : 15, hs);
    rd.Bit(r, 2, hs ? 15 : 18);
    if (c->m_nMode == 7) {
        // A digit at 21 marks a gate time given as a number, which fills the four places after it
        // in hundredths: "0050" there gives 0.5. Otherwise the value source code starts at 21
        // itself, or the field is blank and pin 3 stays open.
        if (IsDigit(f.at(21))) {
            const long long v = f.digits(22, 4);
            if (v < 0) throw BadField{rd.Named("gate time")};
            c->m_fFixedTime = static_cast<float>(v) * 0.01f;
        } else {
            rd.Value(r, 3, 21);
        }
        // Six digits reach 999999 at most, so the narrowing to int loses nothing here or in the
        // fields below.
        if (const auto v = rd.NumberOrValue(r, 4, 26, 6, "upper limit")) c->m_nUpper = static_cast<int>(*v);
        if (const auto v = rd.NumberOrValue(r, 5, 32, 6, "lower limit")) c->m_nLower = static_cast<int>(*v);
    } else {
        rd.Bit(r, 3, 21);
        if (const auto v = rd.NumberOrValue(r, 4, 24, 6, "preset")) c->m_nPreset = static_cast<int>(*v);
    }
    return c;
}

std::unique_ptr<CItemBase> ClockRecord(const Reader& rd, ReadRecord& r)
{
    auto c = std::make_unique<CRTC>();
    const Fields& f = rd.f();
    c->m_nMode = rd.ModeDigit(12, 3);
    c->m_nRtcNo = rd.Number(14, 'R', "clock switch number");
    rd.Bit(r, 1, 15);
    const std::string when = rd.Named("switching times");
    // Reads a two-digit field. A character that is no digit makes it -1, which is below the lowest
    // bound used here, so it is reported as a bad switching time.
    auto two = [&](int pos, int low, int high) { return Require(static_cast<int>(f.digits(pos, 2)), low, high, when); };
    if (c->m_nMode == 2) {
        // The year is stored as text without a leading zero: "07" becomes "7".
        c->m_strOnYear = std::to_string(two(18, 0, 99));
        c->m_strOffYear = std::to_string(two(20, 0, 99));
        c->m_nOnMonth = two(22, 1, 12);
        c->m_nOnDay = two(24, 1, 31);
        c->m_nOffMonth = two(26, 1, 12);
        c->m_nOffDay = two(28, 1, 31);
    } else {
        c->m_nDayFrom = two(18, 0, 6);
        c->m_nDayTo = two(20, 0, 6);
        c->m_nOnHour = two(22, 0, 23);
        c->m_nOnMinute = two(24, 0, 59);
        c->m_nOffHour = two(26, 0, 23);
        c->m_nOffMinute = two(28, 0, 59);
    }
    return c;
}

std::unique_ptr<CItemBase> ComparatorRecord(const Reader& rd, ReadRecord& r)
{
    auto g = std::make_unique<CComparator>();
    g->m_nMode = rd.ModeDigit(12, 5);
    g->m_nComparatorNo = rd.Number(14, 'G', "comparator number");
    rd.Bit(r, 1, 15);
    rd.Value(r, 2, 18);
    // Modes 0 to 2 compare two values, so they have a value input more, and the reference moves
    // from pin 3 to pin 4. A reference given as a number is in hundredths: "0250" gives 2.5.
    if (g->m_nMode <= 2) rd.Value(r, 3, 21);
    if (const auto v = rd.NumberOrValue(r, g->m_nMode <= 2 ? 4 : 3, 24, 4, "reference"))
        g->m_fReference = static_cast<float>(*v) * 0.01f;
    return g;
}

// The type of a simple block's code at reply position 11: a type whose descriptor sends
// that code in a frame of kind '0', as the download writes it.
std::optional<int> SimpleType(char code)
{
    // Asks the same descriptors that give the download its codes, so a type added to the table can
    // be read back without a change here. The frame kind is compared too, and the first type that
    // fits is taken.
    for (const ItemTypeInfo& t : AllItemTypes())
        if (DeviceFrameKind(t.type) == '0' && DeviceBlockCode(t.type) == code) return t.type;
    return std::nullopt;
}

// Tells Add which types hold numbered resources. For other types it gives nothing, and Add books
// the block's label in the name pool instead.
std::optional<NumberKind> NumberKindOf(int type)
{
    if (type == ItemType::Timer) {
        return NumberKind::T;
    } else if (type == ItemType::Counter) {
        return NumberKind::C;
    } else if (type == ItemType::Rtc) {
        return NumberKind::R;
    } else if (type == ItemType::Comparator) {
        return NumberKind::G;
    }
    return std::nullopt;
}

// Good for 0 to 99 only: 5 gives "05", while 100 would give a character that is no digit.
std::string Digits2(int n) { return {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)}; }

// The mode word that fixes a block's pins (0 for types without modes).
int ModeOf(const CItemBase& b) { return editor::BlockMode(b); }

// Gives a read block its type, pin count and label.
void Finish(CItemBase& b, const std::string& label)
{
    b.SetLabel(label);
    // The pin count depends on the mode, so this has to run after the mode has been read into the
    // block.
    b.m_nPins = PinCountOf(b.m_nType, ModeOf(b)).value_or(0);
}

} // namespace

ReadRecord DecodeBlockRecord(const relaylink::DeviceReply& reply, int n, const CModelInfo& model)
{
    ReadRecord r;
    const std::string label = "B" + Digits2(n);
    try {
        const Reader rd(reply, model, label);
        const Fields& f = rd.f();
        // The reply must carry the label of the slot that was asked for; otherwise an answer to
        // another read would be stored under this label.
        if (f.text(7, 3) != label) throw BadField{"label of block record " + label};
        const char kind = f.at(10);
        const char code = f.at(11);
        if (kind == '0' && code == '0') return r;   // an empty slot
        if (kind == '0') {
            const auto type = SimpleType(code);
            if (!type) throw BadField{rd.Named("block code")};
            r.block = MakeBlock(*type);
            // The pin count includes the output, hence the one less. Inputs follow each other in
            // steps of three characters: input 1 at 12, input 2 at 15, input 3 at 18.
            const int inputs = PinCountOf(*type, 0).value_or(1) - 1;
            for (int k = 1; k <= inputs; ++k) rd.Bit(r, k, 9 + 3 * k);
        } else if (kind == '1') {
            switch (code) {
            case 'T': r.block = TimerRecord(rd, r); break;
            case 'C': r.block = CounterRecord(rd, r); break;
            case 'R': r.block = ClockRecord(rd, r); break;
            case 'G': r.block = ComparatorRecord(rd, r); break;
            default: throw BadField{rd.Named("block code")};
            }
        } else {
            throw BadField{rd.Named("block kind")};
        }
        Finish(*r.block, label);
    } catch (const BadField& b) {
        // Inputs may have been added before the field that failed, so they are dropped with the
        // block: a record with a problem carries nothing else.
        r.block.reset();
        r.inputs.clear();
        r.problem = b.what;
    }
    return r;
}

ReadRecord DecodeItemRecord(const relaylink::DeviceReply& reply, char letter, int n, const CModelInfo& model)
{
    ReadRecord r;
    const std::string label = std::string{letter, '0', relaylink::hexDigit(n)};
    try {
        const Reader rd(reply, model, label);
        const Fields& f = rd.f();
        if (f.text(7, 3) != label) throw BadField{"label of item record " + label};
        // The number of three-character input fields from position 10 on. It also fixes where the
        // parameters begin: at 13 for one input, 16 for two and 22 for four.
        const int inputs = letter == 'P' ? 4 : letter == 'S' ? 2 : 1;
        bool exists = false;
        // An item counts as part of the program when at least one of its inputs has a source. A
        // position past the data is not a blank, so a reply that is cut short counts as an item
        // and then fails on a field.
        for (int k = 0; k < inputs; ++k) exists = exists || f.at(10 + 3 * k) != ' ';
        if (!exists) return r;
        switch (letter) {
        case 'Q': r.block = MakeBlock(5); break;
        case 'Y': r.block = MakeBlock(7); break;
        case 'M': r.block = MakeBlock(8); break;
        case 'N': r.block = MakeBlock(9); break;
        case 'H': {
            auto h = std::make_unique<CHMI>();
            h->m_bHidden = Require(f.at(13) - '1', 0, 1, rd.Named("paging mode"));
            // All cells are filled before any glyph is checked, because the check below looks one
            // cell ahead.
            for (int i = 0; i < static_cast<int>(ScreenCells); ++i) {
                const auto c = static_cast<std::uint8_t>(f.at(14 + i));
                h->m_chCells[static_cast<std::size_t>(i)] = c;
                h->m_nCellGlyph[static_cast<std::size_t>(i)] = CharGlyph(c);
            }
            // A glyph takes two cells, a lead byte and a byte that picks the glyph. Other bytes
            // are plain characters, and the glyph set above stands for them.
            for (std::size_t i = 0; i < ScreenCells; ++i) {
                const std::uint8_t c = h->m_chCells[i];
                if (c != ScreenBuiltInGlyph && c != ScreenUserGlyph) continue;
                const std::string cell = rd.Named("screen byte at row " + std::to_string(i / 12 + 1) + ", column " +
                                                  std::to_string(i % 12 + 1));
                // The pair must lie in one row of 12 cells. A lead byte in column 12 would take
                // its second byte from the next row.
                if (i % 12 == 11) throw BadField{cell};
                const int second = h->m_chCells[i + 1];
                if (c == ScreenBuiltInGlyph && second >= BuiltInGlyphSlots) throw BadField{cell};
                if (c == ScreenUserGlyph &&
                    (second < UserGlyphByteOffset || second >= UserGlyphByteOffset + static_cast<int>(UserGlyphCount)))
                    throw BadField{cell};
                h->m_nCellGlyph[i + 1] = GlyphBlank;
                // Steps over the second byte, whose value could equal a lead byte and would then
                // be taken for the start of another glyph.
                ++i;
            }
            r.block = std::move(h);
            break;
        }
        case 'L': {
            auto l = std::make_unique<CLink>();
            l->m_nMode = Require(f.at(13) - '1', 0, 1, rd.Named("mode"));
            l->m_nLength = Require(f.at(14) - '0', 1, 8, rd.Named("length"));
            const auto kind = std::string_view("IXQYMN").find(f.at(15));
            if (kind == std::string_view::npos || f.at(15) == '\0') throw BadField{rd.Named("item kind")};
            l->m_nItemKind = static_cast<int>(kind);
            l->m_nFirstItem = Require(f.hex(17), 1, 15, rd.Named("first item"));
            // The link's bits must end at 64 or before: with length 8 the first may be 1 to 57,
            // and 57 covers 57 to 64.
            l->m_nFirstWord = Require(static_cast<int>(f.digits(18, 2)), 1, 65 - l->m_nLength, rd.Named("first link bit"));
            // Each slot has eight bits: first bits 1 to 8 give slot 0, and 17 gives slot 2.
            l->m_nStationSlot = (l->m_nFirstWord - 1) / 8;
            r.block = std::move(l);
            break;
        }
        case 'P': {
            auto p = std::make_unique<CPWM>();
            p->m_nSetting = Require(f.at(22) - '1', 0, 7, rd.Named("setting"));
            for (std::size_t k = 0; k < 8; ++k) {
                // Eight pairs of five-digit numbers, ten characters a pair: the first width is at
                // 23 with its period at 28, the last width at 93 with its period at 98.
                const int at = 23 + 10 * static_cast<int>(k);
                const long long t = f.digits(at, 5), period = f.digits(at + 5, 5);
                if (t < 0) throw BadField{rd.Named("pulse width " + std::to_string(k + 1))};
                if (period < 0) throw BadField{rd.Named("period " + std::to_string(k + 1))};
                p->m_nWidth[k] = static_cast<int>(t);
                p->m_nPeriod[k] = static_cast<int>(period);
            }
            r.block = std::move(p);
            break;
        }
        case 'S': {
            auto s = std::make_unique<CShift>();
            const char kind = f.at(16);
            if (kind != 'Q' && kind != 'Y') throw BadField{rd.Named("output kind")};
            s->m_nOutputKind = kind == 'Q' ? 0 : 1;
            s->m_nOutputs = Require(f.at(17) - '0', 1, 8, rd.Named("number of outputs"));
            r.block = std::move(s);
            break;
        }
        default: throw BadField{"item kind " + std::string(1, letter)};
        }
        for (int k = 1; k <= inputs; ++k) rd.Bit(r, k, 7 + 3 * k);
        Finish(*r.block, label);
    } catch (const BadField& b) {
        r.block.reset();
        r.inputs.clear();
        r.problem = b.what;
    }
    return r;
}

UploadRebuild::UploadRebuild(const CModelInfo& model) : model_(model)
{
    // Add and MakeSourceBlocks book names and numbers in this pool, so it has to exist before
    // either runs.
    d_.m_pNamePool = std::make_unique<CNamePool>(model);
}

std::string UploadRebuild::Add(ReadRecord record, LogicalPoint at)
{
    // The record must hold a block: an empty slot or a record with a problem may not be passed in.
    // The result is empty on success and otherwise the text of the problem.
    CItemBase& b = *record.block;
    CNamePool& pool = *d_.m_pNamePool;
    if (const auto kind = NumberKindOf(b.m_nType)) {
        std::vector<int> numbers;
        if (b.m_nType == ItemType::Timer) {
            const auto& t = *BlockAs<CTimer>(&b);
            numbers.push_back(t.m_nTimerNo1);
            if (t.m_nMode == 6) numbers.push_back(t.m_nTimerNo2);
        } else if (b.m_nType == ItemType::Counter) {
            numbers.push_back(BlockAs<CCounter>(&b)->m_nCounterNo);
        } else if (b.m_nType == ItemType::Rtc) {
            numbers.push_back(BlockAs<CRTC>(&b)->m_nRtcNo);
        } else if (b.m_nType == ItemType::Comparator) {
            numbers.push_back(BlockAs<CComparator>(&b)->m_nComparatorNo);
        }
        // All numbers are tested before any is booked, and before pins are made, so a refused
        // block leaves the diagram and the pool as they were.
        for (int n : numbers)
            if (pool.IsNumberInUse(*kind, n)) return "number " + std::to_string(n) + " of " + b.m_strLabel + " (another block holds it)";
        pool.MarkNumberUsed(*kind, numbers);
    } else if (const auto name = NameKindOfItemType(b.m_nType)) {
        pool.MarkUsed(*name, b.m_strLabel);
    }
    b.m_x = at.x;
    b.m_y = at.y;
    // The pins are made from the label and mode set by the decoding, and must be there before the
    // loop below looks them up by number.
    MakeBlockPins(b, editor::BlockMode(b), d_.m_linkList);
    for (const ReadInput& in : record.inputs) {
        const int index = editor::FindBlockPin(d_.m_linkList, b.m_strLabel, std::to_string(in.pin), PinInput);
        if (index < 0) continue;
        d_.m_linkList.At(index)->DriverLabel = in.source;
        // Keeps the pin's id rather than its index; LinkSources turns the id back into an index
        // when it makes the link.
        pending_.emplace_back(d_.m_linkList.At(index)->m_nId, in.source);
        if (std::find(sourceNames_.begin(), sourceNames_.end(), in.source) == sourceNames_.end())
            sourceNames_.push_back(in.source);
    }
    // Moved last, since b refers to the block that the record owns until here.
    d_.m_blockList.Append(std::move(record.block));
    return {};
}

void UploadRebuild::MakeSourceBlocks()
{
    CNamePool& pool = *d_.m_pNamePool;
    int made = 0;
    // Builds a block that no record described and books its name. made counts these blocks and
    // spaces out the provisional positions in the first loop.
    auto make = [&](int type, const std::string& label, LogicalPoint at) {
        auto b = MakeBlock(type);
        b->SetLabel(label);
        b->m_x = at.x;
        b->m_y = at.y;
        b->m_nPins = PinCountOf(type, 0).value_or(1);
        if (const auto kind = NameKindOfItemType(type)) pool.MarkUsed(*kind, label);
        MakeBlockPins(*b, 0, d_.m_linkList);
        d_.m_blockList.Append(std::move(b));
        ++made;
    };
    // Inputs and constants first, in the order their codes were read, then the outputs
    // and markers that are read but not reported.
    for (const std::string& source : sourceNames_) {
        // Analog inputs are the one kind whose label differs from the code: "A01" is made as
        // "Ai01". Blocks, timers and counters keep type 0 and are not made, as they can only come
        // from a record.
        std::string label = source;
        int type = 0;
        if (source.starts_with("A0")) {
            label = "Ai0" + source.substr(2);
            type = 3;
        } else if (source.starts_with("HS-I")) type = 4;
        else if (source.starts_with("High")) type = 14;
        else if (source.starts_with("Low")) type = 15;
        else if (source[0] == 'I') type = 2;
        else if (source[0] == 'X') type = 6;
        if (type == 0 || d_.m_blockList.FindLabel(label) >= 0) continue;
        make(type, label, {type == ItemType::AnalogInput ? 300 : 100, (type == ItemType::AnalogInput ? 300 : 100) + 50 * made});
    }
    for (const std::string& source : sourceNames_) {
        int type = 0;
        switch (source[0]) {
        case 'Q': type = 5; break;
        case 'M': type = 8; break;
        case 'N': type = 9; break;
        case 'Y': type = 7; break;
        default: break;
        }
        // An output or marker with a record of its own is in the list already, and a second block
        // with its label must not be made.
        if (type == 0 || d_.m_blockList.FindLabel(source) >= 0) continue;
        make(type, source, {100, 200});
    }
}

void UploadRebuild::LinkSources()
{
    d_.m_wireList.Clear();
    for (const auto& [inputId, source] : pending_) {
        // The driving block and the number of its output.
        const CItemBase* driver = nullptr;
        std::string output = "0";
        // The number in a three-character code, 11 for "T0B"; longer names such as "High01" give
        // -1 and are matched by label only.
        const int v = source.size() == 3 ? HexValue(source[2]) : -1;
        for (const CItemBase& b : d_.m_blockList) {
            // A value code names a number, not a label: "T03" finds the timer block that holds
            // number 3, whatever its label. Its value comes from output "1", or from output "2"
            // for the second timer of mode 6, while a source by label such as "B05" uses output
            // "0".
            if (source.size() == 3 && source[1] == '0' && source[0] == 'T' && b.m_nType == ItemType::Timer) {
                const auto& t = *BlockAs<CTimer>(&b);
                if (t.m_nTimerNo1 == v) driver = &b, output = "1";
                else if (t.m_nMode == 6 && t.m_nTimerNo2 == v) driver = &b, output = "2";
            } else if (source.size() == 3 && source[1] == '0' && source[0] == 'C' && b.m_nType == ItemType::Counter) {
                if (BlockAs<CCounter>(&b)->m_nCounterNo == v) driver = &b, output = "1";
            } else if (source.size() == 3 && source[1] == '0' && source[0] == 'A' && b.m_nType == ItemType::AnalogInput) {
                // The label is "Ai01" where the code is "A01", so the last digits are compared.
                if (!b.m_strLabel.empty() && HexValue(b.m_strLabel.back()) == v) driver = &b;
            } else if (b.m_strLabel == source) {
                driver = &b;
            }
            if (driver) break;
        }
        if (!driver) continue;   // a source the program does not hold: the input stays unlinked
        const int out = editor::FindBlockPin(d_.m_linkList, driver->m_strLabel, output, PinOutput);
        const int in = editor::FirstPinIndexById(d_.m_linkList, inputId);
        if (out < 0 || in < 0) continue;
        // Copies, because ConnectPins is given the diagram whose list holds these two pins.
        const CPin outPin = *d_.m_linkList.At(out);
        const CPin inPin = *d_.m_linkList.At(in);
        editor::ConnectPins(d_, outPin, inPin, true);
    }
}

// The order matters: LinkSources leaves an input open when its driver is not in the list. Run
// before the last Add, this could make a block for an output whose record is still to come.
void UploadRebuild::Finish()
{
    MakeSourceBlocks();
    LinkSources();
}

} // namespace dorvik
