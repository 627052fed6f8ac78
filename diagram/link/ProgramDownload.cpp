/*
 * Turns a diagram into the ordered list of write frames a relay takes, and sends that list over
 * the link. BuildDownloadPlan makes the list without touching the relay: a Planner walks the
 * blocks, then the items kind by kind, then glyphs, station number, analog settings and password,
 * and each frame's parameters are filled in a Params by position. A diagram value that does not
 * fit its field throws Unsendable, which ends the planning and comes back as the text of the
 * failure. RunDownload then exchanges the records one by one, and what a failure means depends on
 * the step it hits. DownloadFrame joins the two, adding the station number only at sending time.
 */
#include "diagram/link/ProgramDownload.h"

#include "diagram/editor/EditorSupport.h"
#include "diagram/link/LinkTexts.h"
#include "diagram/model/BlockClasses.h"
#include "diagram/model/ItemType.h"
#include "diagram/model/ModelFit.h"

#include <cmath>
#include <stdexcept>

namespace dorvik {

using relaylink::DeviceCommand;
namespace Op = relaylink::ExchangeOp;

namespace {

// A value of the diagram that its frame cannot carry.
struct Unsendable {
    // Names the value in words for the user; BuildDownloadPlan returns it as the reason there is
    // no plan.
    std::string what;
};

// The parameters of one frame, addressed by frame position (7 is the first), filled
// with '0' before anything is written.
class Params {
public:
    // The text is as long as the op's frame less its envelope, so a position never written still
    // goes out as '0', and the frame keeps its fixed length.
    explicit Params(int op)
        : op_(op), text_(static_cast<std::size_t>(relaylink::exchangeOpLengths(op).frame - relaylink::EnvelopeBytes), '0')
    {
    }
    int op() const { return op_; }
    // Position 7 is index 0 of the text. A position outside the frame throws std::out_of_range,
    // which BuildDownloadPlan does not catch: it catches only Unsendable, for values of the
    // diagram.
    void set(int pos, char c) { text_.at(static_cast<std::size_t>(pos - 7)) = c; }
    void put(int pos, std::string_view s)
    {
        for (std::size_t i = 0; i < s.size(); ++i) set(pos + static_cast<int>(i), s[i]);
    }
    void blanks(int first, int last)
    {
        for (int p = first; p <= last; ++p) set(p, ' ');
    }
    const std::string& text() const { return text_; }

private:
    int op_;
    std::string text_;
};

// One hex digit carries 0 to 15; callers that send a setting plus 1 can therefore carry settings
// only up to 14.
char Hex(int value, const std::string& what)
{
    if (value < 0 || value > 15) throw Unsendable{what};
    return relaylink::hexDigit(value);
}

// The decimal text of `value` right-aligned in first..last; the positions to its left
// keep their '0'.
void Number(Params& p, int first, int last, long long value, const std::string& what)
{
    // With 250 for positions 22 to 26 the text has three characters and starts at 24, so the field
    // reads "00250". A negative value is refused, as is one with more digits than the field;
    // nothing is cut off.
    const std::string text = std::to_string(value);
    if (value < 0 || static_cast<int>(text.size()) > last - first + 1) throw Unsendable{what};
    p.put(last - static_cast<int>(text.size()) + 1, text);
}

// A time, reference or gate value as a count of its unit: value x factor, plus 0.1 and
// truncated.
long long Scaled(float value, int factor, const std::string& what)
{
    // The 0.1 makes up for floats that lie just below their decimal value: 0.29 times 100 is
    // 28.999999, which would truncate to 28, but with 0.1 added gives 29.
    const double v = static_cast<double>(value) * factor + 0.1;
    // The test comes before the cast because converting NaN, infinity or a number too large for
    // the integer type is undefined. Whether the count fits its field is left to Number.
    if (!std::isfinite(v) || v < 0 || v > 1e9) throw Unsendable{what};
    return static_cast<long long>(v);
}

// Labels take three positions in a frame, so a longer one is cut to its first three characters and
// a shorter one is refused, not padded.
std::string LabelOf(const CItemBase& b)
{
    if (b.m_strLabel.size() < 3) throw Unsendable{"the label \"" + b.m_strLabel + "\""};
    return b.m_strLabel.substr(0, 3);
}

std::string Named(const CItemBase& b, const std::string& field) { return field + " of " + b.m_strLabel; }

// Where the code of one input goes: its first position, whether the input takes a
// value (a value source code, then blanks to blankTo).
struct Slot {
    int pos = 0;
    bool value = false;
    // Last position of the value field, used only when `value` is set.
    int blankTo = 0;
};

// Finds the place of input k in the frame. The op stands for a family of blocks here, and the
// block's mode then picks the layout, so `b` must be of the type that belongs to `op`. Nullopt
// means that the input has no place in the frame; EncodeInputOperands then refuses the diagram.
std::optional<Slot> SlotOf(const CItemBase& b, int op, int k)
{
    auto bit = [](int pos) { return Slot{pos, false, 0}; };
    auto val = [](int pos, int blankTo) { return Slot{pos, true, blankTo}; };
    switch (op) {
    case Op::BlockWriteFirst:   // simple blocks
        // Inputs 1, 2 and 3 start at 12, 15 and 18, three characters each: exactly the stretch 12
        // to 20 that SimpleFrame blanks.
        if (k >= 1 && k <= 3) return bit(9 + 3 * k);
        return std::nullopt;
    case Op::BlockWriteFirst + 1: {   // every timer
        const int mode = BlockAs<CTimer>(&b)->m_nMode;
        // The value slots of a timer are the same positions as its presets: 21 to 25 and 27 to 31
        // in mode 6, 22 to 26 in the others. A linked value input thus replaces the preset written
        // there.
        if (mode == 6) {
            if (k == 1) return bit(17);
            if (k == 2) return val(21, 25);
            if (k == 3) return val(27, 31);
        } else if (mode == 0 || mode == 4) {
            // These two modes have one bit input, so their value input is number 2 rather than 3.
            if (k == 1) return bit(15);
            if (k == 2) return val(22, 26);
        } else {
            if (k == 1) return bit(15);
            if (k == 2) return bit(18);
            if (k == 3) return val(22, 26);
        }
        return std::nullopt;
    }
    case Op::BlockWriteFirst + 3: {   // every counter
        const int mode = BlockAs<CCounter>(&b)->m_nMode;
        // Mode 7 has inputs 1 and 2 in swapped places, as mode 6 has below, and its three value
        // inputs lie over the gate time and the two limits.
        if (mode == 7) {
            switch (k) {
            case 1: return bit(18);
            case 2: return bit(15);
            case 3: return val(21, 25);
            case 4: return val(26, 31);
            case 5: return val(32, 37);
            default: return std::nullopt;
            }
        }
        switch (k) {
        // In mode 6 input 1 goes to 18, where CounterFrame has put an 'I' that a high-speed source
        // needs; in modes 0 to 5 the inputs stand in their own order.
        case 1: return bit(mode == 6 ? 18 : 15);
        case 2: return bit(mode == 6 ? 15 : 18);
        case 3: return bit(21);
        case 4: return val(24, 29);
        default: return std::nullopt;
        }
    }
    case Op::BlockWriteFirst + 6:     // clock switch
        return bit(15);
    case Op::BlockWriteLast: {        // comparator
        const int mode = BlockAs<CComparator>(&b)->m_nMode;
        switch (k) {
        case 1: return bit(15);
        case 2: return val(18, 20);
        // In modes 0 to 2 input 3 is a compared value at 21 and input 4 the reference at 24. From
        // mode 3 on, ComparatorFrame fills 21 with a fixed code, and input 3 is the reference.
        case 3: return mode <= 2 ? val(21, 23) : val(24, 27);
        case 4: return val(24, 27);
        default: return std::nullopt;
        }
    }
    case Op::ItemWriteBit:
    case Op::ItemWriteH:
    case Op::ItemWriteL: return bit(10);
    // Inputs 1 to 4 start at 10, 13, 16 and 19.
    case Op::ItemWriteP:
    case Op::ItemWriteS:
        if (k >= 1 && k <= 4) return bit(7 + 3 * k);
        return std::nullopt;
    default: return std::nullopt;
    }
}

// The block that really drives an input, with split pairs already followed; an empty label means
// that none was found.
struct Source {
    std::string label;
    std::string pin;       // the number of the driving output
};

// The real source of an input: its driver, or through split pairs the block that feeds
// the pair.
Source ResolveSource(const Diagram& d, const CPin& input)
{
    const CPin* cur = &input;
    // Each pass crosses one split pair. A diagram cannot have more pairs than blocks, so the bound
    // ends the walk when pairs feed each other in a ring, and the empty Source below is returned.
    for (std::size_t guard = 0; guard <= d.m_blockList.Count(); ++guard) {
        const std::string& driver = cur->DriverLabel;
        if (!editor::IsSplitLabel(driver)) {
            const CPin* out = d.m_linkList.At(editor::FirstPinIndexById(d.m_linkList, cur->m_nDriverPin));
            // The pin number counts only if the pin found belongs to the driver named by the
            // label. Otherwise it is "0", which ValueCodeOf refuses for a timer, as it could not
            // tell which of the two timer numbers is meant.
            return {driver, out && out->m_strLabel == driver ? out->PinNumber : std::string("0")};
        }
        // The driver is the second half of a pair: the walk goes on from input 1 of its partner,
        // which holds what feeds the pair.
        const auto partner = editor::PartnerLabel(driver);
        const int index = partner ? editor::FindBlockPin(d.m_linkList, *partner, "1", PinInput) : -1;
        if (index < 0 || d.m_linkList.At(index)->DriverLabel.empty()) {
            // A pair without its first half: the second keeps its source's label.
            const CItemBase* split = editor::FindBlock(d.m_blockList, driver);
            std::string label = split ? split->m_strComment : std::string();
            // The text before the first slash is the source: a comment "B03/2" gives "B03".
            // Without a slash the whole comment is taken.
            return {label.substr(0, label.find('/')), "0"};
        }
        cur = d.m_linkList.At(index);
    }
    return {};
}

// "A0n", "T0n" or "C0n": the value that feeds a value input.
std::string ValueCodeOf(const Diagram& d, const CItemBase& block, const CPin& input)
{
    // Only analog inputs, timers and counters can feed a value input; another source, or none,
    // makes the diagram unsendable. The code has three characters in each case, which
    // EncodeInputOperands relies on when it blanks the rest of the field.
    const Source s = ResolveSource(d, input);
    const CItemBase* source = editor::FindBlock(d.m_blockList, s.label);
    const std::string what = "the value source of input " + input.PinNumber + " of " + block.m_strLabel;
    if (!source) throw Unsendable{what};
    if (source->m_nType == ItemType::AnalogInput) {
        if (source->m_strLabel.empty()) throw Unsendable{what};
        return std::string("A0") + source->m_strLabel.back();
    } else if (source->m_nType == ItemType::Timer) {
        const auto& t = *BlockAs<CTimer>(source);
        // Output 2 of a timer stands for its second timer number, output 1 for its first. The line
        // after it refuses other pins, so the choice made here for them is never sent.
        const int n = s.pin == "2" ? t.m_nTimerNo2 : t.m_nTimerNo1;
        if (s.pin != "1" && s.pin != "2") throw Unsendable{what};
        return std::string("T0") + Hex(n, what);
    } else if (source->m_nType == ItemType::Counter) {
        return std::string("C0") + Hex(BlockAs<CCounter>(source)->m_nCounterNo, what);
    }
    throw Unsendable{what};
}

// The codes of the block's linked inputs, in link-table order.
// `op` chooses the positions: the timer op for every timer, the counter op for every
// counter, whatever their frame's length.
void EncodeInputOperands(const Diagram& d, const CItemBase& b, Params& p, int op)
{
    // Must run after the frame's blanks and presets are written, because it overwrites them. An
    // input without a driver is passed over and keeps what the frame builder put there: blanks for
    // a bit input, the diagram's own number for a value input.
    const bool counter = b.m_nType == static_cast<int>(ItemType::Counter);
    for (const CPin& in : d.m_linkList.Pins()) {
        if (in.IsOutput() || in.m_strLabel != b.m_strLabel || in.DriverLabel.empty()) continue;
        const auto k = editor::PinNumberValue(in.PinNumber);
        const auto slot = k ? SlotOf(b, op, *k) : std::nullopt;
        // A linked input that the frame has no place for refuses the whole download rather than
        // dropping the wire silently.
        if (!slot) throw Unsendable{"input " + in.PinNumber + " of " + b.m_strLabel};
        if (slot->value) {
            p.put(slot->pos, ValueCodeOf(d, b, in));
            // The code is shorter than most value fields, so the digits of the preset behind it
            // have to go: "00250" at 22 to 26 becomes "T01" and two blanks. Without this the field
            // would read "T0150"-like mixtures of code and digits.
            p.blanks(slot->pos + 3, slot->blankTo);
            continue;
        }
        const std::string source = ResolveSource(d, in).label;
        // The order of the tests matters, since these labels also have three characters or more
        // and would pass the last one. For a counter, a source "HS01" writes only "01", one
        // position further on; the 'I' that CounterFrame set at 18 stays, and the field reads
        // "I01".
        if (source.starts_with("High")) p.put(slot->pos, "HHH");
        else if (source.starts_with("Low")) p.put(slot->pos, "LLL");
        else if (counter && source.starts_with("HS") && source.size() >= 4) p.put(slot->pos + 1, source.substr(source.size() - 2));
        else if (source.size() >= 3) p.put(slot->pos, source.substr(0, 3));
        else throw Unsendable{"the source of input " + in.PinNumber + " of " + b.m_strLabel};
    }
}

void Preset(Params& p, int first, int last, long long value, const CItemBase& b, const char* field)
{
    Number(p, first, last, value, Named(b, field));
}

// The number of counts in one unit of time. A preset of 2.5 is sent as 250 with base 0, as 25 with
// base 1 and as 2 with a higher base, where the fraction is lost.
int TimeFactor(int base) { return base == 0 ? 100 : base == 1 ? 10 : 1; }

// Position 13, and 15 in mode 6, are never written and keep their '0', so a timer number reads as
// two characters, such as "03". The mode and the time bases are sent plus 1.
Params TimerFrame(const Diagram& d, const CTimer& t)
{
    const bool pair = t.m_nMode == 6;
    if (t.m_nMode < 0 || t.m_nMode > 6) throw Unsendable{Named(t, "the mode")};
    // Mode 6 holds two timers and has a longer frame with an op of its own.
    Params p(pair ? Op::BlockWriteFirst + 2 : Op::BlockWriteFirst + 1);
    p.put(7, LabelOf(t));
    p.set(10, '1');
    p.set(11, 'T');
    p.set(12, Hex(t.m_nMode + 1, Named(t, "the mode")));
    p.set(14, Hex(t.m_nTimerNo1, Named(t, "the timer number")));
    if (pair) {
        p.set(16, Hex(t.m_nTimerNo2, Named(t, "the second timer number")));
        // Room for the single bit input of mode 6; the second timer number takes the place where
        // the other modes have their first input.
        p.blanks(17, 19);
        p.set(20, Hex(t.m_nTimeBase1 + 1, Named(t, "the time base")));
        Preset(p, 21, 25, Scaled(t.m_fPreset1, TimeFactor(t.m_nTimeBase1), Named(t, "the preset")), t, "the preset");
        p.set(26, Hex(t.m_nTimeBase2 + 1, Named(t, "the second time base")));
        Preset(p, 27, 31, Scaled(t.m_fPreset2, TimeFactor(t.m_nTimeBase2), Named(t, "the second preset")), t,
               "the second preset");
    } else {
        // Room for the two bit inputs at 15 and 18. A mode with only one leaves the second blank.
        p.blanks(15, 20);
        p.set(21, Hex(t.m_nTimeBase1 + 1, Named(t, "the time base")));
        Preset(p, 22, 26, Scaled(t.m_fPreset1, TimeFactor(t.m_nTimeBase1), Named(t, "the preset")), t, "the preset");
    }
    // The same op for both frame lengths: SlotOf has one case for timers and tells mode 6 apart
    // itself. The call comes last so that linked values replace the presets.
    EncodeInputOperands(d, t, p, Op::BlockWriteFirst + 1);
    return p;
}

Params CounterFrame(const Diagram& d, const CCounter& c)
{
    if (c.m_nMode < 0 || c.m_nMode > 7) throw Unsendable{Named(c, "the mode")};
    // Modes 0 to 5 share one frame; modes 6 and 7 have their own. The op passed to
    // EncodeInputOperands below stays that of the family, whichever frame is used.
    const int op = c.m_nMode == 7 ? Op::BlockWriteFirst + 5 : c.m_nMode == 6 ? Op::BlockWriteFirst + 4
                                                                               : Op::BlockWriteFirst + 3;
    Params p(op);
    p.put(7, LabelOf(c));
    p.set(10, '1');
    p.set(11, 'C');
    p.set(12, Hex(c.m_nMode + 1, Named(c, "the mode")));
    p.set(14, Hex(c.m_nCounterNo, Named(c, "the counter number")));
    if (c.m_nMode == 7) {
        p.blanks(15, 20);
        // Set after the blanks, which would wipe it, and before the operands, which either
        // complete it with the two digits of a high-speed input or replace it with a full code.
        p.set(18, 'I');
        // The gate time is sent in hundredths: 1.5 becomes 150 and the field "00150".
        Preset(p, 21, 25, Scaled(c.m_fFixedTime, 100, Named(c, "the gate time")), c, "the gate time");
        Preset(p, 26, 31, c.m_nUpper, c, "the upper limit");
        Preset(p, 32, 37, c.m_nLower, c, "the lower limit");
    } else {
        p.blanks(15, 23);
        if (c.m_nMode == 6) p.set(18, 'I');
        // Six positions, so a preset goes up to 999999.
        Preset(p, 24, 29, c.m_nPreset, c, "the preset");
    }
    EncodeInputOperands(d, c, p, Op::BlockWriteFirst + 3);
    return p;
}

int YearOf(const std::string& text, const CRTC& r, const char* field)
{
    // The check leaves one or two digits, so std::stoi cannot throw. A year "7" gives 7 and is
    // sent as "07".
    if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos)
        throw Unsendable{Named(r, field)};
    return std::stoi(text);
}

// Checks only that the value fits two digits; a narrower range, such as that of the weekdays, is
// the caller's to check.
void TwoDigits(Params& p, int pos, int value, const std::string& what)
{
    if (value < 0 || value > 99) throw Unsendable{what};
    p.set(pos, static_cast<char>('0' + value / 10));
    p.set(pos + 1, static_cast<char>('0' + value % 10));
}

Params ClockFrame(const Diagram& d, const CRTC& r)
{
    if (r.m_nMode < 0 || r.m_nMode > 2) throw Unsendable{Named(r, "the mode")};
    Params p(Op::BlockWriteFirst + 6);
    p.put(7, LabelOf(r));
    p.set(10, '1');
    p.set(11, 'R');
    p.set(12, Hex(r.m_nMode + 1, Named(r, "the mode")));
    p.set(14, Hex(r.m_nRtcNo, Named(r, "the clock switch number")));
    // Only the first of the input's three positions is blanked: an unlinked clock switch sends a
    // blank and two '0's at 15 to 17.
    p.set(15, ' ');
    const std::string when = Named(r, "the switching times");
    // Mode 2 switches by date, the other modes by weekday and time of day. Both fill 18 to 29 with
    // six pairs of digits. In mode 2 the two years come first, then month and day on, then month
    // and day off.
    if (r.m_nMode == 2) {
        TwoDigits(p, 18, YearOf(r.m_strOnYear, r, "the year on"), when);
        TwoDigits(p, 20, YearOf(r.m_strOffYear, r, "the year off"), when);
        TwoDigits(p, 22, r.m_nOnMonth, when);
        TwoDigits(p, 24, r.m_nOnDay, when);
        TwoDigits(p, 26, r.m_nOffMonth, when);
        TwoDigits(p, 28, r.m_nOffDay, when);
    } else {
        // Weekdays are numbered 0 to 6. The range from one day to the other may run backwards, as
        // the two are not compared.
        if (r.m_nDayFrom < 0 || r.m_nDayFrom > 6 || r.m_nDayTo < 0 || r.m_nDayTo > 6) throw Unsendable{when};
        TwoDigits(p, 18, r.m_nDayFrom, when);
        TwoDigits(p, 20, r.m_nDayTo, when);
        TwoDigits(p, 22, r.m_nOnHour, when);
        TwoDigits(p, 24, r.m_nOnMinute, when);
        TwoDigits(p, 26, r.m_nOffHour, when);
        TwoDigits(p, 28, r.m_nOffMinute, when);
    }
    EncodeInputOperands(d, r, p, p.op());
    return p;
}

Params ComparatorFrame(const Diagram& d, const CComparator& g)
{
    if (g.m_nMode < 0 || g.m_nMode > 4) throw Unsendable{Named(g, "the mode")};
    Params p(Op::BlockWriteLast);
    p.put(7, LabelOf(g));
    p.set(10, '1');
    p.set(11, 'G');
    p.set(12, Hex(g.m_nMode + 1, Named(g, "the mode")));
    p.set(14, Hex(g.m_nComparatorNo, Named(g, "the comparator number")));
    p.blanks(15, 23);
    // Sent in hundredths: a reference of 1.25 is 125, and the field reads "0125". If the reference
    // is linked, its code and one blank take the four positions instead.
    Preset(p, 24, 27, Scaled(g.m_fReference, 100, Named(g, "the reference")), g, "the reference");
    EncodeInputOperands(d, g, p, p.op());
    // In modes 3 and 4 the second compared value is this fixed code. No input of these modes is
    // placed at 21, so nothing linked is overwritten.
    if (g.m_nMode >= 3) p.put(21, "A01");
    return p;
}

Params SimpleFrame(const Diagram& d, const CItemBase& b, char code)
{
    Params p(Op::BlockWriteFirst);
    p.put(7, LabelOf(b));
    // A '0' here marks a block without settings; the frames of timers, counters, clock switches
    // and comparators have '1'.
    p.set(10, '0');
    p.set(11, code);
    p.blanks(12, 20);
    EncodeInputOperands(d, b, p, p.op());
    return p;
}

// The first three positions of an item frame: its label, then its input's code.
Params ItemFrame(const Diagram& d, const CItemBase& b, int op)
{
    Params p(op);
    p.put(7, LabelOf(b));
    // Blanks the places of the inputs, whose number depends on the item. It must come before the
    // operands are encoded, and the settings of the types below go in after them.
    if (op == Op::ItemWriteP) p.blanks(10, 21);
    else if (op == Op::ItemWriteS) p.blanks(10, 15);
    else p.blanks(10, 12);
    EncodeInputOperands(d, b, p, p.op());
    if (b.m_nType == ItemType::Hmi) {
        const auto& h = *BlockAs<CHMI>(&b);
        p.set(13, Hex(h.m_bHidden ? 2 : 1, Named(b, "the paging mode")));
        for (std::size_t i = 0; i < ScreenCells; ++i) {
            // Cells run row by row, twelve to a row, from position 14. A byte the frame cannot
            // carry is reported by its place counted from 1: cell 25 is row 3, column 2.
            const std::uint8_t c = h.m_chCells[i];
            if (!relaylink::frameCanCarry(c))
                throw Unsendable{"the screen byte at row " + std::to_string(i / 12 + 1) + ", column " +
                                 std::to_string(i % 12 + 1) + " of " + b.m_strLabel};
            p.set(14 + static_cast<int>(i), static_cast<char>(c));
        }
    } else if (b.m_nType == ItemType::Link) {
        const auto& l = *BlockAs<CLink>(&b);
        static constexpr char Kinds[] = {'I', 'X', 'Q', 'Y', 'M', 'N'};
        // Checked before the kind is used as an index into the table of letters.
        if (l.m_nItemKind < 0 || l.m_nItemKind > 5) throw Unsendable{Named(b, "the item kind")};
        p.set(13, Hex(l.m_nMode + 1, Named(b, "the mode")));
        p.set(14, Hex(l.m_nLength, Named(b, "the length")));
        p.set(15, Kinds[l.m_nItemKind]);
        // One hex digit, with position 16 left at '0'; the first link bit after it is two decimal
        // digits.
        p.set(17, Hex(l.m_nFirstItem, Named(b, "the first item")));
        TwoDigits(p, 18, l.m_nFirstWord, Named(b, "the first link bit"));
    } else if (b.m_nType == ItemType::Pwm) {
        const auto& w = *BlockAs<CPWM>(&b);
        // A negative setting is sent as 1, the same as setting 0.
        p.set(22, Hex(w.m_nSetting < 0 ? 1 : w.m_nSetting + 1, Named(b, "the setting")));
        for (std::size_t k = 0; k < 8; ++k) {
            // Each of the eight settings takes ten positions, five for the width and five for the
            // period: the first lies at 23 to 32, the last at 93 to 102.
            const int at = 23 + 10 * static_cast<int>(k);
            Number(p, at, at + 4, w.m_nWidth[k], Named(b, "the pulse width " + std::to_string(k + 1)));
            Number(p, at + 5, at + 9, w.m_nPeriod[k], Named(b, "the period " + std::to_string(k + 1)));
        }
    } else if (b.m_nType == ItemType::Shift) {
        const auto& s = *BlockAs<CShift>(&b);
        p.set(16, s.m_nOutputKind == 0 ? 'Q' : 'Y');
        p.set(17, Hex(s.m_nOutputs, Named(b, "the number of outputs")));
    }
    return p;
}

// Collects the records in the order they will be sent. An op of -1 marks a record that only shows
// its section's caption and sends nothing.
struct Planner {
    const Diagram& d;
    DownloadPlan plan;

