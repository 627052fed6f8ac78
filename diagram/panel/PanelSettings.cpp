// The system-setting and analog gain and offset screens of the emulated panel, with
// the reads on entry and the writes of each confirmed change to a connected relay.
#include "diagram/panel/PanelMachine.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>

namespace dorvik {

namespace {

// The reply byte at `index` as a digit within lo..hi; nothing for a short reply or a
// byte outside the range, so that a damaged reply changes no setting.
std::optional<int> ReplyDigit(const std::optional<std::string>& reply, std::size_t index, int lo, int hi)
{
    // The size check covers the index itself: byte 9 needs a reply of at least 10 bytes.
    if (!reply || reply->size() <= index) return std::nullopt;
    const int d = (*reply)[index] - '0';
    if (d < lo || d > hi) return std::nullopt;
    return d;
}

// Reads decimal digits from left to right, so '0' and '7' give 7. One missing or bad digit drops
// the whole number, so that a half-read value never reaches a setting.
std::optional<int> ReplyNumber(const std::optional<std::string>& reply, std::size_t first, std::size_t digits)
{
    int n = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const auto d = ReplyDigit(reply, first + i, 0, 9);
        if (!d) return std::nullopt;
        n = n * 10 + *d;
    }
    return n;
}

// The clamp guarantees exactly one digit character, which keeps the fields of a frame in their
// places whatever the setting holds.
char Digit(int d) { return static_cast<char>('0' + std::clamp(d, 0, 9)); }

} // namespace

// ---- system settings ----

void PanelSettingsScreens::OpenSystemSettings()
{
    // A reference into the diagram, so each value read below takes effect there at once.
    DeviceSettings& set = d_.m_settings;
    if (host_.IsConnected()) {
        const auto ir = host_.Exchange("IR", "");
        // Each field is checked for itself: one that cannot be read keeps the diagram's value
        // while the others are still taken over.
        if (const auto station = ReplyNumber(ir, 7, 2)) d_.m_nIdNumber = *station;
        const auto sr = host_.Exchange("SR", "");
        // Bytes 9 to 12 of this reply hold option 2, the mode, option 1 and the retain flag.
        // ApplySystemSettingToDevice sends them back in the same order, so both places must change
        // together.
        if (const auto v = ReplyDigit(sr, 9, 0, 1)) set.m_bSysOption2 = *v;
        if (const auto v = ReplyDigit(sr, 10, 1, 3)) set.m_nSysMode = *v;
        if (const auto v = ReplyDigit(sr, 11, 0, 1)) set.m_bSysOption1 = *v;
        if (const auto v = ReplyDigit(sr, 12, 0, 1)) set.m_bRetainCounters = *v;
        const auto xr = host_.Exchange("XR", "");
        if (const auto v = ReplyDigit(xr, 7, 0, 3)) set.m_nExpUnits = *v;
        if (const auto v = ReplyDigit(xr, 8, 0, 1)) set.m_bExpOption = *v;
    }
    // Cell 11 holds a value on both pages, the units digit of the station or the expansion units.
    // The glyph can be fetched only after the screen is drawn.
    s_.m_nLcdCursor = 11;
    ShowSystemSettingScreen();
    RefreshGlyph();
}

void PanelSettingsScreens::ShowSystemSettingScreen()
{
    Blank(0, 119);
    const DeviceSettings& set = d_.m_settings;
    const bool editing = s_.m_nPanelPwState == PwEditing;
    const auto& e = s_.m_editCells;
    const auto sw = [](int on) { return on ? Glyph::Notice : Glyph::Placeholder; };
    const bool captions = Language() >= 1 && Language() <= 7;
    // Whatever is not page 2 is drawn as the first page; the other methods here test the page the
    // same way.
    if (s_.m_nSettingsPage != 2) {
        if (captions) {
            PutText(0, "STATION");
            PutText(12, "RUN MODE");
            PutText(24, "OPTION 1");
            PutText(38, "OPTION 2");
        }
        const int station = editing ? e[10] * 10 + e[11] : std::clamp(d_.m_nIdNumber, 0, 99);
        PutTwoDigits(10, station);
        const int mode = editing ? e[23] : set.m_nSysMode;
        // Modes 1, 2 and 3 show as N, M and S. Another value, which a diagram may hold, leaves the
        // cell blank.
        Put(23, mode == 1 ? LcdGlyphFromChar('N') : mode == 2 ? LcdGlyphFromChar('M') : mode == 3 ? LcdGlyphFromChar('S') : Glyph::Blank);
        Put(35, sw(editing ? e[35] : set.m_bSysOption1));
        // Option 2 is shown the other way round from option 1: a stored 0 gives the notice glyph
        // and a stored 1 the placeholder. The stored value itself is not inverted.
        Put(47, sw(!(editing ? e[47] : set.m_bSysOption2)));
    } else {
        if (captions) {
            PutText(0, "EXPANSION");
            PutText(12, "EXP.OPTION");
            PutText(24, "RETAIN CNT");
        }
        Put(11, DigitGlyph(std::clamp(editing ? e[11] : set.m_nExpUnits, 0, 3)));
        // Inverted on the display like option 2, while the edit cell and the frame carry the plain
        // value.
        Put(23, sw(!(editing ? e[23] : set.m_bExpOption)));
        Put(35, sw(editing ? e[35] : set.m_bRetainCounters));
    }
}

