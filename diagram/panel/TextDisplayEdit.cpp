// Editing the values of a text display on the emulated panel: the field walk, the
// source and digit changes inside a field, the commit into the block and the "PW"
// frame that sends it to a connected relay.
#include "diagram/model/BlockClasses.h"
#include "diagram/model/ItemType.h"
#include "diagram/model/Overloaded.h"
#include "diagram/panel/PanelBlocks.h"
#include "diagram/panel/PanelMachine.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <utility>

namespace dorvik {

namespace {

// Turns key presses on a shown text display into changes of the values its rows name. One SEL
// press puts the cursor on a field, the next opens the edit and later ones cycle the field's
// source, while cursor moves and value steps work on the glyphs in s_.m_lcd and the edit values in
// s_. Presets and links stay as they are until ApplyTextDisplayEdit reads that state back, writes
// the block, sends the frame and rebuilds the screen. BuildTextDisplayScreen must have run before,
// because it records the field stops and seeds the clock edit values.
constexpr std::uint8_t PresetRowMark = 0xF0;
constexpr std::uint8_t CurrentRowMark = 0xF1;
// A whole row has its mark in column 0, the block kind in column 1, the number in column 2 and a
// selector digit in column 4; an inline field has mark, kind and number in three neighbouring
// cells. TextDisplayScreen.cpp tests the same byte values, so both sets have to change together.
constexpr std::uint8_t InlineFieldMark = 0xF2;

int G(char ch) { return LcdGlyphFromChar(ch); }

// Relies on the ten digit glyphs being consecutive, as do the places that subtract Glyph::Digit0
// to get a digit's value.
bool IsDigit(int g) { return g >= DigitGlyph(0) && g <= DigitGlyph(9); }

// The number becomes one hexadecimal digit, so 10 gives "H0A"; a number outside 0 to 15 is clamped
// to the nearer end.
std::string DisplayLabelOf(int n)
{
    std::string label = "H0";
    label += HexDigitChar(std::clamp(n, 0, 15));
    return label;
}

} // namespace

// The display is looked up by label on each call, and the result can be null, so callers test it
// before they read m_chCells.
const CHMI* TextDisplayEditor::ShownDisplay() const
{
    return BlockAs<CHMI>(FindBlock(DisplayLabelOf(s_.m_nTextDisplay)));
}

// An analog reference counts as existing whatever its number, because LinkPresetToReference adds a
// missing analog input itself. Timers and counters have to be in the diagram already.
bool TextDisplayEditor::ReferenceExists(int type, int number) const
{
    if (type == ItemType::AnalogInput) return true;
    if (type != ItemType::Timer && type != ItemType::Counter) return false;
    return static_cast<bool>(FindNumberedBlock(d_, type == ItemType::Timer ? 'T' : 'C', number));
}

// Drops the pin's old link first and then connects it to the output of the named block. If the
// source block or its output pin is not found, the method returns with the pin unlinked.
void TextDisplayEditor::LinkPresetToReference(const CItemBase& block, int pin, int type, int number)
{
    params_.UnlinkInput(block, pin);
    const CItemBase* source = nullptr;
    // Output "1" serves counters and a timer's first number; "2" is taken when the number matched
    // the second one of a block, and analog inputs use "0".
    std::string outputPin = "1";
    if (type == ItemType::AnalogInput) {
        const std::string label = "Ai0" + std::to_string(number);
        source = FindBlock(label);
        if (!source) {
            // The analog input the reference names is added to the diagram.
            auto ai = std::make_unique<CAinput>();
            ai->m_strLabel = label;
            ai->m_x = 10;
            ai->m_y = 10;
            CPin out;
            out.PinDirection = PinOutput;
            // The new pin takes the highest id plus one, read before the pin is appended, so it
            // cannot collide with a pin already in the list.
            out.m_nId = d_.m_linkList.GetMaxId() + 1;
            out.m_strLabel = label;
            out.PinNumber = "0";
            out.m_x = 70;
            out.m_y = 40;
            d_.m_linkList.Append(out);
            // Ownership of the block passes to the list here and leaves ai empty, so the next line
            // fetches the stored block by its label.
            d_.m_blockList.Append(std::move(ai));
            source = FindBlock(label);
        }
        outputPin = "0";
    } else {
        if (type == ItemType::Timer || type == ItemType::Counter) {
            const auto found = FindNumberedBlock(std::as_const(d_), type == ItemType::Timer ? 'T' : 'C', number);
            source = found.block;
            if (found.second) outputPin = "2";
        }
    }
    if (!source) return;
    const CPin* output = nullptr;
    for (const CPin& p : d_.m_linkList.Pins())
        if (p.IsOutput() && p.m_strLabel == source->m_strLabel && p.PinNumber == outputPin) output = &p;
    if (!output) return;
    // Input pins store the id of the output that drives them, not a pointer to it, so the id is
    // what the loop below needs.
    const int outputId = output->m_nId;
    const std::string pinNumber = std::to_string(pin);
    for (CPin& p : d_.m_linkList) {
        if (p.IsOutput() || p.m_strLabel != block.m_strLabel || p.PinNumber != pinNumber) continue;
        p.DriverLabel = source->m_strLabel;
        p.m_nDriverPin = outputId;
        p.m_bConnected = 1;
        s_.m_bPanelLinked = 1;
        break;
    }
}

// Builds the frame from the block's stored values, so the block and its links must be updated
// before the call. sourceType and sourceNumber are used for timers; counters and comparators read
// their links through params_, and clocks have none. When a value does not fit its field, nothing
// is sent.
void TextDisplayEditor::WritePresetToDevice(const CItemBase& block, int pin, int sourceType, int sourceNumber, bool linked)
{
    // A field's characters: a number right-aligned with '0' in front; nothing when the
    // number does not fit, so that a value the relay cannot hold is never sent cut.
    const auto field = [](long long v, std::size_t width) -> std::optional<std::string> {
        if (v < 0) v = 0;
        std::string text = std::to_string(v);
        if (text.size() > width) return std::nullopt;
        return std::string(width - text.size(), '0') + text;
    };
    // A link text such as "T3" becomes "T03" and is padded with blanks to the field's width, so
    // "T03   " in a field of six. A text of one blank means the pin has no link, and the caller's
    // substitute is used instead.
    const auto sourceField = [&](const CItemBase& b, int p, std::size_t width, const char* unlinked) -> std::string {
        std::string text = params_.ValueSourceText(b, p);
        std::string code = text == " " ? std::string(unlinked) : std::string(1, text[0]) + "0" + text.substr(1, 1);
        code.resize(width, ' ');
        return code;
    };
    std::string data;
    char kind = 0;
    int number = 0;
    // Whether the block has a preset frame and its values fit it.
    const bool fits = VisitBlock(block, Overloaded{[&](const CTimer& t) {
        kind = 'T';
        // Pin 3 belongs to the second timer in mode 6 alone; in the other modes it still stands
        // for the first timer's preset.
        const bool second = t.m_nMode == 6 && pin == 3;
        number = second ? t.m_nTimerNo2 : t.m_nTimerNo1;
        if (linked) {
            // Letter, '0', hexadecimal digit and two blanks make five characters, the width of a
            // numeric timer preset: timer 11 as source gives "T0B  ".
            data = std::string(1, sourceType == ItemType::Timer ? 'T' : sourceType == ItemType::Counter ? 'C' : 'A') + "0" +
                   HexDigitChar(sourceNumber) + "  ";
        } else {
            // The preset goes out in units of its time base, as the program download
            // sends it.
            const int base = second ? t.m_nTimeBase2 : t.m_nTimeBase1;
            const double scale = base == 0 ? 100.0 : base == 1 ? 10.0 : 1.0;
            // The 0.1 makes up for floats that lie just below their decimal value: 0.29 is stored
            // as about 0.28999999, times 100 gives 28.999999, and without the addition the cast
            // would yield 28.
            const auto v = field(static_cast<long long>((second ? t.m_fPreset2 : t.m_fPreset1) * scale + 0.1), 5);
            if (!v) return false;
            data = *v;
        }
        return true;
    }, [&](const CCounter& c) {
        kind = 'C';
        number = c.m_nCounterNo;
        // Mode 7 sends three fields in one frame, the time in 5 characters and the upper and lower
        // limits in 6 each, and each may be a number or a link. The other modes send the single
        // preset from pin 4.
        if (c.m_nMode == 7) {
            const auto time = field(static_cast<long long>(c.m_fFixedTime * 100 + 0.1), 5);
            const auto upper = field(c.m_nUpper, 6), lower = field(c.m_nLower, 6);
            const std::string s3 = params_.ValueSourceText(c, 3), s4 = params_.ValueSourceText(c, 4), s5 = params_.ValueSourceText(c, 5);
            // A number that does not fit matters only where its pin has no link. This test also
            // guards the dereferences below, which read an optional just when its source text is
            // blank.
            if ((s3 == " " && !time) || (s4 == " " && !upper) || (s5 == " " && !lower)) return false;
            data = (s3 == " " ? *time : sourceField(c, 3, 5, ""));
            data += (s4 == " " ? *upper : sourceField(c, 4, 6, ""));
            data += (s5 == " " ? *lower : sourceField(c, 5, 6, ""));
        } else {
            if (params_.ValueSourceText(c, 4) != " ") data = sourceField(c, 4, 6, "");
            else {
                const auto v = field(c.m_nPreset, 6);
                if (!v) return false;
                data = *v;
            }
        }
        return true;
    }, [&](const CRTC& r) {
        kind = 'R';
        number = r.m_nRtcNo;
        const auto two = [](int v) {
            char text[8];
            std::snprintf(text, sizeof text, "%02d", std::clamp(v, 0, 99));
            return std::string(text);
        };
        // Mode 2 sends twelve digits with both years first, then month and day of the start and of
        // the end. The other modes send two weekday digits followed by the on and off times, ten
        // digits in total.
        if (r.m_nMode == 2) {
            data = two(std::atoi(r.m_strOnYear.c_str())) + two(std::atoi(r.m_strOffYear.c_str())) + two(r.m_nOnMonth)
                + two(r.m_nOnDay) + two(r.m_nOffMonth) + two(r.m_nOffDay);
        } else {
            data = std::string(1, static_cast<char>('0' + std::clamp(r.m_nDayFrom, 0, 6)))
                + static_cast<char>('0' + std::clamp(r.m_nDayTo, 0, 6)) + two(r.m_nOnHour) + two(r.m_nOnMinute)
                + two(r.m_nOffHour) + two(r.m_nOffMinute);
        }
        return true;
    }, [&](const CComparator& g) {
        kind = 'G';
        number = g.m_nComparatorNo;
        data = sourceField(g, 2, 3, "A01");
        // Above mode 2 pin 3 carries the reference instead of a second input, so the second
        // input's place is filled with "A02" to keep the frame's layout.
        data += g.m_nMode <= 2 ? sourceField(g, 3, 3, "A02") : std::string("A02");
        const int refPin = g.m_nMode <= 2 ? 4 : 3;
        if (params_.ValueSourceText(g, refPin) != " ") data += sourceField(g, refPin, 4, "");
        else {
            // Four digits of hundredths reach up to 99.99: 9.99 goes out as "0999", while 100.00
            // would need five digits and stops the frame.
            const auto v = field(static_cast<long long>(g.m_fReference * 100 + 0.1), 4);
            if (!v) return false;
            data += *v;
        }
        return true;
    }, [](const auto&) { return false; }});
    if (!fits) return;
    // Kind, '0' and the hexadecimal block number go in front of the data, so timer 1 with 12.34 on
    // time base 0 is sent as "T0101234".
    std::string frame;
    frame += kind;
    frame += '0';
    frame += HexDigitChar(number);
    host_.Exchange("PW", frame + data);
}

// Copies the present state of the marker under the cursor into m_nEditBitState, the value that
// ApplyTextDisplayEdit later writes. On fields that are not an M or N operand it leaves the state
// alone.
void TextDisplayEditor::RememberBitFieldState()
{
    const CHMI* h = ShownDisplay();
    if (!h) return;
    const int row = Cursor() / 12;
    if (row > 3) return;
    const auto& cells = h->m_chCells;
    const auto at = [&](int i) { return cells[static_cast<std::size_t>(std::clamp(i, 0, 47))]; };
    std::string label;
    const char rowKind = static_cast<char>(at(row * 12 + 1));
    if (at(row * 12) == CurrentRowMark && (rowKind == 'M' || rowKind == 'N')) {
        // An inline field is recognised by its mark in the cursor's own cell. The column limit of
        // 10 keeps the kind and number cells, one and two further on, inside the same row.
        label = std::string(1, rowKind) + "0" + static_cast<char>(at(row * 12 + 2));
    } else if (at(Cursor()) == InlineFieldMark && Cursor() % 12 < 10) {
        const char kind = static_cast<char>(at(Cursor() + 1));
        if (kind != 'M' && kind != 'N') return;
        label = std::string(1, kind) + "0" + static_cast<char>(at(Cursor() + 2));
    } else {
        return;
    }
    if (const CItemBase* b = FindBlock(label)) s_.m_nEditBitState = ValueOf(*b) != 0;
}

// Places the cursor for an edit that has just been opened. The cell under the cursor is restored
// first, because MoveTextValueCursor may have drawn a full block there and the code below reads
// glyphs from the screen.
void TextDisplayEditor::BeginFieldEdit()
{
    RestoreCursorCell();
    const CHMI* h = ShownDisplay();
    const int row = Cursor() / 12;
    if (!h || row > 3) return;
    const auto& cells = h->m_chCells;
    const int base = row * 12;
    const char kind = static_cast<char>(cells[static_cast<std::size_t>(base + 1)]);
    if (cells[static_cast<std::size_t>(base)] != PresetRowMark || kind == 'R') return;
    // The shown source: a reference letter in cell 4 (drawn while stopped).
    if (IsRefLetterGlyph(s_.m_lcd[static_cast<std::size_t>(base + 4)])) {
        // In a reference the letter is changed by CycleFieldSource and the number by the step
        // keys, so the cursor goes to the number in column 5.
        s_.m_nLcdCursor = base + 5;
        RefreshGlyph();
    }
}

// Steps the source on the screen from A to T to C, then to a number and back to A. The block is
// not touched; ApplyTextDisplayEdit later reads the choice from the glyph in column 4.
void TextDisplayEditor::CycleFieldSource()
{
    const CHMI* h = ShownDisplay();
    const int row = Cursor() / 12;
    if (!h || row > 3) return;
    const auto& cells = h->m_chCells;
    const int base = row * 12;
    const char kind = static_cast<char>(cells[static_cast<std::size_t>(base + 1)]);
    const int s = cells[static_cast<std::size_t>(base + 4)] - '0';
    if (kind == 'R' || cells[static_cast<std::size_t>(base)] != PresetRowMark) return;
    const int n = HexDigitValue(static_cast<char>(cells[static_cast<std::size_t>(base + 2)]));
    const auto reference = [&](char letter) {
        Put(base + 4, G(letter));
        Put(base + 5, DigitGlyph(1));
        Blank(base + 6, base + 8);
        // Column 9 holds either the first letter of a unit, which must stay, or the last digit of
        // a six-digit counter value, which must go when a two-character reference replaces it.
        const int unit = s_.m_lcd[static_cast<std::size_t>(base + 9)];
        if (unit != G('V') && unit != G('S') && unit != G('M')) Put(base + 9, Glyph::Blank);
        s_.m_nLcdCursor = base + 5;
    };
    const int g4 = s_.m_lcd[static_cast<std::size_t>(base + 4)];
    if (g4 == G('A')) reference('T');
    else if (g4 == G('T')) reference('C');
    else if (g4 == G('C')) {
        // The zero pattern must have the digit layout that ApplyTextDisplayEdit reads back for
        // this field. It stays empty for comparator fields other than selector 3, and those cycle
        // through references alone.
        std::string pattern;
        if (kind == 'T') {
            if (const auto found = FindNumberedBlock(std::as_const(d_), 'T', n)) {
                const auto* t = BlockAs<CTimer>(found.block);
                const int timeBase = found.second ? t->m_nTimeBase2 : t->m_nTimeBase1;
                pattern = timeBase == 0 ? "00.00" : timeBase == 1 ? "000.0" : "0000";
            }
            if (pattern.empty()) pattern = "00.00";
        } else if (kind == 'C') {
            pattern = "000000";
            for (const CItemBase& block : d_.m_blockList) {
                const auto* c = BlockAs<CCounter>(&block);
                // Selector 1 of a mode 7 counter is its fixed time, entered in hundredths instead
                // of as a six-digit count.
                if (c && c->m_nCounterNo == n && c->m_nMode == 7 && s == 1) pattern = "00.00";
            }
        } else if (kind == 'G' && s == 3) {
            pattern = "00.00";
        }
        if (pattern.empty()) {
            reference('A');
        } else {
            PutText(base + 4, pattern);
            s_.m_nLcdCursor = base + 4;
        }
    } else {
        reference('A');
    }
    RefreshGlyph();
}

// Commits the edit by the kind of field under the cursor: a marker gets its new state, a preset
// row gets a link or the number shown. The early returns leave m_bFieldEdit set, so the edit stays
// open.
void TextDisplayEditor::ApplyTextDisplayEdit()
{
    const CHMI* h = ShownDisplay();
    const int row = Cursor() / 12;
    if (!h || row > 3) return;
    const auto& cells = h->m_chCells;
    const int base = row * 12;
    const char kind = static_cast<char>(cells[static_cast<std::size_t>(base + 1)]);
    const auto finish = [&] {
        // The flag has to fall before the rebuild, because BuildTextDisplayScreen does not blank
        // the screen or redraw the edited row while an edit is open.
        s_.m_bFieldEdit = 0;
        host_.RefreshWorkingParameters();
        displays_.BuildTextDisplayScreen(s_.m_nTextDisplay);
        RefreshGlyph();
    };
    const auto setMarker = [&](const std::string& label) {
        const int index = d_.m_blockList.FindLabel(label);
        if (CItemBase* b = d_.m_blockList.At(index)) {
            RunOf(*b).m_nValue = s_.m_nEditBitState;
            // The frame is the three-character label with the new state behind it, so setting M03
            // sends "M031".
            if (host_.IsMonitoring()) host_.Exchange("CW", label.substr(0, 3) + (s_.m_nEditBitState ? "1" : "0"));
        }
        finish();
    };
    if (cells[static_cast<std::size_t>(base)] == CurrentRowMark && (kind == 'M' || kind == 'N')) {
        setMarker(std::string(1, kind) + "0" + static_cast<char>(cells[static_cast<std::size_t>(base + 2)]));
        return;
    }
    if (cells[static_cast<std::size_t>(Cursor())] == InlineFieldMark && Cursor() % 12 < 10) {
        const char field = static_cast<char>(cells[static_cast<std::size_t>(Cursor() + 1)]);
        if (field == 'M' || field == 'N') {
            setMarker(std::string(1, field) + "0" + static_cast<char>(cells[static_cast<std::size_t>(Cursor() + 2)]));
            return;
        }
    }
    if (cells[static_cast<std::size_t>(base)] != PresetRowMark) return;
    const auto glyph = [&](int col) { return s_.m_lcd[static_cast<std::size_t>(base + col)]; };
    // A point or blank in a digit's place counts as 0, so the sums below need no check of each
    // cell.
    const auto digit = [&](int col) { return IsDigit(glyph(col)) ? glyph(col) - Glyph::Digit0 : 0; };
    const int g4 = glyph(4);
    // The glyph in column 4 tells a reference from a number; 0 means digits were entered.
    const int sourceType = g4 == G('T') ? 20 : g4 == G('C') ? 21 : g4 == G('A') ? 3 : 0;
    const int sourceNumber = DigitFromLcdGlyph(glyph(5));
    // Clock rows are exempt because they show weekday letters in column 4, which could pass for a
    // reference letter. For a missing block an 'x' appears after the number and the edit stays
    // open for another choice.
    if ((sourceType == ItemType::Timer || sourceType == ItemType::Counter) && kind != 'R' && !ReferenceExists(sourceType, sourceNumber)) {
        Put(base + 6, G('x'));
        return;
    }
    const int n = HexDigitValue(static_cast<char>(cells[static_cast<std::size_t>(base + 2)]));
    const int s = cells[static_cast<std::size_t>(base + 4)] - '0';
    CItemBase* target = nullptr;
    int pin = 0;
    const auto found = FindNumberedBlock(d_, kind, n);
    if (CItemBase* b = found.block) {
        VisitBlock(*b, Overloaded{[&](CTimer& t) {
            if (kind != 'T') return;
            const bool second = found.second;
            target = &t;
            // The first timer's preset is on pin 2 in modes 0, 4 and 6 and on pin 3 otherwise; the
            // second timer's is on pin 3. RenderWholeRow repeats this rule to find the link it
            // shows, so the two must agree.
            pin = second ? 3 : (t.m_nMode == 0 || t.m_nMode == 4 || t.m_nMode == 6) ? 2 : 3;
            if (sourceType) {
                LinkPresetToReference(t, pin, sourceType, sourceNumber);
            } else {
                params_.UnlinkInput(t, pin);
                const int timeBase = second ? t.m_nTimeBase2 : t.m_nTimeBase1;
                float v;
                // The point's column is left out of each sum: "12.34" has digits in columns 4, 5,
                // 7 and 8 and gives 10 + 2 + 0.3 + 0.04, while "123.4" has its point in column 7.
                if (timeBase == 0) v = static_cast<float>(digit(4) * 10 + digit(5) + digit(7) * 0.1 + digit(8) * 0.01);
                else if (timeBase == 1) v = static_cast<float>(digit(4) * 100 + digit(5) * 10 + digit(6) + digit(8) * 0.1);
                else v = static_cast<float>(digit(4) * 1000 + digit(5) * 100 + digit(6) * 10 + digit(7));
                (second ? t.m_fPreset2 : t.m_fPreset1) = v;
            }
        }, [&](CCounter& c) {
            if (kind != 'C' || c.m_nCounterNo != n) return;
            target = &c;
            // In mode 7 the selectors 1, 2 and 3 map to pins 3, 4 and 5, the order in which
            // WritePresetToDevice sends them.
            pin = c.m_nMode == 7 ? s + 2 : 4;
            if (sourceType) {
                LinkPresetToReference(c, pin, sourceType, sourceNumber);
            } else {
                params_.UnlinkInput(c, pin);
                int six = 0;
                for (int col = 4; col <= 9; ++col) six = six * 10 + digit(col);
                if (c.m_nMode == 7 && s == 1) c.m_fFixedTime = static_cast<float>(digit(4) * 10 + digit(5) + digit(7) * 0.1 + digit(8) * 0.01);
                else if (c.m_nMode == 7 && s == 2) c.m_nUpper = six;
                else if (c.m_nMode == 7 && s == 3) c.m_nLower = six;
                else c.m_nPreset = six;
            }
        }, [&](CComparator& g) {
            if (kind != 'G' || g.m_nComparatorNo != n) return;
            target = &g;
            // Up to mode 2 the selectors 1, 2 and 3 are pins 2, 3 and 4; above it selector 1 is
            // pin 2 and the rest mean the reference on pin 3.
            pin = g.m_nMode <= 2 ? s + 1 : (s == 1 ? 2 : 3);
            if (sourceType) {
                LinkPresetToReference(g, pin, sourceType, sourceNumber);
            } else {
                params_.UnlinkInput(g, pin);
                g.m_fReference = static_cast<float>(digit(4) * 10 + digit(5) + digit(7) * 0.1 + digit(8) * 0.01);
            }
        }, [&](CRTC& r) {
            if (kind != 'R' || r.m_nRtcNo != n) return;
            target = &r;
            if (r.m_nMode != 2) {
                if (s == 1) {
                    // Clock values come from the edit fields in s_, not from the glyphs, since
                    // weekdays are shown as letters. RenderWholeRow seeded these fields and
                    // StepTextValueField changed them.
                    r.m_nDayFrom = s_.m_nEditWeekday;
                    r.m_nDayTo = s_.m_nEditWeekdayTo;
                } else if (s == 2) {
                    r.m_nOnHour = s_.m_nEditHour;
                    r.m_nOnMinute = s_.m_nEditMinute;
                } else if (s == 3) {
                    r.m_nOffHour = s_.m_nEditOffHour;
                    r.m_nOffMinute = s_.m_nEditOffMinute;
                }
            } else if (s == 1) {
                const int on = s_.m_editCells[static_cast<std::size_t>(base + 4)] * 10 + s_.m_editCells[static_cast<std::size_t>(base + 5)];
                const int off = s_.m_editCells[static_cast<std::size_t>(base + 7)] * 10 + s_.m_editCells[static_cast<std::size_t>(base + 8)];
                r.m_strOnYear = std::to_string(on);
                r.m_strOffYear = std::to_string(off);
                // A new year can shorten February, so both stored days are checked again against
                // their months.
                r.m_nOnDay = ClampDayToMonth(on, r.m_nOnMonth, r.m_nOnDay);
                r.m_nOffDay = ClampDayToMonth(off, r.m_nOffMonth, r.m_nOffDay);
            } else if (s == 2) {
                r.m_nOnMonth = s_.m_nEditMonth;
                // The month may have been stepped after the day, so the day is limited here
                // against the month that is being stored.
                r.m_nOnDay = ClampDayToMonth(std::atoi(r.m_strOnYear.c_str()), s_.m_nEditMonth, s_.m_nEditDay);
            } else if (s == 3) {
                r.m_nOffMonth = s_.m_nEditOffMonth;
                r.m_nOffDay = ClampDayToMonth(std::atoi(r.m_strOffYear.c_str()), s_.m_nEditOffMonth, s_.m_nEditOffDay);
            }
        }, [](auto&) {}});
    }
    if (!target) return;
    // Sent after the block and its links have changed, because the frame is built from them.
    if (host_.IsConnected()) WritePresetToDevice(*target, pin, sourceType, sourceNumber, sourceType != 0);
    if (auto* c = BlockAs<CCounter>(target)) {
        // The count never stays above a lowered preset.
        if (BlockRunState& run = RunOf(*c); c->m_nMode != 7 && run.m_nCount > c->m_nPreset) run.m_nCount = c->m_nPreset;
    }
    finish();
}

// Moves between the digits of a preset row and steps over separators. A reference has one
// changeable place, its number, so the cursor stays put there.
void TextDisplayEditor::MoveTextValueCursor(bool right)
{
    RestoreCursorCell();
    const CHMI* h = ShownDisplay();
    const int row = Cursor() / 12;
    if (!h || row > 3) return;
    const auto& cells = h->m_chCells;
    const int base = row * 12;
    if (cells[static_cast<std::size_t>(base)] != PresetRowMark) return;
    const char kind = static_cast<char>(cells[static_cast<std::size_t>(base + 1)]);
    const auto glyph = [&](int col) { return s_.m_lcd[static_cast<std::size_t>(base + col)]; };
    if (kind != 'R' && IsRefLetterGlyph(glyph(4))) return;
    int col = Cursor() % 12;
    int limit = 8;
    // The limit is the last digit's column: 9 for six-digit counts, 8 for layouts with a point and
    // 7 for four plain digits.
    if (kind == 'C') limit = glyph(6) == Glyph::Point ? 8 : 9;
    else if (kind == 'T') limit = (glyph(6) == Glyph::Point || glyph(7) == Glyph::Point) ? 8 : 7;
    // Weekdays, times and dates are changed as pairs, and the cursor stands on a pair's second
    // character, column 5 or 8. The year row, digits around a minus, is walked digit by digit like
    // a number.
    if (kind == 'R' && !(IsDigit(glyph(4)) && glyph(6) == Glyph::Minus)) {
        if (right && col == 5) col = 8;
        else if (!right && col == 8) col = 5;
    } else if (right && col < limit) {
        ++col;
        // From column 5 of "12.34" the step lands on the point in column 6 and goes on to 7.
        if (glyph(col) == Glyph::Point || (kind == 'G' && col == 6) || (kind == 'R' && col == 6)) ++col;
    } else if (!right && col > 4) {
        --col;
        if (glyph(col) == Glyph::Point || (kind == 'G' && col == 6) || (kind == 'R' && col == 6)) --col;
    }
    s_.m_nLcdCursor = base + std::clamp(col, 0, 11);
    RefreshGlyph();
    if (!s_.m_bFieldEdit) Put(s_.m_nLcdCursor, Glyph::FullBlock);
}

// Changes the place under the cursor by one, on the screen and in s_ but not in the block. Digits
// wrap without a carry, so a 9 stepped up becomes 0 and its neighbour stays.
void TextDisplayEditor::StepTextValueField(bool up)
{
    RestoreCursorCell();
    const CHMI* h = ShownDisplay();
    const int cursor = Cursor();
    const int row = cursor / 12;
    if (!h || row > 3) return;
    const auto& cells = h->m_chCells;
    const int base = row * 12;
    const int col = cursor % 12;
    const char kind = static_cast<char>(cells[static_cast<std::size_t>(base + 1)]);
    const auto ring = [up](int v, int lo, int hi) {
        // A value outside the range, such as one read from a cell without a valid digit, starts
        // again at the lower end.
        if (v < lo || v > hi) return lo;
        return up ? (v >= hi ? lo : v + 1) : (v <= lo ? hi : v - 1);
    };
    const int g4 = s_.m_lcd[static_cast<std::size_t>(base + 4)];
    const int here = s_.m_lcd[static_cast<std::size_t>(cursor)];
    if (g4 == G('A') && col == 5) {
        // Analog references stop at the model's channel count.
        const int channels = std::max(host_.ModelItemCount('A'), 1);
        s_.m_nEditValue = ring(DigitFromLcdGlyph(here), 1, channels);
        Put(cursor, LcdGlyphFromChar(HexDigitChar(s_.m_nEditValue)));
    } else if ((g4 == G('T') || g4 == G('C')) && kind != 'R' && col == 5) {
        s_.m_nEditValue = ring(DigitFromLcdGlyph(here), 1, 15);
        Put(cursor, LcdGlyphFromChar(HexDigitChar(s_.m_nEditValue)));
    } else if (here == G('O') && kind != 'R' && col < 11) {
        // ON and OFF toggle whichever way the step goes. "ON " carries a blank to erase the last
        // letter of "OFF".
        if (s_.m_lcd[static_cast<std::size_t>(cursor + 1)] == G('N')) {
            PutText(cursor, "OFF");
            s_.m_nEditBitState = 0;
        } else {
            PutText(cursor, "ON ");
            s_.m_nEditBitState = 1;
        }
    } else if (kind == 'T' || kind == 'C' || kind == 'G') {
        if (IsDigit(here)) {
            s_.m_nEditValue = ring(here - Glyph::Digit0, 0, 9);
            Put(cursor, DigitGlyph(s_.m_nEditValue));
        }
    } else if (kind == 'R') {
        const int n = HexDigitValue(static_cast<char>(cells[static_cast<std::size_t>(base + 2)]));
        const int s = cells[static_cast<std::size_t>(base + 4)] - '0';
        const auto* r = BlockAs<CRTC>(FindNumberedBlock(std::as_const(d_), 'R', n).block);
        if (r) {
            // The cursor is on the pair's second digit, so the pair is written from one cell
            // further left.
            const auto twoDigits = [&](int v) { PutTwoDigits(cursor - 1, v); };
            if (r->m_nMode != 2) {
                if (s == 1 && col == 5) { s_.m_nEditWeekday = ring(s_.m_nEditWeekday, 0, 6); WriteWeekdayLetters(s_.m_nEditWeekday, base + 4, base + 5); }
                else if (s == 1 && col == 8) { s_.m_nEditWeekdayTo = ring(s_.m_nEditWeekdayTo, 0, 6); WriteWeekdayLetters(s_.m_nEditWeekdayTo, base + 7, base + 8); }
                else if (s == 2 && col == 5) twoDigits(s_.m_nEditHour = ring(s_.m_nEditHour, 0, 23));
                else if (s == 2 && col == 8) twoDigits(s_.m_nEditMinute = ring(s_.m_nEditMinute, 0, 59));
                else if (s == 3 && col == 5) twoDigits(s_.m_nEditOffHour = ring(s_.m_nEditOffHour, 0, 23));
                else if (s == 3 && col == 8) twoDigits(s_.m_nEditOffMinute = ring(s_.m_nEditOffMinute, 0, 59));
            } else if (s == 1 && (col == 4 || col == 5 || col == 7 || col == 8)) {
                // Each year digit has its own entry, indexed by screen cell; ApplyTextDisplayEdit
                // joins them into a number again.
                auto& d = s_.m_editCells[static_cast<std::size_t>(cursor)];
                d = ring(d, 0, 9);
                Put(cursor, DigitGlyph(d));
            } else if (s == 2 && col == 5) twoDigits(s_.m_nEditMonth = ring(s_.m_nEditMonth, 1, 12));
            else if (s == 2 && col == 8) {
                // The ring runs to 31 for each month and the result is then limited to the month
                // being edited, so a step down from 1 leads to that month's last day.
                s_.m_nEditDay = ClampDayToMonth(std::atoi(r->m_strOnYear.c_str()), s_.m_nEditMonth, ring(s_.m_nEditDay, 1, 31));
                twoDigits(s_.m_nEditDay);
            } else if (s == 3 && col == 5) twoDigits(s_.m_nEditOffMonth = ring(s_.m_nEditOffMonth, 1, 12));
            else if (s == 3 && col == 8) {
                s_.m_nEditOffDay = ClampDayToMonth(std::atoi(r->m_strOffYear.c_str()), s_.m_nEditOffMonth, ring(s_.m_nEditOffDay, 1, 31));
                twoDigits(s_.m_nEditOffDay);
            }
        }
    }
    RefreshGlyph();
}

// The two flags give three states: neither set selects the first field, selection alone opens the
// edit, and an open edit cycles the source.
void TextDisplayEditor::TextDisplaySel()
{
    if (!s_.m_bFieldSelect && !s_.m_bFieldEdit) {
        if (s_.m_nActiveDisplays > 0) RememberBitFieldState();
        // The stops are set by the last screen build. A display without a changeable field has
        // none, and the key then leaves both flags unset.
        const auto first = std::find(s_.m_lcdFieldStops.begin(), s_.m_lcdFieldStops.end(), 1);
        if (first == s_.m_lcdFieldStops.end()) return;
        s_.m_nLcdCursor = static_cast<int>(first - s_.m_lcdFieldStops.begin());
        s_.m_bTextDisplayMode = 1;
        s_.m_bFieldSelect = 1;
        RefreshGlyph();
        // The cursor now stands on the chosen field, so a marker's state can be read from the cell
        // it names.
        if (s_.m_nActiveDisplays == 0 && host_.IsSimulating()) RememberBitFieldState();
        return;
    }
    if (!s_.m_bFieldEdit) {
        if (s_.m_nActiveDisplays == 0 && host_.IsSimulating()) RememberBitFieldState();
        s_.m_bFieldEdit = 1;
        BeginFieldEdit();
        return;
    }
    CycleFieldSource();
}

} // namespace dorvik