    void Add(DownloadRecord::Step step, DeviceCommand command, std::string params, int op, int caption, int pos,
             int high)
    {
        plan.records.push_back({step, command, std::move(params), op, caption, pos, high});
    }

    void Blocks()
    {
        std::vector<const CItemBase*> blocks;
        for (const CItemBase& b : d.m_blockList) {
            const int t = b.m_nType;
            if (DeviceBlockCode(t)) blocks.push_back(&b);
        }
        // The count is both the range of the progress bar and the base of the positions, and it
        // includes blocks that the label test below passes over, so positions may skip numbers.
        const int count = static_cast<int>(blocks.size());
        for (int i = 0; i < count; ++i) {
            const CItemBase& b = *blocks[static_cast<std::size_t>(i)];
            if (!b.m_strLabel.starts_with('B')) continue;
            std::optional<Params> p;
            // The function blocks with settings have frames of their own; every other
            // block sends its descriptor's code.
            const int type = b.m_nType;
            if (type == ItemType::Timer) p = TimerFrame(d, *BlockAs<CTimer>(&b));
            else if (type == ItemType::Counter) p = CounterFrame(d, *BlockAs<CCounter>(&b));
            else if (type == ItemType::Rtc) p = ClockFrame(d, *BlockAs<CRTC>(&b));
            else if (type == ItemType::Comparator) p = ComparatorFrame(d, *BlockAs<CComparator>(&b));
            else {
                const auto code = DeviceBlockCode(b.m_nType);
                if (!code) continue;   // edge detectors have no place in the relay's program
                p = SimpleFrame(d, b, *code);
            }
            const int op = OpOf(b);
            Add(DownloadRecord::Step::Block, DeviceCommand::CmdBlockWrite, p->text(), op, StrWritingBlocks, i, count);
        }
        if (count == 0) Add(DownloadRecord::Step::Block, DeviceCommand::CmdBlockWrite, {}, -1, StrWritingBlocks, 0, 0);
    }