// Fills the edit cells of the current page only. It has to run before the state turns to
// PwEditing, since from then on the screen is drawn from these cells. Station 7 becomes 0 and 7.
void PanelSettingsScreens::LoadSettingsEdit()
{
    const DeviceSettings& set = d_.m_settings;
    auto& e = s_.m_editCells;
    if (s_.m_nSettingsPage != 2) {
        const int station = std::clamp(d_.m_nIdNumber, 0, 99);
        e[10] = station / 10;
        e[11] = station % 10;
        e[23] = set.m_nSysMode;
        e[35] = set.m_bSysOption1;
        e[47] = set.m_bSysOption2;
    } else {
        e[11] = set.m_nExpUnits;
        e[23] = set.m_bExpOption;
        e[35] = set.m_bRetainCounters;
    }
}

void PanelSettingsScreens::SettingsKey(PanelKey key)
{
    const bool editing = s_.m_nPanelPwState == PwEditing;
    const int cell = Cursor();
    const bool page2 = s_.m_nSettingsPage == 2;
    auto& e = s_.m_editCells;
    switch (key) {
    case PanelKey::Sel:
        // A second Sel during an edit does nothing, as loading again would throw away the steps
        // made so far.
        if (!editing) {
            LoadSettingsEdit();
            s_.m_nPanelPwState = PwEditing;
            ShowSystemSettingScreen();
            RefreshGlyph();
        }
        break;
    case PanelKey::Up:
    case PanelKey::Down: {
        const bool up = key == PanelKey::Up;
        if (editing) {
            auto& v = e[static_cast<std::size_t>(cell)];
            // A value outside the range goes to its lower end, whichever key was pressed. Inside
            // it the value goes round: mode 3 goes up to 1, and mode 1 goes down to 3.
            const auto ring = [up](int x, int lo, int hi) {
                if (x < lo || x > hi) return lo;
                return up ? (x >= hi ? lo : x + 1) : (x <= lo ? hi : x - 1);
            };
            // The same cell means different things on the two pages, so the page is part of each
            // test. Cell 23 is the mode on page 1 and a switch on page 2; cell 11 is a digit on
            // page 1 and the unit count on page 2, where it moves only for models with X inputs.
            if (!page2 && (cell == 10 || cell == 11)) v = ring(v, 0, 9);
            else if (!page2 && cell == 23) v = ring(v, 1, 3);
            else if (cell == 35 || cell == 47 || (page2 && cell == 23)) v = !v;
            else if (page2 && cell == 11 && host_.ModelItemCount('X') > 0) v = ring(v, 0, 3);
            ShowSystemSettingScreen();
            // The cell under the cursor has just changed, and the old glyph would otherwise come
            // back with the next RestoreCursorCell.
            RefreshGlyph();
            break;
        }
        RestoreCursorCell();
        const int line = cell / 12;
        const int lastLine = page2 ? 2 : 3;
        if (up) {
            if (line > 0) s_.m_nLcdCursor = (line - 1) * 12 + 11;
            else if (page2) {
                // Up from the top of page 2 goes to the top of page 1, while up from the top of
                // page 1 goes to its own last line.
                s_.m_nSettingsPage = 1;
                s_.m_nLcdCursor = 11;
            } else {
                s_.m_nLcdCursor = 3 * 12 + 11;
            }
        } else {
            if (line < lastLine) s_.m_nLcdCursor = (line + 1) * 12 + 11;
            else if (!page2) {
                // Down runs from page 1 into page 2 and then goes round within page 2.
                s_.m_nSettingsPage = 2;
                s_.m_nLcdCursor = 11;
            } else {
                s_.m_nLcdCursor = 11;
            }
        }
        ShowSystemSettingScreen();
        RefreshGlyph();
        break;
    }
    case PanelKey::Left:
        if (cell == 11) s_.m_nLcdCursor = 10;
        break;
    case PanelKey::Right:
        if (cell == 10) s_.m_nLcdCursor = 11;
        break;
    case PanelKey::Ok: ApplySystemSettingToDevice(); break;
    case PanelKey::Esc:
        if (editing) {
            // The settings were not touched during the edit, so leaving the edit state and drawing
            // again is enough to undo it.
            s_.m_nPanelPwState = PwBrowsing;
            ShowSystemSettingScreen();
            RefreshGlyph();
        } else {
            menu_.BackToMainMenu(6);
            // The next opening starts on the first page, because OpenSystemSettings does not set
            // the page itself.
            s_.m_nSettingsPage = 1;
        }
        break;
    case PanelKey::Del: break;
    }
}

