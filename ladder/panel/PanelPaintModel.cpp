/*
 * Turns the emulated relay's tables and panel state into rectangles, labels and picture numbers
 * that a painter can draw as they are. PreparePanelPaint first fixes the frame and the front for
 * the model, then in simulation mode adds modules, LEDs, switches, knobs and analog values, and
 * last the keys and the LCD. AppendLcdCells does the LCD part on its own, appending to the model
 * it is given, with the cursor bar chosen by BarRuleOf. The tables and the panel state are read
 * and not changed.
 */
#include "ladder/panel/PanelPaintModel.h"

#include "ladder/program/ModelGroups.h"
#include "lcd/LcdGlyphTable.h"

#include <algorithm>
#include <optional>

namespace selvan {

namespace {

constexpr std::array<const char*, 8> KeyLabels = {"DEL", "SEL", "ESC", "OK", "", "", "", ""};

// Valid for n from 0 to 12, where 12 gives 'C'. The callers stay inside: at most 8 Q outputs, 12
// inputs, 4 analog channels, and 4 * 3 = 12 expansion points once the module count is clamped.
char HexDigit(int n) { return "0123456789ABC"[n]; }

// The cursor cell of the state whose bar can turn black, and whether its extra
// condition holds; nothing for a state without bars (std::nullopt) or with a bar that
// stays white (cursor -1).
struct BarRule {
    int row = -1;
    int column = -1;
};

// An empty BarRule still makes AppendLcdCells emit bars, none of them black, while std::nullopt
// makes it emit none. A program error or a pending mode notice thus hides the cursor but keeps the
// bars.
std::optional<BarRule> BarRuleOf(const PanelState& p)
{
    const int s = p.PanelMenuState;
    if (s == PanelStates::LcdProgram || s == PanelStates::LinkEdit) {
        if (p.PairedTimerError || p.DuplicateCoilError) return BarRule{};
        return BarRule{p.LcdProgramCursor.Row, p.LcdProgramCursor.Column};
    }
    if ((s >= PanelStates::ParamFirst && s <= PanelStates::ParamLast) || s == PanelStates::CoilText ||
        s == PanelStates::StartupText) {
        if (p.ModeNoticePending) return BarRule{};
        return BarRule{p.PanelFieldCursor.Row, p.PanelFieldCursor.Column};
    }
    if (s == PanelStates::Password || s == PanelStates::ProtectionNotice || s == PanelStates::TextPassword || s == 29)
        return BarRule{2, p.PasswordDigitCursor};
    if (s == PanelStates::MainMenu) return BarRule{};
    if (s == PanelStates::RtcSet) return BarRule{p.RtcCursor.Row, p.RtcCursor.Column};
    if (s == PanelStates::Set) return BarRule{p.SetScreenCursor.Row, p.SetScreenCursor.Column};
    if (s == PanelStates::AnalogSet) return BarRule{p.AnalogSetCursor.Row, p.AnalogSetCursor.Column};
    return std::nullopt;
}

// Model codes other than the five listed get face 2100. PreparePanelPaint picks the wide front by
// comparing the result with 2216, so the narrow faces must stay below that number.
int FaceOf(int model)
{
    switch (model) {
    case 4: return 2104;
    case 8: return 2108;
    case 16: return 2216;
    case 20: return 2220;
    case 24: return 2224;
    default: return 2100;
    }
}

bool StateOn(const RunTimeTables& run, StateRow row, int n)
{
    const std::uint8_t* v = run.state(row, n);
    return v && *v == 1;
}

} // namespace

// Byte 255 is a prefix: it draws nothing and makes the next byte a wide glyph over both cells.
// With 255 in column 0, the glyph read from column 1 is placed at x0, its bar at x0 + 10, and
// column 2 goes on at x0 + 20. Such a pair gets one bar, which can turn black when the cursor is
// on its second cell.
void AppendLcdCells(PanelPaintModel& m, const LcdScreenBuffer& screen, const PanelState& p, int x0, int y0)
{
    const std::optional<BarRule> bars = BarRuleOf(p);
    for (int r = 0; r < LcdRows; ++r) {
        const int y = y0 + 18 * r;
        // Reset for each row, so a prefix in the last column is dropped and does not widen the
        // first glyph of the next row.
        bool wide = false;
        int pos = 0;
        for (int c = 0; c < LcdColumns; ++c) {
            const std::uint8_t b = screen[static_cast<std::size_t>(r * LcdColumns + c)];
            const int x = x0 + 10 * pos;
            if (!wide && b == 255) {
                wide = true;
                continue;
            }
            if (wide) {
                m.cells.push_back({x, y, lcd::LcdWideGlyphPicture(b), lcd::LcdWideGlyphPicture(b) != lcd::BlankGlyphPicture, false});
                wide = false;
                ++pos;
            } else {
                m.cells.push_back({x, y, lcd::LcdGlyphPicture(lcd::LcdGlyphTableKind::Panel, b), false, b == 1 || b == 12});
            }
            if (bars) {
                const bool ink = c == bars->column && r == bars->row && p.PanelEditActive && p.PanelBlinkPhase;
                m.bars.push_back({x0 + 10 * pos, y + 16, ink});
            }
            ++pos;
        }
    }
}

PanelPaintModel PreparePanelPaint(const ProgramTables& t, const EditorState& e, const RunTimeTables& run,
                                  const PanelState& panel, int originX, int originY)
{
    PanelPaintModel m;
    const PanelFrame f = MakePanelFrame(t, e.Layout, originX, originY);
    const int model = t.ModelCode();
    const bool sim = t.Mode.SimulationMode;
    const bool wide = isWideModel(model);
    const int face = FaceOf(model);
    const bool wideFace = face >= 2216;
    m.front.face = face;
    m.front.simulation = sim;
    m.front.wide = wideFace;
    m.front.display = !isNoDisplayModel(model);
    const int width = sim ? (wideFace ? 590 : 398) : (wideFace ? 449 : 263);
    const int height = sim && wideFace ? 400 : 377;
    m.front.rect = PanelRect::Sized(f.OX + f.layout.WideShiftX + 200, f.OY, width, height);

    const bool pressed = e.PanelKeyPressed;
    if (sim) {
        // The clamp also keeps the indexes into the three-entry position tables and the numbers
        // given to HexDigit in range.
        const int modules = std::clamp(t.DeviceOptions[5], 0, 3);
        static constexpr std::array<int, 3> InX = {-30, 60, 150}, OutX = {250, 350, 450};
        for (int k = 0; k < modules; ++k) {
            m.inputModules.push_back(PanelRect::Sized(f.OX + InX[static_cast<std::size_t>(k)], f.OY + 383, 70, 55));
            m.outputModules.push_back(PanelRect::Sized(f.OX + OutX[static_cast<std::size_t>(k)], f.OY + 385, 91, 43));
        }
        const int outputs = wide ? 8 : 4;
        for (int n = 1; n <= outputs; ++n)
            m.leds.push_back({PanelRect::Sized(f.OX + f.layout.WideShiftX + f.layout.OutputShiftX + 249 + 54 * (n - 1), f.OY + 352, 19, 19),
                              StateOn(run, StateRow::Q, n), std::string("Q") + HexDigit(n)});
        // Four points to a module, modules 100 pixels apart. For n = 6 the offset from f.OX is 251
        // + 100 * 1 + 23 * 1 = 374.
        for (int n = 1; n <= 4 * modules; ++n)
            m.leds.push_back({PanelRect::Sized(f.OX + 251 + 100 * ((n - 1) / 4) + 23 * ((n - 1) % 4), f.OY + 402, 19, 19),
                              StateOn(run, StateRow::Y, n), std::string("Y") + HexDigit(n)});
        for (int n = 1; n <= 12; ++n)
            if (ModelHasInputSwitch(model, n))
                m.switches.push_back({InputSwitchPicture(f, n), StateOn(run, StateRow::I, n), std::string("I") + HexDigit(n)});
        for (int n = 1; n <= 4 * modules; ++n)
            m.switches.push_back({ExpansionSwitchPicture(f, n), StateOn(run, StateRow::X, n), std::string("X") + HexDigit(n)});

        static constexpr std::array<int, 4> Settings = {Setting::SimA1, Setting::SimA2, Setting::SimA3, Setting::SimA4};
        for (int channel = 1; channel <= 4; ++channel) {
            if (!ModelHasKnobs(model, channel)) continue;
            for (int role = 0; role < 3; ++role)
                m.knobs.push_back({KnobRect(f, channel, role), role, pressed && e.PanelKey == KnobCode(channel, role)});
            // The setting counts hundredths. Clamping to 0..999 leaves one digit before the point,
            // so 123 becomes "1.23".
            const int v = std::clamp(t.setting(Settings[static_cast<std::size_t>(channel - 1)]), 0, 999);
            const std::string text{static_cast<char>('0' + v / 100), '.', static_cast<char>('0' + v / 10 % 10),
                                   static_cast<char>('0' + v % 10)};
            int y = 0;
            switch (channel) {
            case 1: y = f.OY + f.layout.AnalogTextShiftY[0] + 68; break;
            case 2: y = f.OY + f.layout.AnalogTextShiftY[1] + 180; break;
            case 3: y = f.OY + 238; break;
            default: y = f.OY + 326; break;
            }
            // The point is the second character, so digit 1 skips it: 513 + 2 * 8 = 529. The last
            // digit follows at 537.
            const int digit = e.AnalogDigitCursor[static_cast<std::size_t>(channel - 1)];
            m.analog.push_back({PanelRect::Sized(f.AX + 483, y - 4, 87, 23), std::string("A") + HexDigit(channel),
                                {f.AX + 513, y}, text, f.AX + (digit == 0 ? 513 : digit == 1 ? 529 : 537)});
        }
    }
    for (int key = 1; key <= 8; ++key)
        m.keys.push_back({key, KeyPictureRect(f, key), KeyOutline(f, key), pressed && e.PanelKey == key,
                          KeyLabels[static_cast<std::size_t>(key - 1)]});

    const int x0 = f.KX + 216, y0 = f.KY + 148;
    m.lcd = PanelRect::Sized(x0, y0, 10 * LcdColumns, 18 * LcdRows);
    AppendLcdCells(m, panel.LcdScreen, panel, x0, y0);
    return m;
}

} // namespace selvan