    // Repeats the choice of op that the frame builders make for themselves. The two must be
    // changed together: BuildDownloadPlan throws when a frame's length does not match the op named
    // here.
    static int OpOf(const CItemBase& b)
    {
        // The function blocks with settings have steps of their own; every other block
        // takes the first.
        const int type = b.m_nType;
        if (type == ItemType::Timer) return BlockAs<CTimer>(&b)->m_nMode == 6 ? Op::BlockWriteFirst + 2 : Op::BlockWriteFirst + 1;
        if (type == ItemType::Counter) {
            const int mode = BlockAs<CCounter>(&b)->m_nMode;
            return mode == 7 ? Op::BlockWriteFirst + 5 : mode == 6 ? Op::BlockWriteFirst + 4 : Op::BlockWriteFirst + 3;
        }
        if (type == ItemType::Rtc) return Op::BlockWriteFirst + 6;
        if (type == ItemType::Comparator) return Op::BlockWriteLast;
        return Op::BlockWriteFirst;
    }

    void Items(int type, int caption, int op)
    {
        std::vector<const CItemBase*> items;
        for (const CItemBase& b : d.m_blockList) {
            // Items keep their order in the block list, which is also the order in which the relay
            // gets them.
            if (b.m_nType == type) items.push_back(&b);
        }
        const int count = static_cast<int>(items.size());
        for (int i = 0; i < count; ++i)
            Add(DownloadRecord::Step::Item, DeviceCommand::CmdItemWrite,
                ItemFrame(d, *items[static_cast<std::size_t>(i)], op).text(), op, caption, i, count);
        // A section without items still shows its caption and range.
        if (count == 0) Add(DownloadRecord::Step::Item, DeviceCommand::CmdItemWrite, {}, -1, caption, 0, 0);
    }