void PanelSettingsScreens::ApplySystemSettingToDevice()
{
    // Ok without an open edit must do nothing, since the edit cells may still hold values of
    // another screen.
    if (s_.m_nPanelPwState != PwEditing) return;
    host_.MarkModified();
    DeviceSettings& set = d_.m_settings;
    const auto& e = s_.m_editCells;
    const bool page2 = s_.m_nSettingsPage == 2;
    if (!page2) {
        // Each digit is clamped for itself, which keeps the station within 0..99.
        d_.m_nIdNumber = std::clamp(e[10], 0, 9) * 10 + std::clamp(e[11], 0, 9);
        set.m_nSysMode = std::clamp(e[23], 1, 3);
        set.m_bSysOption1 = e[35] ? 1 : 0;
        set.m_bSysOption2 = e[47] ? 1 : 0;
    } else {
        set.m_nExpUnits = std::clamp(e[11], 0, 3);
        set.m_bExpOption = e[23] ? 1 : 0;
        set.m_bRetainCounters = e[35] ? 1 : 0;
    }
    // The state changes before the redraw, so that the screen shows the stored, clamped values and
    // not the edit cells.
    s_.m_nPanelPwState = PwBrowsing;
    const int keep = s_.m_nGlyphUnderCursor;
    ShowSystemSettingScreen();
    s_.m_nGlyphUnderCursor = keep;
    // Without a connection the change stays in the diagram alone.
    if (!host_.IsConnected()) return;
    host_.Exchange("IR", "");
    const auto sr = host_.Exchange("SR", "");
    const auto xr = host_.Exchange("XR", "");
    // The other digits of a settings frame are the relay's own, just read: without a
    // good read nothing is written, so that no setting is overwritten with guesses.
    const auto srBytes = [&](std::size_t first, std::size_t last) -> std::optional<std::string> {
        // Tests the last byte wanted, so that substr cannot return a shorter piece than the
        // callers index.
        if (!sr || sr->size() <= last) return std::nullopt;
        return sr->substr(first, last - first + 1);
    };
    // During an edit Up and Down change the value instead of the line, so the cursor still tells
    // which setting was edited, and only that one is changed in the frame.
    const int cell = Cursor();
    if (!page2 && (cell == 10 || cell == 11)) {
        char data[3];
        std::snprintf(data, sizeof data, "%02d", std::clamp(d_.m_nIdNumber, 0, 99));
        // The link moves to the new station number only after the write is answered; after a
        // failed write it stays with the number it had. Station 7 is sent as "07".
        if (host_.Exchange("IW", data)) host_.SetLinkStation(d_.m_nIdNumber);
    } else if (!page2 && (cell == 23 || cell == 35 || cell == 47)) {
        // The frame is byte 7 of the reply, a fixed '1' in place of byte 8, and bytes 9 to 12. In
        // rest, index 0 is therefore byte 9, which makes the mode, byte 10, rest[1].
        auto bytes = srBytes(7, 12);
        if (!bytes) return;
        std::string data;
        data += (*bytes)[0];
        data += '1';
        std::string rest = bytes->substr(2, 4);   // bytes 9..12
        if (cell == 47) rest[0] = Digit(set.m_bSysOption2);
        if (cell == 23) rest[1] = Digit(set.m_nSysMode);
        if (cell == 35) rest[2] = Digit(set.m_bSysOption1);
        host_.Exchange("SW", data + rest);
    } else if (page2 && (cell == 11 || cell == 23)) {
        // The frame has two digits. The one not being edited is copied from the reply just read,
        // so both bytes must be there.
        if (!xr || xr->size() <= 8) return;
        std::string data;
        data += cell == 11 ? Digit(set.m_nExpUnits) : (*xr)[7];
        data += cell == 23 ? Digit(set.m_bExpOption) : (*xr)[8];
        host_.Exchange("XW", data);
    } else if (page2 && cell == 35) {
        // The same six-character frame as above, but byte 12 is the retain flag itself and is
        // replaced, so a reply that ends with byte 11 is enough.
        auto bytes = srBytes(7, 11);
        if (!bytes) return;
        std::string data;
        data += (*bytes)[0];
        data += '1';
        data += bytes->substr(2, 3);   // bytes 9..11
        data += Digit(set.m_bRetainCounters);
        host_.Exchange("SW", data);
    }
}

