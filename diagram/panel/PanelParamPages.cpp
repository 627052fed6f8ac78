// The parameter pages of timers, counters, clock switches and comparators on the
// emulated panel: the page, its field stops, stepping and committing a field.
#include "diagram/model/BlockClasses.h"
#include "diagram/model/ItemType.h"
#include "diagram/model/Overloaded.h"
#include "diagram/panel/PanelMachine.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <cstdio>

namespace dorvik {

namespace {

// The decimals a preset has in each time base: two for base 0, one for base 1, none for the
// others.
int Decimals(int base) { return base == 0 ? 2 : base == 1 ? 1 : 0; }

// Callers subtract Digit0 from a glyph that passes, which relies on the ten digit glyphs having
// consecutive numbers.
bool IsDigitGlyph(int g) { return g >= DigitGlyph(0) && g <= DigitGlyph(9); }

// The weekday letters of a clock switch's page: the same in every menu language, since
// an edited weekday is read back from them.
std::string_view WeekdayName(int code)
{
    // Code 0 is Sunday. ReadCellValue turns these letters back into the same codes, so the two
    // have to change together.
    static constexpr std::array<std::string_view, 7> Names{"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
    return code >= 0 && code <= 6 ? Names[static_cast<std::size_t>(code)] : std::string_view();
}

} // namespace

// Cuts the text instead of rounding it. The added 0.001 makes up for floats stored slightly low:
// 2.3f is about 2.29999995 and would otherwise show as 2.29. The whole part is padded with zeros
// but not shortened, so 123.4 with two integer digits gives 123.40; callers with a fixed width cut
// the result themselves. Infinity and NaN show as zero.
std::string FormatFixedDigits(double v, int integerDigits, int decimals)
{
    if (!std::isfinite(v)) v = 0.0;
    char text[64];
    std::snprintf(text, sizeof text, "%f", v + 0.001);
    std::string s = text;
    const auto point = s.find('.');
    std::string whole = point == std::string::npos ? s : s.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : s.substr(point + 1);
    while (static_cast<int>(whole.size()) < integerDigits) whole.insert(whole.begin(), '0');
    fraction.resize(static_cast<std::size_t>(std::max(decimals, 0)), '0');
    return decimals > 0 ? whole + "." + fraction : whole;
}

std::string ConvertTimePreset(double preset, int storedBase, int shownBase)
{
    // Moves the decimal point and keeps the digits; it does not convert the duration. A preset
    // 12.34 stored in base 0 and shown in base 1 is 12.34 * 10, so 123.4. Between bases 2 and 3
    // the number stays as it is and only the unit beside it changes.
    const double v = preset * std::pow(10.0, Decimals(storedBase) - Decimals(shownBase));
    if (shownBase == 0) return FormatFixedDigits(v, 2, 2);
    if (shownBase == 1) return FormatFixedDigits(v, 3, 1);
    return FormatFixedDigits(v, 4, 0);
}

// Looks for the block's input pin with this number and names what drives it in two characters,
// such as A3 for the driver Ai03. A single space stands for no source, whether the pin is missing
// or not driven; callers compare with exactly that text.
std::string PanelParamPages::ValueSourceText(const CItemBase& block, int pin) const
{
    const std::string number = std::to_string(pin);
    for (const CPin& p : d_.m_linkList.Pins()) {
        if (p.IsOutput() || p.m_strLabel != block.m_strLabel || p.PinNumber != number) continue;
        if (p.DriverLabel.empty()) return " ";
        const CItemBase* driver = FindBlock(p.DriverLabel);
        const char letter = p.DriverLabel.front();
        if (letter == 'A') return std::string("A") + p.DriverLabel.back();
        if (const auto* t = BlockAs<CTimer>(driver)) {
            // A timer has two numbers, and the output pin that drives the input tells which one is
            // meant: pin 2 stands for m_nTimerNo2, any other for m_nTimerNo1. The number is
            // written as one hex digit so that it fits a single cell.
            bool second = false;
            for (const CPin& q : d_.m_linkList.Pins())
                if (q.m_nId == p.m_nDriverPin && q.PinNumber == "2") second = true;
            return std::string("T") + HexDigitChar(second ? t->m_nTimerNo2 : t->m_nTimerNo1);
        }
        if (const auto* c = BlockAs<CCounter>(driver)) return std::string("C") + HexDigitChar(c->m_nCounterNo);
        return std::string(1, letter) + p.DriverLabel.back();
    }
    return " ";
}

// Makes the constant count again after an edit: as long as a driver is named, ShowBlockParamPage
// shows the source in place of the constant. The driver's label, its pin and the connected mark
// are cleared together so that they do not contradict each other.
void PanelParamPages::UnlinkInput(const CItemBase& block, int pin)
{
    const std::string number = std::to_string(pin);
    for (CPin& p : d_.m_linkList) {
        if (p.IsOutput() || p.m_strLabel != block.m_strLabel || p.PinNumber != number) continue;
        p.DriverLabel.clear();
        p.m_nDriverPin = 0;
        p.m_bConnected = 0;
    }
}

// Draws the page as four lines of 12 cells. The cell numbers are a contract with the rest of the
// class: ParamFieldStops, ReadCellValue, MoveInParamField and CommitParamEdit find the fields by
// the same numbers, and a commit reads the digits back from the screen. fieldCell and value stand
// in for a time base that is being edited but not yet stored; callers pass -1 for both to show the
// block as it is.
void PanelParamPages::ShowBlockParamPage(int blockIndex, int fieldCell, int value)
{
    // Clearing comes before the lookup, so a block index that finds nothing leaves an empty page
    // and not the previous one.
    Blank(0, 47);
    const CItemBase* block = d_.m_blockList.At(blockIndex);
    if (!block) return;
    if (InFamily(block->m_nType, family::IoBlock)) {
        ioPages_.ShowIoBlockPage(blockIndex, fieldCell, value);
        return;
    }
    const bool live = Live();
    PutText(0, std::string_view(block->m_strLabel).substr(0, 3));
    Put(3, Glyph::Colon);
    // A preset with a value source shows the source while nothing runs.
    const auto source = [&](int pin, int first, int lastDigit) {
        const std::string text = ValueSourceText(*block, pin);
        // Returning false makes the caller write the number itself, which happens for a pin
        // without a source and for any pin while the program runs.
        if (live || text == " ") return false;
        PutText(first, text.substr(0, 2));
        Blank(first + static_cast<int>(std::min<std::size_t>(text.size(), 2)), lastDigit);
        return true;
    };
    VisitBlock(*block, Overloaded{[&](const CTimer& t) {
        Put(4, LcdGlyphFromChar('T'));
        // Cell 33 holds the unit of the first preset. While it is edited, the preset is drawn in
        // the base being tried, though the block still has the old one.
        const int shown1 = fieldCell == 33 ? value : t.m_nTimeBase1;
        Put(25, LcdGlyphFromChar('T'));
        Put(27, Glyph::Equals);
        // The pin that takes the first preset depends on the mode: 2 in modes 0, 4 and 6,
        // otherwise 3. CommitParamEdit repeats this rule when it links or unlinks, and both places
        // must agree. Mode 6 has a second preset, on pin 3.
        const int pin1 = (t.m_nMode == 0 || t.m_nMode == 4 || t.m_nMode == 6) ? 2 : 3;
        if (!source(pin1, 28, 32)) PutText(28, ConvertTimePreset(t.m_fPreset1, t.m_nTimeBase1, shown1));
        PutText(33, shown1 == 3 ? "min" : "s");
        if (t.m_nMode == 6) {
            Put(26, DigitGlyph(1));
            const int shown2 = fieldCell == 45 ? value : t.m_nTimeBase2;
            Put(37, LcdGlyphFromChar('T'));
            Put(38, DigitGlyph(2));
            Put(39, Glyph::Equals);
            if (!source(3, 40, 44)) PutText(40, ConvertTimePreset(t.m_fPreset2, t.m_nTimeBase2, shown2));
            PutText(45, shown2 == 3 ? "min" : "s");
        }
        if (live) {
            // In mode 6 the one line for the running time serves both times: it shows the second
            // while the timer's value is 0, and the first otherwise.
            const bool second = t.m_nMode == 6 && ValueOf(t) == 0;
            const int base = second ? t.m_nTimeBase2 : t.m_nTimeBase1;
            PutText(16, ConvertTimePreset(second ? RunWords(t).m_fCurrent2 : RunWords(t).m_fCurrent1, base, base));
            PutText(21, base == 3 ? "min" : "s");
        }
    }, [&](const CCounter& c) {
        Put(4, LcdGlyphFromChar('C'));
        // The clamp keeps the text at exactly six cells: 42 becomes 000042, and a larger count
        // stops at 999999 instead of running into the next cells.
        const auto six = [](int v) {
            char text[16];
            std::snprintf(text, sizeof text, "%06d", std::clamp(v, 0, 999999));
            return std::string(text);
        };
        if (c.m_nMode == 7) {
            Put(13, LcdGlyphFromChar('T'));
            Put(15, Glyph::Equals);
            if (!source(3, 16, 21)) {
                PutText(16, FormatFixedDigits(c.m_fFixedTime, 2, 2).substr(0, 5));
                Put(21, LcdGlyphFromChar('s'));
            }
            Put(25, LcdGlyphFromChar('C'));
            Put(26, Glyph::CounterUpper);
            Put(27, Glyph::Equals);
            if (!source(4, 28, 34)) PutText(28, six(c.m_nUpper));
            Put(37, LcdGlyphFromChar('C'));
            Put(38, Glyph::CounterLower);
            Put(39, Glyph::Equals);
            if (!source(5, 40, 46)) PutText(40, six(c.m_nLower));
        } else {
            Put(25, LcdGlyphFromChar('C'));
            Put(27, Glyph::Equals);
            if (!source(4, 28, 34)) PutText(28, six(c.m_nPreset));
            if (live) PutText(16, six(RunWords(c).m_nCount));
        }
    }, [&](const CRTC& r) {
        Put(4, LcdGlyphFromChar('R'));
        PutText(24, "ON");
        PutText(36, "OFF");
        // The years are stored as text. Anything that does not begin with two digits counts as 0,
        // so 07 gives 7 but a lone 7 gives 0.
        const auto twoDigitText = [](const std::string& s) {
            return s.size() >= 2 && s[0] >= '0' && s[0] <= '9' && s[1] >= '0' && s[1] <= '9' ? (s[0] - '0') * 10 + (s[1] - '0') : 0;
        };
        if (r.m_nMode == 2) {
            PutTwoDigits(28, twoDigitText(r.m_strOnYear));
            PutTwoDigits(31, r.m_nOnMonth);
            Put(33, Glyph::Point);
            PutTwoDigits(34, r.m_nOnDay);
            PutTwoDigits(40, twoDigitText(r.m_strOffYear));
            PutTwoDigits(43, r.m_nOffMonth);
            Put(45, Glyph::Point);
            PutTwoDigits(46, r.m_nOffDay);
        } else {
            PutText(28, WeekdayName(r.m_nDayFrom));
            PutTwoDigits(31, r.m_nOnHour);
            Put(33, Glyph::Colon);
            PutTwoDigits(34, r.m_nOnMinute);
            PutText(40, WeekdayName(r.m_nDayTo));
            PutTwoDigits(43, r.m_nOffHour);
            Put(45, Glyph::Colon);
            PutTwoDigits(46, r.m_nOffMinute);
        }
        if (live) {
            // While monitoring, the time is the device's own clock, since that is the one its
            // switches follow; a simulation shows the local time.
            const PanelClock c = host_.IsMonitoring() ? host_.DeviceClock() : host_.LocalTime();
            if (r.m_nMode == 2) {
                PutTwoDigits(16, c.year);
                PutTwoDigits(19, c.month);
                PutTwoDigits(22, c.day);
            } else {
                PutText(16, WeekdayName(c.weekday));
                PutTwoDigits(19, c.hour);
                PutTwoDigits(22, c.minute);
            }
            Put(21, Glyph::Colon);
        }
    }, [&](const CComparator& g) {
        Put(4, LcdGlyphFromChar('G'));
        PutText(13, "Ax");
        Put(15, Glyph::Equals);
        Put(21, LcdGlyphFromChar('V'));
        if (!source(2, 16, 20) && live) PutText(16, FormatFixedDigits(RunWords(g).m_fCurrent1, 2, 2).substr(0, 5));
        // Modes up to 2 compare two inputs, so Ay takes pin 3 and the reference is looked up on
        // pin 4. In the other modes there is no Ay line and the reference is looked up on pin 3.
        if (g.m_nMode <= 2) {
            PutText(25, "Ay");
            Put(27, Glyph::Equals);
            Put(33, LcdGlyphFromChar('V'));
            if (!source(3, 28, 32) && live) PutText(28, FormatFixedDigits(RunWords(g).m_fCurrent2, 2, 2).substr(0, 5));
        }
        Put(37, LcdGlyphFromChar('G'));
        Put(39, Glyph::Equals);
        if (!source(g.m_nMode <= 2 ? 4 : 3, 40, 44)) PutText(40, FormatFixedDigits(g.m_fReference, 2, 2).substr(0, 5));
        Put(45, LcdGlyphFromChar('V'));
    }, [](const auto&) {}});
}

// The cells where UP and DOWN put the cursor. ParamPageKey finds the current stop by its line, so
// a line may hold only one. Cell 0, the block's name, is a stop when the page was not opened from
// a block page; the assignments for CHMI, CShift, CPWM and CLink replace the list and so drop it.
std::vector<int> PanelParamPages::ParamFieldStops() const
{
    std::vector<int> stops;
    if (!s_.m_bParamFromBlockPage) stops.push_back(0);
    const CItemBase* block = d_.m_blockList.At(s_.m_nPanelBlock);
    if (!block) return stops;
    VisitBlock(*block, Overloaded{[&](const CTimer& t) {
        stops.push_back(28);
        if (t.m_nMode == 6) stops.push_back(40);
    }, [&](const CCounter& c) {
        if (c.m_nMode == 7) stops.insert(stops.end(), {16, 28, 40});
        else stops.push_back(28);
    }, [&](const CRTC& r) {
        if (r.m_nMode == 2) stops.insert(stops.end(), {28, 40});
        else stops.insert(stops.end(), {29, 41});
    }, [&](const CComparator& g) {
        stops.push_back(16);
        if (g.m_nMode <= 2) stops.push_back(28);
        stops.push_back(40);
    }, [&](const CHMI&) {
        stops = {18};
    }, [&](const CShift&) {
        stops = {18, 30};
    }, [&](const CPWM&) {
        stops = {17, 29, 41};
    }, [&](const CLink&) {
        stops = {17, 26};
    }, [](const auto&) {}});
    return stops;
}

// Gives the value that stepping starts from, read from the screen and not from the block, so that
// digits changed but not yet stored are kept. The exceptions are the timer's two units, which come
// from the block. A missing block or a cell outside the page gives 0, as does a cell without a
// digit where a digit is expected.
int PanelParamPages::ReadCellValue(int blockIndex, int cell) const
{
    const CItemBase* block = d_.m_blockList.At(blockIndex);
    if (!block || cell < 0 || cell >= 48) return 0;
    const auto glyph = [&](int c) { return c >= 0 && c < 48 ? s_.m_lcd[static_cast<std::size_t>(c)] : Glyph::Blank; };
    const auto digit = [&](int c) {
        const int g = glyph(c);
        return IsDigitGlyph(g) ? g - Glyph::Digit0 : 0;
    };
    return VisitBlock(*block, Overloaded{[&](const CTimer& t) {
        if (cell == 33) return t.m_nTimeBase1;
        if (cell == 45) return t.m_nTimeBase2;
        return DigitFromLcdGlyph(glyph(cell));
    }, [&](const CShift&) {
        if (cell == 18) return glyph(18) == LcdGlyphFromChar('Q') ? 1 : 2;
        return cell == 30 ? digit(30) : 0;
    }, [&](const CLink&) {
        // The kinds count from 1 in the order of the letters, so Q gives 3. A glyph that is none
        // of them counts as the first kind.
        if (cell == 26) {
            const std::string_view letters = "IXQYMN";
            for (std::size_t k = 0; k < letters.size(); ++k)
                if (glyph(26) == LcdGlyphFromChar(letters[k])) return static_cast<int>(k) + 1;
            return 1;
        }
        // In a two-digit number the cursor stands on the ones: with 1 in cell 27 and 2 in cell 28
        // the value is 12.
        if (cell == 28 || cell == 32) return digit(cell - 1) * 10 + digit(cell);
        return digit(cell);
    }, [&](const CRTC& r) {
        // The year is edited one digit at a time, month and day as whole two-digit numbers.
        if (r.m_nMode == 2) {
            if (cell == 28 || cell == 29 || cell == 40 || cell == 41) return digit(cell);
            return digit(cell - 1) * 10 + digit(cell);
        }
        // The first letter settles the day except for S and T, where the second tells SU from SA
        // and TU from TH. An unreadable letter counts as Sunday.
        if (cell == 29 || cell == 41) {
            const char a = static_cast<char>(glyph(cell - 1) - 247), b = static_cast<char>(glyph(cell) - 247);
            switch (a) {
            case 'F': return 5;
            case 'M': return 1;
            case 'S': return b == 'U' ? 0 : 6;
            case 'T': return b == 'U' ? 2 : 4;
            case 'W': return 3;
            default: return 0;
            }
        }
        return digit(cell - 1) * 10 + digit(cell);
    }, [&](const auto&) { return DigitFromLcdGlyph(glyph(cell)); }});
}

// Changes the field under the cursor on the screen and in m_nEditValue; the block keeps its old
// value until CommitParamEdit. The I/O pages get the first chance, and the rest runs only when
// they do not handle the step.
void PanelParamPages::StepParamField(bool up)
{
    if (ioPages_.StepIoField(up)) return;
    const int cell = Cursor();
    const CItemBase* block = d_.m_blockList.At(s_.m_nPanelBlock);
    if (!block || cell >= 48) return;
    // Wraps at both ends: with 0..9, up from 9 gives 0 and down from 0 gives 9. A value outside
    // the range starts again at the lower end, whichever way the step goes.
    const auto ring = [up](int v, int lo, int hi) {
        if (v < lo || v > hi) return lo;
        return up ? (v >= hi ? lo : v + 1) : (v <= lo ? hi : v - 1);
    };
    int& v = s_.m_nEditValue;
    // The saved glyph under the cursor changes along with the cell, so that it does not keep the
    // digit from before the step.
    const auto show = [&](int g) {
        Put(cell, g);
        s_.m_nGlyphUnderCursor = g;
    };
    // A new unit also moves the decimal point of its preset, so the whole page is drawn again and
    // not just this cell.
    if (BlockAs<CTimer>(block) && (cell == 33 || cell == 45)) {
        v = ring(v, 0, 3);
        ShowBlockParamPage(s_.m_nPanelBlock, cell, v);
        RefreshGlyph();
        return;
    }
    if (const auto* r = BlockAs<CRTC>(block)) {
        const int col = cell % 12;
        if (col == 4 || col == 5) {
            if (col == 5 && r->m_nMode != 2) {
                v = ring(v, 0, 6);
                PutText(cell - 1, WeekdayName(v));
                RefreshGlyph();
                return;
            }
            v = ring(v, 0, 9);
            show(DigitGlyph(v));
            return;
        }
        // Column 11 is the minute unless the mode is 2, where it is the day; column 8 is the hour
        // or the month.
        int lo = 0, hi = 59;
        if (col == 8) {
            lo = r->m_nMode == 2 ? 1 : 0;
            hi = r->m_nMode == 2 ? 12 : 23;
        } else if (col == 11 && r->m_nMode == 2) {
            // The limit comes from the month and year stored in the block: February gives 29 days
            // for year 24 and 28 for year 23. CommitParamEdit limits the day again by the month
            // and year on the screen.
            const int month = cell < 36 ? r->m_nOnMonth : r->m_nOffMonth;
            const std::string& yearText = cell < 36 ? r->m_strOnYear : r->m_strOffYear;
            const int year = std::atoi(yearText.c_str());
            lo = 1;
            hi = month == 2 ? (year % 4 == 0 ? 29 : 28) : (month == 4 || month == 6 || month == 9 || month == 11) ? 30 : 31;
        }
        v = ring(v, lo, hi);
        PutTwoDigits(cell - 1, v);
        RefreshGlyph();
        return;
    }
    // The letter to the left tells a reference from a plain digit. Timers and counters run from 1
    // to 15 and show as one hex digit, so 10 becomes A.
    const int before = cell > 0 ? s_.m_lcd[static_cast<std::size_t>(cell - 1)] : Glyph::Blank;
    if (before == LcdGlyphFromChar('T') || before == LcdGlyphFromChar('C')) {
        v = ring(v, 1, 15);
        show(LcdGlyphFromChar(HexDigitChar(v)));
    } else if (before == LcdGlyphFromChar('A')) {
        // Analog references stop at the model's channel count.
        v = ring(v, 1, std::max(host_.ModelItemCount('A'), 1));
        show(DigitGlyph(v));
    } else {
        v = ring(v, 0, 9);
        show(DigitGlyph(v));
    }
}

// Lists the cells that the field on the cursor's line allows, then goes to the next one that shows
// something. The cursor stops at the ends without wrapping, and a cursor that is not on a listed
// cell stays where it is.
void PanelParamPages::MoveInParamField(bool left)
{
    const int cell = Cursor();
    const CItemBase* block = d_.m_blockList.At(s_.m_nPanelBlock);
    if (!block) return;
    // The cells a field's cursor may take, by the field's line.
    std::vector<int> cells;
    const int line = cell / 12;
    VisitBlock(*block, Overloaded{[&](const CTimer& t) {
        const int base = line == 2 ? t.m_nTimeBase1 : t.m_nTimeBase2;
        const int first = line == 2 ? 28 : 40;
        for (int c = first; c <= first + (base >= 2 ? 3 : 4); ++c) cells.push_back(c);
        cells.push_back(first + 5);
    }, [&](const CCounter&) {
        if (line == 1) cells = {16, 17, 19, 20};
        else for (int c = line * 12 + 4; c <= line * 12 + 9; ++c) cells.push_back(c);
    }, [&](const CRTC& r) {
        const int b = line * 12;
        // Two-character fields are entered on their second cell, the one ReadCellValue expects.
        // Only the year of mode 2 has a stop for each digit.
        cells = r.m_nMode == 2 ? std::vector<int>{b + 4, b + 5, b + 8, b + 11} : std::vector<int>{b + 5, b + 8, b + 11};
    }, [&](const CComparator&) {
        const int b = line * 12;
        cells = {b + 4, b + 5, b + 7, b + 8};
    }, [](const auto&) {}});
    if (block->m_nType == ItemType::Pwm) {
        const int first = line == 2 ? 29 : 41;
        if (line == 2 || line == 3)
            for (int c = first; c < first + 5; ++c) cells.push_back(c);
    } else if (block->m_nType == ItemType::Link) {
        auto* link = BlockAs<CLink>(d_.m_blockList.At(s_.m_nPanelBlock));
        // m_nEditValue holds 1..6 for the kind and the block stores 0..5, hence the subtraction
        // below.
        const bool editingKind = s_.m_nPanelPwState == PwFieldEdit && cell == 26;
        if (!left && editingKind && link) {
            // The kind is stored at once when the cursor leaves it.
            link->m_nItemKind = std::clamp(s_.m_nEditValue, 1, 6) - 1;
        }
        const std::vector<std::pair<int, int>> moves = {{17, 23}, {26, 28}, {28, 32}};
        for (const auto& [from, to] : moves) {
            // Cell 32 can be reached only in mode 1; in other modes a move right from cell 28
            // finds no pair and the cursor stays.
            if (to == 32 && link && link->m_nMode != 1) continue;
            if (!left && cell == from) { s_.m_nLcdCursor = to; return; }
            if (left && cell == to) { s_.m_nLcdCursor = from; return; }
        }
        return;
    }
    // A reference field (a letter before the cursor) keeps its cursor.
    const int before = cell > 0 ? s_.m_lcd[static_cast<std::size_t>(cell - 1)] : Glyph::Blank;
    // The number of a reference takes a single cell, so there is nowhere to move.
    if (IsRefLetterGlyph(before)) return;
    auto it = std::find(cells.begin(), cells.end(), cell);
    if (it == cells.end()) return;
    while (true) {
        if (left) {
            if (it == cells.begin()) return;
            --it;
        } else {
            if (it + 1 == cells.end()) return;
            ++it;
        }
        // Blanks and the decimal point are passed over. If nothing else follows before the end of
        // the list, the loop returns with the cursor unmoved.
        const int g = s_.m_lcd[static_cast<std::size_t>(*it)];
        if (g != Glyph::Blank && g != Glyph::Point) break;
    }
    s_.m_nLcdCursor = *it;
}

// Reads the finished field back from the screen into the block. A letter before the cursor links
// the preset pin to another block; otherwise the digits become the constant and the pin is
// unlinked. Both ways end by returning to browsing, marking the diagram as modified and drawing
// the page anew from the stored values. Only the field on the cursor's line is stored.
void PanelParamPages::CommitParamEdit()
{
    if (ioPages_.CommitIoField()) return;
    CItemBase* block = d_.m_blockList.At(s_.m_nPanelBlock);
    const int cell = Cursor();
    if (!block || cell >= 48) return;
    const auto digit = [&](int c) {
        const int g = s_.m_lcd[static_cast<std::size_t>(c)];
        return IsDigitGlyph(g) ? g - Glyph::Digit0 : 0;
    };
    const auto number = [&](int first, int count) {
        long long n = 0;
        for (int i = 0; i < count; ++i) n = n * 10 + digit(first + i);
        return n;
    };
    // Mirrors the layouts that ConvertTimePreset writes. In base 0 the text 12.34 is read as 12 +
    // 34 / 100, stepping over the point in the third cell; in base 1 the text 123.4 is 123 + 4 /
    // 10; the others are four plain digits.
    const auto readTime = [&](int first, int base) {
        if (base == 0) return static_cast<float>(number(first, 2) + number(first + 3, 2) / 100.0);
        if (base == 1) return static_cast<float>(number(first, 3) + digit(first + 4) / 10.0);
        return static_cast<float>(number(first, 4));
    };
    const int before = cell > 0 ? s_.m_lcd[static_cast<std::size_t>(cell - 1)] : Glyph::Blank;
    const int line = cell / 12;
    // Only timers, counters and comparators take references; the 'T' of a clock switch's
    // weekday (TU, TH) is a letter of the day.
    const bool referenceBlock = block->m_nType == ItemType::Timer || block->m_nType == ItemType::Counter ||
                                block->m_nType == ItemType::Comparator;
    if (referenceBlock && IsRefLetterGlyph(before)) {
        // A reference: the preset pin is linked to the timer, counter or analog input
        // that the letter and the number under the cursor name.
        const int type = RefLetterBlockType(before);
        const int n = DigitFromLcdGlyph(s_.m_lcd[static_cast<std::size_t>(cell)]);
        const bool analogOutOfRange = type == ItemType::AnalogInput && (n < 1 || n > std::max(host_.ModelItemCount('A'), 1));
        // A reference to something that does not exist is marked with an x. The return leaves the
        // edit open and the block unchanged, so the number can be corrected or the edit left with
        // ESC.
        if (analogOutOfRange || !presets_.ReferenceExists(type, n)) {
            Put(line * 12 + 6, LcdGlyphFromChar('x'));
            return;
        }
        Put(line * 12 + 6, Glyph::Blank);
        int pin = 0;
        VisitBlock(*block, Overloaded{[&](const CTimer& t) {
            if (line == 2) pin = (t.m_nMode == 0 || t.m_nMode == 4 || t.m_nMode == 6) ? 2 : 3;
            else if (line == 3) pin = 3;
        }, [&](const CCounter& c) {
            // In mode 7 the three fields are told apart by the cell of their number: 17, 29 and
            // 41. Any other cell leaves pin at 0, and then nothing is linked.
            if (c.m_nMode == 7) pin = cell == 17 ? 3 : cell == 29 ? 4 : cell == 41 ? 5 : 0;
            else pin = 4;
        }, [&](const CComparator&) {
            pin = line + 1;
        }, [](const auto&) {}});
        if (pin != 0) presets_.LinkPresetToReference(*block, pin, type, n);
        s_.m_nPanelPwState = PwBrowsing;
        s_.m_bPanelEdited = 1;
        host_.MarkModified();
        host_.RefreshWorkingParameters();
        ShowBlockParamPage(s_.m_nPanelBlock, -1, -1);
        RefreshGlyph();
        return;
    }
    VisitBlock(*block, Overloaded{[&](CTimer& t) {
        if (line == 2) {
            // The base has to be stored before the digits are read, because the screen already
            // shows them in the new layout. A preset of 12.3 in base 1 changed to base 2 stands as
            // 0123 and is read as 123.
            if (cell == 33) t.m_nTimeBase1 = std::clamp(s_.m_nEditValue, 0, 3);
            t.m_fPreset1 = readTime(28, t.m_nTimeBase1);
            UnlinkInput(t, (t.m_nMode == 0 || t.m_nMode == 4 || t.m_nMode == 6) ? 2 : 3);
        } else if (line == 3) {
            if (cell == 45) t.m_nTimeBase2 = std::clamp(s_.m_nEditValue, 0, 3);
            t.m_fPreset2 = readTime(40, t.m_nTimeBase2);
            UnlinkInput(t, 3);
        }
    }, [&](CCounter& c) {
        if (c.m_nMode == 7) {
            if (line == 1) {
                c.m_fFixedTime = static_cast<float>(number(16, 2) + number(19, 2) / 100.0);
                UnlinkInput(c, 3);
            } else if (line == 2) {
                c.m_nUpper = static_cast<int>(number(28, 6));
                UnlinkInput(c, 4);
            } else if (line == 3) {
                c.m_nLower = static_cast<int>(number(40, 6));
                UnlinkInput(c, 5);
            }
        } else if (line == 2) {
            c.m_nPreset = static_cast<int>(number(28, 6));
            UnlinkInput(c, 4);
        }
    }, [&](CComparator& g) {
        if (line == 3) {
            g.m_fReference = static_cast<float>(number(40, 2) + number(43, 2) / 100.0);
            UnlinkInput(g, 4);
        }
    }, [&](CRTC& r) {
        const int b = line * 12;
        if (line == 2 || line == 3) {
            const bool on = line == 2;
            if (r.m_nMode == 2) {
                const std::string year{static_cast<char>('0' + digit(b + 4)), static_cast<char>('0' + digit(b + 5))};
                // The digits may form an impossible date, so the month is brought into 1..12 first
                // and the day then into that month: the 31st in month 02 of year 23 becomes the
                // 28th.
                const int month = std::clamp(static_cast<int>(number(b + 7, 2)), 1, 12);
                int day = std::max(static_cast<int>(number(b + 10, 2)), 1);
                const int y = std::atoi(year.c_str());
                day = std::min(day, month == 2 ? (y % 4 == 0 ? 29 : 28) : (month == 4 || month == 6 || month == 9 || month == 11) ? 30 : 31);
                (on ? r.m_strOnYear : r.m_strOffYear) = year;
                (on ? r.m_nOnMonth : r.m_nOffMonth) = month;
                (on ? r.m_nOnDay : r.m_nOffDay) = day;
            } else {
                // Cell b + 5 is the second letter of the weekday, where ReadCellValue decodes the
                // pair.
                const int weekday = ReadCellValue(s_.m_nPanelBlock, b + 5);
                (on ? r.m_nDayFrom : r.m_nDayTo) = weekday;
                (on ? r.m_nOnHour : r.m_nOffHour) = std::clamp(static_cast<int>(number(b + 7, 2)), 0, 23);
                (on ? r.m_nOnMinute : r.m_nOffMinute) = std::clamp(static_cast<int>(number(b + 10, 2)), 0, 59);
            }
        }
    }, [](auto&) {}});
    s_.m_nPanelPwState = PwBrowsing;
    s_.m_bPanelEdited = 1;
    host_.MarkModified();
    host_.RefreshWorkingParameters();
    ShowBlockParamPage(s_.m_nPanelBlock, -1, -1);
    RefreshGlyph();
}

// Leads the field through its kinds: a constant becomes A1, then T1, then C1, then a constant
// again. This changes only the screen; the pin is linked or unlinked when the field is committed.
void PanelParamPages::CycleRefLetter()
{
    const CItemBase* block = d_.m_blockList.At(s_.m_nPanelBlock);
    const int cursor = Cursor();
    if (!block || cursor >= LcdShownCells) return;
    const int line = cursor / 12;
    const int base = line * 12;
    const int letter = s_.m_lcd[static_cast<std::size_t>(base + 4)];
    const auto reference = [&](char to) {
        Put(base + 4, LcdGlyphFromChar(to));
        Put(base + 5, DigitGlyph(1));
        // Removes what is left of the constant. Column 9 holds a unit in most fields but the sixth
        // digit in a counter's, so it is cleared only when it shows none of the unit letters.
        Blank(base + 6, base + 8);
        const int unit = s_.m_lcd[static_cast<std::size_t>(base + 9)];
        if (unit != LcdGlyphFromChar('V') && unit != LcdGlyphFromChar('s') && unit != LcdGlyphFromChar('m'))
            Put(base + 9, Glyph::Blank);
        // The edit value and the cursor move together to the new number, so the next UP or DOWN
        // steps on from 1.
        s_.m_nEditValue = 1;
        s_.m_nLcdCursor = base + 5;
    };
    if (letter == LcdGlyphFromChar('A')) {
        reference('T');
    } else if (letter == LcdGlyphFromChar('T')) {
        reference('C');
    } else if (letter != LcdGlyphFromChar('C')) {
        // A constant (or any other letter) becomes the first analog input.
        reference('A');
    } else {
        std::string constant;
        VisitBlock(*block, Overloaded{[&](const CTimer& t) {
            const int timeBase = line == 2 ? t.m_nTimeBase1 : t.m_nTimeBase2;
            constant = timeBase == 0 ? "00.00" : timeBase == 1 ? "000.0" : "0000";
        }, [&](const CCounter&) {
            constant = line == 1 ? "00.00" : "000000";
        }, [&](const auto&) {
            if (line == 3) constant = "00.00";
        }});
        if (constant.empty()) {
            reference('A');
        } else {
            PutText(base + 4, constant);
            s_.m_nEditValue = 0;
            s_.m_nLcdCursor = base + 4;
        }
    }
    RefreshGlyph();
}

// Handles the page in two states. While browsing, the keys move between blocks and fields; in
// PwFieldEdit they change the field, OK stores it and ESC drops it. SEL leads from the first state
// to the second.
void PanelParamPages::ParamPageKey(PanelKey key)
{
    const bool editing = s_.m_nPanelPwState == PwFieldEdit;
    const int cell = Cursor();
    const auto showBlockAt = [&](int step) {
        if (s_.m_paramList.empty()) return;
        const auto n = s_.m_paramList.size();
        // Adding the list's size keeps the sum from going negative before the remainder: with 5
        // blocks, a step of -1 from position 0 gives (0 + 5 + 4) % 5, so 4.
        s_.m_nParamListPos = (s_.m_nParamListPos + n + static_cast<std::size_t>(step + static_cast<int>(n))) % n;
        s_.m_nPanelBlock = static_cast<int>(s_.m_paramList[s_.m_nParamListPos]);
        ShowBlockParamPage(s_.m_nPanelBlock, -1, -1);
        RestoreCursorCell();
    };
    switch (key) {
    case PanelKey::Sel:
        // Nothing can be edited on the block's name or while the program runs. The start value is
        // read from the cell before the state changes.
        if (!editing && cell != 0 && !Live() && s_.m_nPanelBlock >= 0) {
            RestoreCursorCell();
            s_.m_nEditValue = ReadCellValue(s_.m_nPanelBlock, cell);
            s_.m_nPanelPwState = PwFieldEdit;
        } else if (editing) {
            const CItemBase* block = d_.m_blockList.At(s_.m_nPanelBlock);
            // Columns from 9 on are the timer's unit, which has no reference letter to change.
            const bool timerField = BlockAs<CTimer>(block) != nullptr && cell % 12 < 9;
            if (timerField || BlockAs<CCounter>(block) || BlockAs<CComparator>(block))
                CycleRefLetter();
        }
        break;
    case PanelKey::Up:
    case PanelKey::Down: {
        const bool up = key == PanelKey::Up;
        // With the keys locked, UP and DOWN only turn through the blocks, and only from the
        // block's name.
        if (s_.m_bPanelKeyLock) {
            if (cell == 0) {
                showBlockAt(up ? 1 : -1);
                RefreshGlyph();
            }
            break;
        }
        if (Live()) break;
        if (editing) {
            StepParamField(up);
            break;
        }
        const std::vector<int> stops = ParamFieldStops();
        if (stops.empty()) break;
        RestoreCursorCell();
        // The stop of the cursor's line, then the one before (UP) or after (DOWN).
        std::size_t i = 0;
        // The cursor may stand anywhere in its field, so the line decides. With stops 0, 28 and 40
        // and the cursor on 31, the current stop is 28: DOWN goes to 40, UP to 0.
        for (std::size_t k = 0; k < stops.size(); ++k)
            if (stops[k] / 12 == cell / 12 && (cell == 0) == (stops[k] == 0)) i = k;
        i = up ? (i + stops.size() - 1) % stops.size() : (i + 1) % stops.size();
        s_.m_nLcdCursor = stops[i];
        RefreshGlyph();
        break;
    }
    case PanelKey::Left:
    case PanelKey::Right:
        if (!editing && cell == 0) {
            if (!s_.m_bParamFromBlockPage) showBlockAt(key == PanelKey::Left ? -1 : 1);
            break;
        }
        MoveInParamField(key == PanelKey::Left);
        // Loads the value of the cell just reached; otherwise the next step would carry the
        // previous digit over to it.
        if (editing) s_.m_nEditValue = ReadCellValue(s_.m_nPanelBlock, Cursor());
        break;
    case PanelKey::Ok:
        if (editing) CommitParamEdit();
        break;
    case PanelKey::Esc:
        if (editing) {
            s_.m_nPanelPwState = PwBrowsing;
            // Drawing the page from the block wipes the digits that were changed on the screen but
            // not stored.
            ShowBlockParamPage(s_.m_nPanelBlock, -1, -1);
            RefreshGlyph();
        } else if (s_.m_bParamFromBlockPage) {
            // Back to the block page the parameters were opened from.
            s_.m_lcd[LcdSubmenu] = 1;
            s_.m_bParamFromBlockPage = 0;
            const CItemBase* b = browser_.PanelBrowserBlock();
            // The browser may have no block to return to; then no page is drawn and the cursor
            // goes to cell 9.
            if (b) browser_.ShowBlockEditPage(*b);
            s_.m_nLcdCursor = b && InFamily(b->m_nType, family::IoPage) ? 28 : 9;
            RefreshGlyph();
            host_.SetTimer(PanelTimer::OnlinePoll, 400);
        } else {
            menu_.BackToMainMenu(1);
            Put(12, Glyph::MenuCursor);
            host_.SetTimer(PanelTimer::OnlinePoll, 400);
        }
        break;
    case PanelKey::Del: break;
    }
}

} // namespace dorvik