    void Rest()
    {
        for (int i = 0; i < static_cast<int>(UserGlyphCount); ++i) {
            // User glyphs are numbered from 5: the first is sent as "05", followed by the 64 hex
            // digits of its picture.
            const int n = i + 5;
            std::string p{relaylink::hexDigit(n >> 4), relaylink::hexDigit(n & 15)};
            p += PackGlyph(d.m_glyphs[static_cast<std::size_t>(i)]);
            Add(DownloadRecord::Step::Glyph, DeviceCommand::CmdGlyphWrite, std::move(p), Op::GlyphWrite,
                StrWritingGlyphs, i, static_cast<int>(UserGlyphCount));
        }
        // This is the number the diagram wants the relay to have, sent as data. The address of the
        // frames is a different one: RunDownload takes it from the session.
        const auto station = relaylink::IdNumber::fromInt(d.m_nIdNumber);
        if (!station) throw Unsendable{"the station number"};
        Add(DownloadRecord::Step::Station, DeviceCommand::CmdIdWrite, std::string{station->tens(), station->units()},
            Op::IdWrite, 0, 0, 0);
        const DeviceSettings& s = d.m_settings;
        for (std::size_t c = 0; c < 4; ++c) {
            const std::string what = "the settings of analog channel " + std::to_string(c + 1);
            const int gain = s.m_nAnaGain[c];
            // The offset is sent as a magnitude, with its sign taken from a field of its own.
            // Channel 1 with gain 100, offset 5 and a false sign gives "1100-05".
            const int offset = s.m_nAnaOffset[c] < 0 ? -s.m_nAnaOffset[c] : s.m_nAnaOffset[c];
            if (gain < 0 || gain > 999 || offset > 99) throw Unsendable{what};
            std::string p(1, relaylink::hexDigit(static_cast<int>(c) + 1));
            p += {static_cast<char>('0' + gain / 100), static_cast<char>('0' + gain / 10 % 10),
                  static_cast<char>('0' + gain % 10), s.m_nAnaOffsetSign[c] ? '+' : '-',
                  static_cast<char>('0' + offset / 10), static_cast<char>('0' + offset % 10)};
            Add(DownloadRecord::Step::Analog, DeviceCommand::CmdAnalogWrite, std::move(p), Op::AnalogWrite, 0, 0, 0);
        }
        const int password = s.m_nPassword;
        if (password < 0 || password > 9999) throw Unsendable{"the password"};
        std::string pw(4, '0');
        // Fills the digits from the right, so that leading zeros stay: 42 becomes "0042".
        for (int i = 3, v = password; i >= 0; --i, v /= 10) pw[static_cast<std::size_t>(i)] = static_cast<char>('0' + v % 10);
        Add(DownloadRecord::Step::Password, DeviceCommand::CmdPassword, std::move(pw), Op::Password, 0, 0, 0);
    }
};

} // namespace