// ---- analog gain and offset ----

void PanelSettingsScreens::OpenAnalogSettings()
{
    DeviceSettings& set = d_.m_settings;
    if (host_.IsConnected()) {
        // All four channels are asked for, whatever the model has; a channel without a usable
        // reply is passed over.
        for (int ch = 1; ch <= 4; ++ch) {
            const auto ar = host_.Exchange("AR", std::string(1, Digit(ch)));
            // Gain is in bytes 7..9, the sign in byte 10 and the offset in bytes 11..12. With
            // "100-05" there, the gain is 100, the sign 0 and the offset -5.
            const auto gain = ReplyNumber(ar, 7, 3);
            const auto offset = ReplyNumber(ar, 11, 2);
            // A channel is taken over whole or not at all, so that gain and offset always come
            // from the same reply.
            if (!gain || !offset || ar->size() <= 10 || *offset > 50) continue;
            const auto k = static_cast<std::size_t>(ch - 1);
            set.m_nAnaGain[k] = *gain;
            const bool plus = (*ar)[10] == '+';
            set.m_nAnaOffsetSign[k] = plus ? 1 : 0;
            set.m_nAnaOffset[k] = plus ? *offset : -*offset;
        }
    }
    // A model with at most two analog inputs has no second pair, and one left from another model
    // must not be shown.
    if (host_.ModelItemCount('A') <= 2) s_.m_nAnalogPair = 0;
    s_.m_nLcdCursor = 9;
    ShowAnalogGainOffsetScreen();
    RefreshGlyph();
}

void PanelSettingsScreens::ShowAnalogGainOffsetScreen()
{
    Blank(0, LcdCells - 1);
    const DeviceSettings& set = d_.m_settings;
    const bool editing = s_.m_nPanelPwState == PwEditing;
    const auto& e = s_.m_editCells;
    // Pair 1 is channels 3 and 4, anything else channels 1 and 2. Loading and applying the edit
    // use the same rule and must agree with it.
    const int first = s_.m_nAnalogPair == 1 ? 3 : 1;
    const bool captions = Language() >= 1 && Language() <= 7;
    for (int i = 0; i < 2; ++i) {
        // A channel takes two lines of 12 cells, gain above offset, so the second channel starts
        // at cell 24.
        const int base = 24 * i;
        const auto k = static_cast<std::size_t>(first - 1 + i);
        if (captions) {
            Put(base, LcdGlyphFromChar('A'));
            // Chinese: gain 增益, offset 偏置, in pairs of the built-in glyphs.
            const bool chinese = Language() == 7;
            // The widths stop the captions short of the values: 7 cells end at column 8 before the
            // gain, and 8 cells from base + 13 end before the sign at base + 21.
            PutWordIn(chinese, base + 2, chinese ? "增益" : "GAIN", 7);
            PutWordIn(chinese, base + 13, chinese ? "偏置" : "OFFSET", 8);
        }
        Put(base + 1, DigitGlyph(first + i));
        const int gain = std::clamp(set.m_nAnaGain[k], 0, 999);
        const int offset = std::clamp(std::abs(set.m_nAnaOffset[k]), 0, 50);
        for (int d = 0; d < 3; ++d) {
            // Gain 125 is split into 125 / 100 = 1, 125 / 10 % 10 = 2 and 125 % 10 = 5.
            const int digit = editing ? e[static_cast<std::size_t>(base + 9 + d)] : (d == 0 ? gain / 100 : d == 1 ? gain / 10 % 10 : gain % 10);
            Put(base + 9 + d, DigitGlyph(std::clamp(digit, 0, 9)));
        }
        // The sign comes from its own flag and not from the offset, since an offset of 0 could not
        // show a minus.
        const int sign = editing ? e[static_cast<std::size_t>(base + 21)] : set.m_nAnaOffsetSign[k];
        Put(base + 21, sign ? LcdGlyphFromCharCode('+') : Glyph::Minus);
        Put(base + 22, DigitGlyph(std::clamp(editing ? e[static_cast<std::size_t>(base + 22)] : offset / 10, 0, 9)));
        Put(base + 23, DigitGlyph(std::clamp(editing ? e[static_cast<std::size_t>(base + 23)] : offset % 10, 0, 9)));
    }
}

void PanelSettingsScreens::OnAnalogChannelsChanged()
{
    // Called from outside the key handling, so it must not draw over whatever other screen the
    // panel is showing.
    if (s_.Level() != LevelMenu || s_.Screen() != 9) return;
    ShowAnalogGainOffsetScreen();
    RefreshGlyph();
}

// Splits both channels of the pair into edit cells, because applying the edit reads both back. An
// offset of -25 gives the sign 0 and the digits 2 and 5.
void PanelSettingsScreens::LoadAnalogEdit()
{
    const DeviceSettings& set = d_.m_settings;
    auto& e = s_.m_editCells;
    const int first = s_.m_nAnalogPair == 1 ? 3 : 1;
    for (int i = 0; i < 2; ++i) {
        const auto base = static_cast<std::size_t>(24 * i);
        const auto k = static_cast<std::size_t>(first - 1 + i);
        const int gain = std::clamp(set.m_nAnaGain[k], 0, 999);
        const int offset = std::clamp(std::abs(set.m_nAnaOffset[k]), 0, 50);
        e[base + 9] = gain / 100;
        e[base + 10] = gain / 10 % 10;
        e[base + 11] = gain % 10;
        e[base + 21] = set.m_nAnaOffsetSign[k] ? 1 : 0;
        e[base + 22] = offset / 10;
        e[base + 23] = offset % 10;
    }
}