// The diagram keeps a 16 by 16 picture by rows, two bytes a row with the leftmost dot in the top
// bit. The relay's form goes by columns: 16 bytes for the upper eight rows, then 16 for the lower,
// the topmost dot in bit 0. The dot at row 9, column 3 is bit 0x10 of byte 18 here and bit 0x02 of
// byte 19 there.
std::string PackGlyph(const std::array<std::uint8_t, 32>& glyph)
{
    std::array<std::uint8_t, 32> out{};
    for (int band = 0; band < 2; ++band)
        for (int column = 0; column < 16; ++column) {
            std::uint8_t v = 0;
            for (int r = 0; r < 8; ++r) {
                const int row = band * 8 + r;
                const std::uint8_t byte = glyph[static_cast<std::size_t>(2 * row + column / 8)];
                if (byte & (0x80 >> (column % 8))) v |= static_cast<std::uint8_t>(1 << r);
            }
            out[static_cast<std::size_t>(band * 16 + column)] = v;
        }
    std::string hex;
    for (std::uint8_t b : out) {
        hex += relaylink::hexDigit(b >> 4);
        hex += relaylink::hexDigit(b & 15);
    }
    return hex;
}

// The inverse of PackGlyph, with the same index arithmetic read the other way. It takes exactly 64
// digits and only upper-case letters; anything else gives nullopt and no partial picture.
std::optional<std::array<std::uint8_t, 32>> UnpackGlyph(std::string_view hex)
{
    auto value = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (hex.size() != 64) return std::nullopt;
    std::array<std::uint8_t, 32> packed{};
    for (std::size_t i = 0; i < 32; ++i) {
        const int hi = value(hex[2 * i]), lo = value(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        packed[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    std::array<std::uint8_t, 32> glyph{};
    for (int band = 0; band < 2; ++band)
        for (int column = 0; column < 16; ++column)
            for (int r = 0; r < 8; ++r)
                if (packed[static_cast<std::size_t>(band * 16 + column)] & (1 << r))
                    glyph[static_cast<std::size_t>(2 * (band * 8 + r) + column / 8)] |=
                        static_cast<std::uint8_t>(0x80 >> (column % 8));
    return glyph;
}

DownloadPlanResult BuildDownloadPlan(const Diagram& d, const CModelInfo* model)
{
    // Without a model this check is left out. With one, the first block that does not fit ends the
    // planning.
    if (model) {
        for (const CItemBase& b : d.m_blockList) {
            if (!BlockFitsModel(b, *model))
                return {std::nullopt, "block " + b.m_strLabel + ", which the model " + model->m_strName + " does not offer,"};
        }
    }
    Planner p{d, {}};
    try {
        p.plan.anyBlock = d.m_blockList.Count() > 0;
        // The order of these calls is the order of the download. The numbers are item types as
        // stored in the blocks, and each must go with the op whose frame ItemFrame can fill for
        // that type.
        p.Blocks();
        p.Items(5, StrWritingOutputs, Op::ItemWriteBit);
        p.Items(8, StrWritingMarkers, Op::ItemWriteBit);
        p.Items(9, StrWritingNMarkers, Op::ItemWriteBit);
        p.Items(7, StrWritingYOutputs, Op::ItemWriteBit);
        p.Items(13, StrWritingLinks, Op::ItemWriteL);
        p.Items(10, StrWritingDisplays, Op::ItemWriteH);
        p.Items(11, StrWritingPwm, Op::ItemWriteP);
        p.Items(12, StrWritingShift, Op::ItemWriteS);
        p.Rest();
    } catch (const Unsendable& u) {
        return {std::nullopt, u.what};
    }
    // A wrong length here is an error of the code, not of the diagram, so it is thrown instead of
    // returned. Station 0 serves only to measure the frame. Empty sections have no op and are left
    // out.
    for (const DownloadRecord& r : p.plan.records)
        if (r.op >= 0 && DownloadFrame(r, 0).frame.size() != relaylink::exchangeOpLengths(r.op).frame)
            throw std::logic_error("download record does not have the length of its op");
    return {std::move(p.plan), {}};
}

LinkFrame DownloadFrame(const DownloadRecord& r, int station)
{
    const auto id = relaylink::IdNumber::fromInt(station);
    if (!id) throw std::invalid_argument("relay frame: station number out of range");
    return {relaylink::DeviceFrame(*id, r.command, r.parameters), r.op};
}

// True means that the program and the password went in; a failed station number or analog step
// does not change that. False means that the link was lost, that the relay holds part of a
// program, or that the password step failed.
bool RunDownload(LinkSession& s, const DownloadPlan& plan, TransferProgress& progress)
{
    if (plan.anyBlock) progress.Show();
    int caption = 0;
    bool analogFailed = false;
    bool analogLost = false;   // its reply was lost: the relay may or may not have taken it
    bool analogSaid = false;   // its failure's message said it
    for (const DownloadRecord& r : plan.records) {
        // A caption of 0, as the last steps have, leaves the bar and its text as they were.
        if (r.caption != 0 && r.caption != caption) {
            caption = r.caption;
            progress.SetCaption(caption);
            progress.SetRange(0, r.high);
        }
        // Comes after the caption, so that an empty section is still shown.
        if (r.op < 0) continue;   // an empty section
        if (r.caption != 0) progress.SetPos(r.pos);
        // After one analog channel fails the others are not tried, but the password is still
        // written.
        if (r.step == DownloadRecord::Step::Analog && analogFailed) continue;
        // What a failure means for the program written is said in the failure's message:
        // after the clear, that the relay holds part of the program; at the last steps,
        // that the relay did not take (or may not have taken) the password or the analog
        // channels. A lost reply of the last steps draws no message of the session's: it
        // is said here.
        int note = StrPartialProgram;
        int lostNote = StrPartialProgram;
        if (r.step == DownloadRecord::Step::Analog) {
            note = StrAnalogNotTaken;
            lostNote = StrAnalogMaybeTaken;
        } else if (r.step == DownloadRecord::Step::Password) {
            note = StrPasswordNotTaken;
            lostNote = StrPasswordMaybeTaken;
        } else if (r.step == DownloadRecord::Step::Station) {
            note = lostNote = 0;
        }
        const bool lastSteps = r.step == DownloadRecord::Step::Analog || r.step == DownloadRecord::Step::Password;
        LinkOutcome o;
        bool said = false;
        {
            // The note applies to this one exchange and ends with the block, so whether it was
            // said is copied to `said` before that.
            const LinkSession::FailureNote failure(s, note, lostNote);
            // The session's station number is read anew for each record.
            o = s.Exchange(DownloadFrame(r, s.g_nIdNumber), lastSteps ? ExchangeNotice::LossByCaller : ExchangeNotice::User);
            if (o.answered()) continue;
            // Tested before the kind of step, since a lost link ends the download even at a step
            // whose failure is otherwise tolerated.
            if (o.linkLost) {
                // The link is gone: its one box said what that means for the program, and
                // nothing more can be written.
                progress.Hide();
                return false;
            }
            // A station number that was not taken leaves the program whole, so the download goes
            // on without a message from here.
            if (r.step == DownloadRecord::Step::Station) continue;
            if (!lastSteps) {
                // The relay was cleared: what it holds now is part of the program.
                progress.Hide();
                // Only for a lost reply that no message has explained yet; a refusal goes straight
                // to the note.
                if (!o.refused() && !o.linkLost && !s.NoteSaid() && (o.relinked || s.g_bAutoSearch))
                    s.ShowMessage(StrTransferInterrupted);
                s.ShowNote();
                return false;
            }
            said = s.NoteSaid();
        }
        if (r.step == DownloadRecord::Step::Analog) {
            analogFailed = true;
            // A refusal is certain; without one the relay may have acted on the frame, and the
            // closing message says "maybe".
            analogLost = !o.refused();
            analogSaid = said;
            continue;
        }
        // The program is in the relay, but not protected as the diagram asks, or perhaps
        // protected: the relay may have taken the password and lost its reply.
        progress.Hide();
        // Speaks only if the exchange has not already said it, so that the user gets one message
        // for one failure.
        if (!said) s.ShowMessage(o.refused() ? StrPasswordNotTaken : StrPasswordMaybeTaken);
        return false;
    }
    progress.Hide();
    // The program went in whole; a failed analog step is still a failure to say.
    if (analogFailed && !analogSaid) s.ShowMessage(analogLost ? StrAnalogMaybeTaken : StrAnalogNotTaken);
    return true;
}

} // namespace dorvik