void PanelSettingsScreens::AnalogKey(PanelKey key)
{
    const bool editing = s_.m_nPanelPwState == PwEditing;
    const int cell = Cursor();
    auto& e = s_.m_editCells;
    const int col = cell % 12;
    switch (key) {
    case PanelKey::Sel:
        LoadAnalogEdit();
        s_.m_nPanelPwState = PwEditing;
        ShowAnalogGainOffsetScreen();
        RefreshGlyph();
        break;
    case PanelKey::Up:
    case PanelKey::Down: {
        const bool up = key == PanelKey::Up;
        if (editing) {
            // The edit cells in use belong to the four lines of this screen, cells 0..47.
            if (cell >= 48) break;
            auto& v = e[static_cast<std::size_t>(cell)];
            const auto ring = [up](int x, int hi) {
                if (x < 0 || x > hi) return 0;
                return up ? (x >= hi ? 0 : x + 1) : (x <= 0 ? hi : x - 1);
            };
            if ((cell >= 9 && cell <= 11) || (cell >= 33 && cell <= 35)) v = ring(v, 9);
            else if (cell == 21 || cell == 45) v = !v;
            else if (cell == 22 || cell == 46) v = ring(v, e[static_cast<std::size_t>(cell + 1)] == 0 ? 5 : 4);
            else if (cell == 23 || cell == 47) v = e[static_cast<std::size_t>(cell - 1)] == 5 ? 0 : ring(v, 9);
            ShowAnalogGainOffsetScreen();
            RefreshGlyph();
            break;
        }
        RestoreCursorCell();
        const int line = cell / 12;
        const bool twoChannels = host_.ModelItemCount('A') <= 2;
        if (up) {
            // Line moves keep the column. That works because columns 9 to 11 hold values on each
            // line: three gain digits, or sign, tens and units.
            if (line > 0) s_.m_nLcdCursor -= 12;
            else if (s_.m_nAnalogPair == 1 && !twoChannels) {
                s_.m_nAnalogPair = 0;
                s_.m_nLcdCursor = 11;
            }
        } else {
            // Below the last line the second pair follows, but only for a model with more than two
            // analog inputs; otherwise the cursor stays where it is.
            if (line < 3) s_.m_nLcdCursor += 12;
            else if (s_.m_nAnalogPair == 0 && !twoChannels) {
                s_.m_nAnalogPair = 1;
                s_.m_nLcdCursor = 11;
            }
        }
        ShowAnalogGainOffsetScreen();
        RefreshGlyph();
        break;
    }
    case PanelKey::Left:
        if ((col == 10 || col == 11) && (cell / 12 == 0 || cell / 12 == 2)) --s_.m_nLcdCursor;
        else if ((col == 10 || col == 11) && (cell / 12 == 1 || cell / 12 == 3)) --s_.m_nLcdCursor;
        break;
    case PanelKey::Right:
        // The cursor stops at column 11, the last value of the line.
        if (col == 9 || col == 10) ++s_.m_nLcdCursor;
        break;
    case PanelKey::Ok: ApplyAnalogGainOffsetToDevice(); break;
    case PanelKey::Esc:
        if (editing) {
            s_.m_nPanelPwState = PwBrowsing;
            ShowAnalogGainOffsetScreen();
            RefreshGlyph();
        } else {
            menu_.BackToMainMenu(8);
        }
        break;
    case PanelKey::Del: break;
    }
}

void PanelSettingsScreens::ApplyAnalogGainOffsetToDevice()
{
    if (s_.m_nPanelPwState != PwEditing) return;
    host_.MarkModified();
    DeviceSettings& set = d_.m_settings;
    const auto& e = s_.m_editCells;
    const int first = s_.m_nAnalogPair == 1 ? 3 : 1;
    for (int i = 0; i < 2; ++i) {
        const auto base = static_cast<std::size_t>(24 * i);
        const auto k = static_cast<std::size_t>(first - 1 + i);
        set.m_nAnaGain[k] = std::clamp(e[base + 9], 0, 9) * 100 + std::clamp(e[base + 10], 0, 9) * 10 + std::clamp(e[base + 11], 0, 9);
        set.m_nAnaOffsetSign[k] = e[base + 21] ? 1 : 0;
        // The digits alone could reach 59, so 5 and 3 are cut to 50.
        const int magnitude = std::min(std::clamp(e[base + 22], 0, 5) * 10 + std::clamp(e[base + 23], 0, 9), 50);
        // The sign is kept twice, in the flag and in the value. The two must be set together, as
        // the screen and the frame take the sign from the flag and only the size from the value.
        set.m_nAnaOffset[k] = set.m_nAnaOffsetSign[k] ? magnitude : -magnitude;
    }
    if (host_.IsConnected()) {
        // All four channels are sent, including the pair not on the screen, with the values the
        // diagram holds.
        for (int ch = 1; ch <= 4; ++ch) {
            const auto k = static_cast<std::size_t>(ch - 1);
            const int gain = std::clamp(set.m_nAnaGain[k], 0, 999);
            const int magnitude = std::min(std::abs(set.m_nAnaOffset[k]), 50);
            char data[16];
            // Channel 1 with gain 125 and offset -5 becomes "1125-05". The fixed widths keep the
            // fields at set positions.
            std::snprintf(data, sizeof data, "%d%03d%c%02d", ch, gain, set.m_nAnaOffsetSign[k] ? '+' : '-', magnitude);
            // The first unanswered write ends the loop, and the channels after it are not sent.
            // The diagram keeps the new values either way.
            if (!host_.Exchange("AW", data)) break;
        }
    }
    s_.m_nPanelPwState = PwBrowsing;
    // The cursor's saved glyph is carried unchanged over the redraw.
    const int keep = s_.m_nGlyphUnderCursor;
    ShowAnalogGainOffsetScreen();
    s_.m_nGlyphUnderCursor = keep;
}

} // namespace dorvik
