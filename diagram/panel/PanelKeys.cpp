// The eight keys of the emulated panel: the home level, the main menu and the item
// screens, and the timers that belong to them.
#include "diagram/model/StringIds.h"
#include "diagram/panel/PanelMachine.h"

#include "diagram/editor/LinkChecks.h"

#include <algorithm>

namespace dorvik {

PanelMachine::PanelMachine(Diagram& diagram, PanelHost& host) : PanelScreenBase(*this, diagram, host, state_) {}

void PanelMachine::Press(PanelKey key)
{
    if (DismissNotice()) return;
    switch (key) {
    case PanelKey::Del: OnPanelKeyDel(); break;
    case PanelKey::Sel: OnPanelKeySel(); break;
    case PanelKey::Esc: OnPanelKeyEsc(); break;
    case PanelKey::Ok: OnPanelKeyOk(); break;
    case PanelKey::Up: OnPanelKeyUp(); break;
    case PanelKey::Down: OnPanelKeyDown(); break;
    case PanelKey::Left: OnPanelKeyLeft(); break;
    case PanelKey::Right: OnPanelKeyRight(); break;
    }
}

bool PanelMachine::DismissNotice()
{
    if (!s_.m_bPanelPwNotice) return false;
    host_.KillTimer(PanelTimer::PasswordNotice);
    s_.m_nPanelPwTicks = 0;
    s_.m_bPanelPwNotice = 0;
    ShowMainMenu();
    return true;
}

// ---- common steps ----

void PanelMachine::MenuUp(int* topLine)
{
    s_.m_nLcdCursor = std::max(Cursor() - 12, 0);
    if (s_.m_nLcdCursor / 12 < *topLine) *topLine -= 1;
}

void PanelMachine::MenuDown(int lastLine, int* topLine)
{
    s_.m_nLcdCursor = std::min(Cursor() + 12, lastLine * 12);
    s_.m_nLcdCursor -= s_.m_nLcdCursor % 12;
    const int line = s_.m_nLcdCursor / 12;
    if (line > *topLine + 3) *topLine = line - 3;
}

void PanelMachine::QuestionMove(bool up)
{
    if (up && s_.m_nLcdCursor == 36) {
        Put(36, Glyph::Blank);
        s_.m_nLcdCursor = 24;
    } else if (!up && s_.m_nLcdCursor == 24) {
        Put(24, Glyph::Blank);
        s_.m_nLcdCursor = 36;
    }
}

int PanelMachine::EnteredPassword() const
{
    const auto& e = s_.m_editCells;
    return e[4] * 1000 + e[5] * 100 + e[6] * 10 + e[7];
}

void PanelMachine::OpenPasswordEntry()
{
    s_.m_bPanelPwEntry = 1;
    Blank(0, 47);
    s_.m_editCells.fill(0);
    ShowPasswordScreen();
    s_.m_nLcdCursor = 31;
    s_.m_nGlyphUnderCursor = Password() > 0 ? Glyph::Star : DigitGlyph(0);
}

void PanelMachine::ShowPasswordNotice(int lastBlankCell)
{
    Blank(0, lastBlankCell);
    WritePasswordItemText(0, 0);
    Put(11, Glyph::Notice);
    host_.SetTimer(PanelTimer::PasswordNotice, 1000);
    s_.m_bPanelPwNotice = 1;
    s_.m_lcd[LcdSubmenu] = 0;
}

void PanelMachine::PasswordDigitStep(bool up)
{
    const int c = s_.m_nLcdCursor;
    if (c < 28 || c > 31) return;
    auto& digit = s_.m_editCells[static_cast<std::size_t>(4 + c - 28)];
    digit = up ? (digit >= 9 ? 0 : digit + 1) : (digit <= 0 ? 9 : digit - 1);
    ShowPasswordScreen();
    RefreshGlyph();
}

void PanelMachine::PasswordDigitMove(bool left)
{
    const int c = s_.m_nLcdCursor;
    if (left && c >= 29 && c <= 31) --s_.m_nLcdCursor;
    if (!left && c >= 28 && c <= 30) ++s_.m_nLcdCursor;
}

void PanelMachine::ClockFieldMove(bool left)
{
    static constexpr std::array<int, 6> Ring{13, 14, 17, 20, 29, 32};
    const auto it = std::find(Ring.begin(), Ring.end(), s_.m_nLcdCursor);
    if (it == Ring.end()) {
        s_.m_nLcdCursor = Ring[0];
        return;
    }
    const auto i = static_cast<std::size_t>(it - Ring.begin());
    s_.m_nLcdCursor = left ? Ring[(i + Ring.size() - 1) % Ring.size()] : Ring[(i + 1) % Ring.size()];
}

void PanelMachine::StartClockEdit()
{
    const PanelClock c = host_.DeviceClock();
    s_.m_editCells[13] = std::clamp(c.year, 0, 99) / 10;
    s_.m_editCells[14] = std::clamp(c.year, 0, 99) % 10;
    s_.m_nEditMonth = c.month;
    s_.m_nEditDay = c.day;
    s_.m_nEditHour = c.hour;
    s_.m_nEditMinute = c.minute;
    s_.m_nEditWeekday = c.weekday;
    s_.m_nPanelPwState = PwEditing;
    ShowClockScreen();
    RefreshGlyph();
}

// ---- key entry points ----

void PanelMachine::OnPanelKeySel()
{
    if (s_.Level() == LevelHome) {
        HomeKey(PanelKey::Sel);
        return;
    }
    if (s_.m_bPanelKeyLock) return;
    if (s_.Screen() == 0) return;
    ItemScreenKey(PanelKey::Sel);
}

void PanelMachine::OnPanelKeyEsc()
{
    if (s_.m_bPanelKeyLock) return;
    if (s_.Level() == LevelHome) {
        HomeKey(PanelKey::Esc);
        return;
    }
    if (s_.Screen() == 0) {
        s_.m_lcd[LcdLevel] = LevelHome;
        s_.m_nPanelPwState = PwAfterHome;
        if (s_.m_nActiveDisplays == 0) ShowHomeScreen();
        return;
    }
    ItemScreenKey(PanelKey::Esc);
}

void PanelMachine::OnPanelKeyOk()
{
    if (s_.m_bPanelKeyLock) return;
    if (s_.Level() == LevelHome) {
        HomeKey(PanelKey::Ok);
        return;
    }
    if (s_.Screen() == 0) {
        MainMenuOk();
        return;
    }
    ItemScreenKey(PanelKey::Ok);
}

void PanelMachine::OnPanelKeyUp()
{
    if (s_.Level() == LevelHome) {
        HomeKey(PanelKey::Up);
        return;
    }
    const int screen = s_.Screen();
    const bool ignoresLock = (screen == 7 && !Running()) || screen == 12 || screen == 2;
    if (s_.m_bPanelKeyLock && !ignoresLock) return;
    if (screen == 0) {
        ShowMainMenu();
        MenuUp(&s_.m_nMenuTopLine);
        return;
    }
    ItemScreenKey(PanelKey::Up);
}

void PanelMachine::OnPanelKeyDown()
{
    if (s_.Level() == LevelHome) {
        HomeKey(PanelKey::Down);
        return;
    }
    const int screen = s_.Screen();
    const bool ignoresLock = (screen == 7 && !Running()) || screen == 12 || screen == 2;
    if (s_.m_bPanelKeyLock && !ignoresLock) return;
    if (screen == 0) {
        MenuDown(Running() ? 6 : 11, &s_.m_nMenuTopLine);
        ShowMainMenu();
        return;
    }
    ItemScreenKey(PanelKey::Down);
}

void PanelMachine::OnPanelKeyLeft()
{
    if (s_.m_bPanelKeyLock) return;
    if (s_.Level() == LevelHome) {
        HomeKey(PanelKey::Left);
        return;
    }
    RestoreCursorCell();
    if (s_.Screen() != 0) ItemScreenKey(PanelKey::Left);
    RefreshGlyph();
}

void PanelMachine::OnPanelKeyRight()
{
    if (s_.m_bPanelKeyLock) return;
    if (s_.Level() == LevelHome) {
        HomeKey(PanelKey::Right);
        return;
    }
    RestoreCursorCell();
    if (s_.Screen() != 0) ItemScreenKey(PanelKey::Right);
    RefreshGlyph();
}

// ---- home level ----

void PanelMachine::HomeKey(PanelKey key)
{
    const bool live = Live();
    switch (key) {
    case PanelKey::Esc:
        if (s_.m_bTextDisplayMode) {
            if (s_.m_bFieldEdit) {
                s_.m_bFieldEdit = 0;
                m_.textDisplays().BuildTextDisplayScreen(s_.m_nTextDisplay);
                RefreshGlyph();
            } else if (s_.m_bFieldSelect) {
                RestoreCursorCell();
                s_.m_bFieldSelect = 0;
            } else {
                s_.m_bTextDisplayMode = 0;
                if (s_.m_nActiveDisplays > 0) OpenMainMenu();
                else ShowHomeScreen();
            }
        } else if (!live) {
            if (s_.m_bPanelPwEntry) {
                if (s_.m_nPanelPwState == PwEditing) {
                    s_.m_nPanelPwState = PwBrowsing;
                    ShowPasswordScreen();
                    RefreshGlyph();
                } else {
                    s_.m_bPanelPwEntry = 0;
                    ShowHomeScreen();
                }
            } else {
                OpenMainMenu();
            }
        } else if (s_.m_nActiveDisplays > 0) {
            if (s_.m_bPanelPwEntry) {
                if (s_.m_nPanelPwState == PwEditing) {
                    s_.m_nPanelPwState = PwAfterHome;
                    ShowPasswordScreen();
                    RefreshGlyph();
                } else {
                    s_.m_bPanelPwEntry = 0;
                }
            } else if (Password() > 0) {
                OpenPasswordEntry();
            } else {
                OpenMainMenu();
            }
        } else {
            OpenMainMenu();
        }
        break;
    case PanelKey::Sel:
        if (s_.m_bPanelPwEntry) {
            if (s_.m_nPanelPwState != PwEditing) s_.m_editCells.fill(0);
            s_.m_nPanelPwState = PwEditing;
            ShowPasswordScreen();
            RefreshGlyph();
        }
        break;
    case PanelKey::Ok:
        if (s_.m_bFieldEdit) {
            m_.textEdit().ApplyTextDisplayEdit();
            host_.MarkModified();
        } else if (s_.m_bPanelPwEntry && s_.m_nPanelPwState == PwEditing) {
            if (EnteredPassword() == Password()) {
                s_.m_bPanelPwEntry = 0;
                OpenMainMenu();
            } else {
                s_.m_nPanelPwState = PwAfterHome;
                ShowPasswordScreen();
                RefreshGlyph();
            }
        }
        break;
    case PanelKey::Up:
    case PanelKey::Down: {
        const bool up = key == PanelKey::Up;
        if ((s_.m_bPanelKeyLock || !s_.m_bTextDisplayMode) && s_.m_nActiveDisplays == 0) {
            if (!s_.m_bPanelPwEntry) {
                int& page = s_.m_lcd[LcdHomePage];
                page = up ? (page >= 5 ? 0 : page + 1) : (page <= 0 ? 5 : page - 1);
                ShowHomeScreen();
            }
        }
        if (!s_.m_bPanelPwEntry) {
            if (s_.m_bTextDisplayMode && !s_.m_bFieldSelect && s_.m_nActiveDisplays == 0) {
                if (up) m_.textDisplays().ShowTextDisplay(s_.m_nTextDisplay - 1 < 1 ? 15 : s_.m_nTextDisplay - 1, false);
                else m_.textDisplays().ShowTextDisplay(s_.m_nTextDisplay + 1 > 15 ? 1 : s_.m_nTextDisplay + 1, true);
            } else if (s_.m_bFieldEdit) {
                m_.textEdit().StepTextValueField(up);
            } else if (s_.m_bFieldSelect) {
                RestoreCursorCell();
                const int line = Cursor() / 12;
                for (int l = up ? line - 1 : line + 1; up ? l >= 0 : l <= 3; l += up ? -1 : 1) {
                    const auto first = std::find(s_.m_lcdFieldStops.begin() + l * 12,
                                                 s_.m_lcdFieldStops.begin() + l * 12 + 12, 1);
                    if (first != s_.m_lcdFieldStops.begin() + l * 12 + 12) {
                        s_.m_nLcdCursor = static_cast<int>(first - s_.m_lcdFieldStops.begin());
                        break;
                    }
                }
                RefreshGlyph();
            }
        } else if (s_.m_nPanelPwState == PwEditing && !s_.m_bPanelKeyLock) {
            PasswordDigitStep(up);
        }
        break;
    }
    case PanelKey::Left:
    case PanelKey::Right:
        if (s_.m_bPanelPwEntry) {
            RestoreCursorCell();
            PasswordDigitMove(key == PanelKey::Left);
            RefreshGlyph();
        }
        if (s_.m_bFieldSelect) m_.textEdit().MoveTextValueCursor(key == PanelKey::Right);
        break;
    case PanelKey::Del: break;
    }
}

// ---- main menu ----

void PanelMachine::MainMenuOk()
{
    const int line = Cursor() / 12;
    const bool running = Running();
    if (running && line > 6) return;
    const int screen = line + 1;
    s_.m_lcd[LcdSubmenu] = screen;
    const auto passwordGlyph = [&] { return Password() > 0 ? Glyph::Star : DigitGlyph(0); };
    switch (screen) {
    case 1:
        if (Password() == 0) {
            StartPanelProgramEdit();
        } else {
            ShowPasswordNotice(47);
        }
        break;
    case 2:
        if (Password() == 0) StartParameterPages();
        else ShowPasswordNotice(118);
        break;
    case 3:
        s_.m_nLcdCursor = 24;
        ShowRunStopScreen();
        s_.m_nGlyphUnderCursor = Glyph::MenuCursor;
        break;
    case 4:
        if (running) {
            PanelWriteToDevice();
        } else {
            ShowClearScreen();
            s_.m_nLcdCursor = 24;
            s_.m_nGlyphUnderCursor = Glyph::MenuCursor;
        }
        break;
    case 5:
        if (running) {
            ShowClockScreen();
            s_.m_nLcdCursor = 13;
            RefreshGlyph();
        } else {
            PanelWriteToDevice();
        }
        break;
    case 6:
        if (running) {
            ShowPasswordScreen();
            s_.m_nLcdCursor = 31;
            s_.m_nGlyphUnderCursor = passwordGlyph();
        } else {
            PanelReadFromDevice();
        }
        break;
    case 7:
        if (running) {
            s_.m_nListTopLine = 0;
            ShowLanguageScreen();
            s_.m_nLcdCursor = 0;
            s_.m_nGlyphUnderCursor = Glyph::MenuCursor;
        } else {
            OpenSystemSettings();
        }
        break;
    case 8:
        ShowClockScreen();
        s_.m_nLcdCursor = 13;
        RefreshGlyph();
        break;
    case 9: OpenAnalogSettings(); break;
    case 10:
        ShowPasswordScreen();
        s_.m_nLcdCursor = 31;
        s_.m_nGlyphUnderCursor = passwordGlyph();
        break;
    case 11: {
        s_.m_nListTopLine = 0;
        ShowLanguageScreen();
        // A language outside 1..7 (only a relay's reply can bring one) puts the cursor
        // on the first line.
        const int language = Language() >= 1 && Language() <= 7 ? Language() : 1;
        s_.m_nLcdCursor = 12 * (language - 1);
        if (language >= 5) s_.m_nListTopLine = language - 4;
        s_.m_nGlyphUnderCursor = Glyph::MenuCursor;
        break;
    }
    case 12: ShowYesNoScreen(); break;
    default: s_.m_lcd[LcdSubmenu] = 0; break;
    }
}

// ---- item screens ----

void PanelMachine::ItemScreenKey(PanelKey key)
{
    const int screen = s_.Screen();
    const bool running = Running();
    const bool editing = s_.m_nPanelPwState == PwEditing;
    const bool up = key == PanelKey::Up;
    const bool left = key == PanelKey::Left;
    const bool step = key == PanelKey::Up || key == PanelKey::Down;
    const bool move = key == PanelKey::Left || key == PanelKey::Right;

    // The clock screen: 8, or 5 while running.
    const bool clockScreen = screen == 8 || (screen == 5 && running);
    const bool passwordScreen = screen == 10 || (screen == 6 && running);
    const bool languageScreen = screen == 11 || (screen == 7 && running);

    if (screen == 2) {
        ParamPageKey(key);
        return;
    }
    if (screen == 7 && !running) {
        SettingsKey(key);
        return;
    }
    if (screen == 9) {
        AnalogKey(key);
        return;
    }
    if (screen == 1) {
        if (s_.m_nPanelPwState == PwBrowsing) ProgramKey(key);
        return;
    }
    if (clockScreen) {
        switch (key) {
        case PanelKey::Sel:
            if (host_.IsMonitoring()) StartClockEdit();
            break;
        case PanelKey::Up:
        case PanelKey::Down:
            if (!host_.IsMonitoring()) break;
            if (editing) StepClockField(up);
            ShowClockScreen();
            RefreshGlyph();
            break;
        case PanelKey::Left:
        case PanelKey::Right:
            if (host_.IsMonitoring() && editing) ClockFieldMove(left);
            break;
        case PanelKey::Ok:
            if (running || screen == 8) ApplyClockToDevice();
            else PanelWriteToDevice();
            break;
        case PanelKey::Esc:
            if (editing) {
                s_.m_nPanelPwState = PwBrowsing;
                if (screen == 8) {
                    ShowClockScreen();
                    RefreshGlyph();
                }
            } else {
                BackToMainMenu(screen - 1);
            }
            break;
        default: break;
        }
        return;
    }
    if (passwordScreen) {
        switch (key) {
        case PanelKey::Sel:
            if (screen == 6) {
                if (!running) break;
                s_.m_editCells.fill(0);
            }
            s_.m_nPanelPwState = PwEditing;
            ShowPasswordScreen();
            RefreshGlyph();
            break;
        case PanelKey::Up:
        case PanelKey::Down:
            if (editing) PasswordDigitStep(up);
            break;
        case PanelKey::Left:
        case PanelKey::Right:
            if (screen == 10 || Live()) PasswordDigitMove(left);
            break;
        case PanelKey::Ok: ApplyPassword(); break;
        case PanelKey::Esc:
            if (editing) {
                s_.m_nPanelPwState = PwBrowsing;
                if (screen == 10) {
                    ShowPasswordScreen();
                    RefreshGlyph();
                }
            } else {
                BackToMainMenu(screen - 1);
            }
            break;
        default: break;
        }
        return;
    }
    if (languageScreen) {
        if (step) {
            RestoreCursorCell();
            if (up) MenuUp(&s_.m_nListTopLine);
            else MenuDown(6, &s_.m_nListTopLine);
            RefreshGlyph();
        } else if (key == PanelKey::Ok) {
            ApplyLanguage();
        } else if (key == PanelKey::Esc) {
            BackToMainMenu(screen - 1);
            if (screen == 7) s_.m_nSettingsPage = 1;
        }
        return;
    }
    switch (screen) {
    case 3:
    case 4:
    case 12:
        if (step && !(screen == 4 && running)) {
            RestoreCursorCell();
            QuestionMove(up);
            if (screen == 3) ShowRunStopScreen();
        } else if (key == PanelKey::Ok) {
            if (screen == 3) ApplyRunStop();
            else if (screen == 4) running ? PanelWriteToDevice() : ApplyClearProgram();
            else ApplyYesNo();
        } else if (key == PanelKey::Esc) {
            BackToMainMenu(screen - 1);
        }
        break;
    default:
        if (key == PanelKey::Esc) {
            BackToMainMenu(std::max(screen - 1, 0));
            if (screen == 7) s_.m_nSettingsPage = 1;
        }
        (void)move;
        break;
    }
}

// ---- confirm steps ----

void PanelMachine::ApplyPassword()
{
    if (s_.m_nPanelPwState != PwEditing) {
        if (s_.Screen() == 6 && !Running()) PanelReadFromDevice();
        return;
    }
    host_.MarkModified();
    const int entered = EnteredPassword();
    int& password = d_.m_settings.m_nPassword;
    if (password > 0) {
        if (entered == password) {
            password = 0;
            s_.m_nGlyphUnderCursor = DigitGlyph(0);
        } else {
            s_.m_nGlyphUnderCursor = Glyph::Star;
        }
    } else {
        password = entered;
        s_.m_nGlyphUnderCursor = entered == 0 ? DigitGlyph(0) : Glyph::Star;
    }
    std::fill(s_.m_editCells.begin() + 4, s_.m_editCells.begin() + 8, 0);
    s_.m_nPanelPwState = PwBrowsing;
    ShowPasswordScreen();
}

void PanelMachine::ApplyRunStop()
{
    if (s_.m_nLcdCursor == 24) host_.RunOrStop();
    s_.m_nLcdCursor = 24;
    s_.m_lcd[LcdSubmenu] = 0;
    ShowMainMenu();
    s_.m_nGlyphUnderCursor = Glyph::MenuCursor;
}

void PanelMachine::ApplyClearProgram()
{
    if (s_.m_nLcdCursor == 24) {
        host_.ClearProgram();
        d_.m_settings.m_nPassword = 0;
        host_.MarkModified();
    }
    BackToMainMenu(3);
}

void PanelMachine::PanelWriteToDevice()
{
    if (host_.IsConnected()) host_.WriteToDevice();
    else host_.ShowMessage(StrPanelNotConnected);
    BackToMainMenu(s_.Screen() - 1);
}

void PanelMachine::PanelReadFromDevice()
{
    if (host_.IsConnected()) host_.ReadFromDevice();
    else host_.ShowMessage(StrPanelNotConnected);
    BackToMainMenu(s_.Screen() - 1);
}

void PanelMachine::ApplyLanguage()
{
    host_.MarkModified();
    d_.m_settings.m_nLanguage = Cursor() / 12 + 1;
    ShowLanguageScreen();
}

void PanelMachine::ApplyYesNo()
{
    s_.m_bInitialLadder = s_.m_nLcdCursor == 24 ? 1 : 0;
    BackToMainMenu(11);
}

void PanelMachine::ApplyClockToDevice()
{
    if (!host_.IsConnected() || s_.m_nPanelPwState != PwEditing) return;
    s_.m_nPanelPwState = PwBrowsing;
    PanelClock c;
    c.weekday = s_.m_nEditWeekday;
    c.hour = s_.m_nEditHour;
    c.minute = s_.m_nEditMinute;
    c.year = s_.m_editCells[13] * 10 + s_.m_editCells[14];
    c.month = s_.m_nEditMonth;
    s_.m_nEditDay = LimitDayOfMonth(c.year, c.month, s_.m_nEditDay);
    c.day = s_.m_nEditDay;
    ShowClockScreen();
    host_.WriteDeviceClock(c);
}

// ---- timers ----

void PanelMachine::OnBlinkTick() { s_.m_lcd[LcdBlink] ^= 1; }

void PanelMachine::OnPasswordNoticeTick()
{
    host_.KillTimer(PanelTimer::PasswordNotice);
    s_.m_nPanelPwState = PwBrowsing;
    s_.m_bPanelPwNotice = 0;
    s_.m_nPanelPwTicks = 0;
    ShowMainMenu();
}

void PanelMachine::OnLongPressTick()
{
    host_.KillTimer(PanelTimer::LongPress);
    s_.m_bTextDisplayMode = 1;
    m_.textDisplays().ShowTextDisplay(1, true);
    s_.m_nPanelPwState = PwBrowsing;
    host_.SetTimer(PanelTimer::OnlinePoll, 400);
}

void PanelMachine::EnterPanel()
{
    ShowHomeScreen();
    host_.SetTimer(PanelTimer::Blink, 400);
}

void PanelMachine::LeavePanel()
{
    host_.KillTimer(PanelTimer::Blink);
    s_.m_bPanelPwEntry = 0;
    if (s_.m_nPanelPwState == PwSourceEdit || s_.m_nPanelPwState == PwFieldEdit) OnPanelKeyEsc();
    s_.m_bTextDisplayMode = 0;
    s_.m_bFieldSelect = 0;
    s_.m_bFieldEdit = 0;
    s_.m_nActiveDisplays = 0;
    s_.m_lcd[LcdLevel] = LevelHome;
    s_.m_lcd[LcdHomePage] = 0;
}

void PanelMachine::ResetMenuForRunState()
{
    // The main menu shows the item set of the new run state, unless program editing or
    // the parameter pages are open.
    const bool editScreen = s_.Screen() == 1 || s_.Screen() == 2;
    if (s_.Level() == LevelMenu && !(editScreen && s_.m_nPanelPwState != PwAfterHome)) {
        s_.m_lcd[LcdSubmenu] = 0;
        ShowMainMenu();
        s_.m_nMenuTopLine = 0;
        s_.m_nLcdCursor = 0;
        s_.m_nGlyphUnderCursor = Glyph::MenuCursor;
    }
}

void PanelMachine::RedrawAfterStop()
{
    if (s_.Level() == LevelHome && !s_.m_bPanelPwEntry) {
        ShowHomeScreen();
    } else if (s_.Level() == LevelMenu && s_.Screen() == 2 && d_.m_blockList.At(s_.m_nPanelBlock) != nullptr) {
        if (d_.m_blockList.At(s_.m_nPanelBlock)->m_nType <= 13) ShowIoBlockPage(s_.m_nPanelBlock, -1, -1);
        else ShowBlockParamPage(s_.m_nPanelBlock, -1, -1);
        host_.SetTimer(PanelTimer::OnlinePoll, 400);
    }
}

void PanelMachine::OnProgramRead()
{
    if (s_.Level() == LevelMenu) OpenMainMenu();
}

void PanelMachine::OnMonitoringToggled(bool started, bool panelShown)
{
    ResetMenuForRunState();
    s_.m_bTextDisplayMode = 0;
    s_.m_bFieldSelect = 0;
    s_.m_bFieldEdit = 0;
    s_.m_nPanelPwState = PwBrowsing;
    if (!started) {
        s_.m_nActiveDisplays = 0;
        RedrawAfterStop();
        return;
    }
    if (s_.Level() == LevelMenu && s_.Screen() == 0) ShowMainMenu();
    if (panelShown) {
        s_.m_lcd[LcdSubmenu] = 0;
        s_.m_nLcdCursor = 0;
        s_.m_nMenuTopLine = 0;
        s_.m_nGlyphUnderCursor = Glyph::MenuCursor;
        ShowMainMenu();
        // The relay's display blinks slower while it is monitored.
        host_.SetTimer(PanelTimer::Blink, 700);
    }
}

void PanelMachine::OnSimulationToggled(bool started, bool panelShown)
{
    ResetMenuForRunState();
    if (started) {
        if (panelShown) {
            if (s_.m_nPanelPwState == PwSourceEdit || s_.m_nPanelPwState == PwFieldEdit) OnPanelKeyEsc();
            editor::SyncWiresWithLinks(d_);
            RestoreCursorCell();
        }
        return;
    }
    s_.m_nActiveDisplays = 0;
    s_.m_bFieldSelect = 0;
    s_.m_bTextDisplayMode = 0;
    s_.m_bFieldEdit = 0;
    RedrawAfterStop();
    const int under = s_.m_lcd[static_cast<std::size_t>(Cursor())];
    if (under != Glyph::FullBlock) s_.m_nGlyphUnderCursor = under;
}

void PanelMachine::OnScan()
{
    if (s_.Level() != LevelHome || s_.m_bPanelPwEntry) return;
    m_.textDisplays().PickTextDisplay();
    if (s_.m_nActiveDisplays > 0 || s_.m_bTextDisplayMode) m_.textDisplays().BuildTextDisplayScreen(s_.m_nTextDisplay);
    else ShowHomeScreen();
}

// ---- what the LCD shows ----

int PanelMachine::FirstShownLine() const
{
    if (s_.Level() == LevelMenu) {
        const int screen = s_.Screen();
        if (screen == 0) return std::clamp(s_.m_nMenuTopLine, 0, LcdLines - 4);
        if (screen == 11 || (screen == 7 && Running())) return std::clamp(s_.m_nListTopLine, 0, LcdLines - 4);
    }
    return 0;
}

std::array<int, LcdShownCells> PanelMachine::ShownCells(bool* underline) const
{
    auto lcd = s_.m_lcd;
    const bool blink = s_.m_lcd[LcdBlink] == 1;
    const int cursor = Cursor();
    bool under = false;
    if (s_.Level() == LevelHome) {
        if (!s_.m_bTextDisplayMode && s_.m_nActiveDisplays == 0 && s_.m_lcd[LcdHomePage] == 0 && !s_.m_bPanelPwEntry)
            lcd[45] = blink ? Glyph::Colon : Glyph::Blank;
        if (s_.m_bFieldSelect && !s_.m_bFieldEdit)
            lcd[static_cast<std::size_t>(cursor)] = blink ? Glyph::FullBlock : s_.m_nGlyphUnderCursor;
        if (s_.m_bFieldEdit && blink) under = true;
        if (s_.m_bPanelPwEntry) {
            if (blink && s_.m_nPanelPwState == PwEditing) under = true;
            else lcd[static_cast<std::size_t>(cursor)] = blink ? Glyph::FullBlock : s_.m_nGlyphUnderCursor;
        }
    } else if (!s_.m_bPanelPwNotice) {
        const int screen = s_.Screen();
        const bool clockScreen = screen == 8 || (screen == 5 && Running());
        if (clockScreen) lcd[30] = (s_.m_nPanelPwState == PwEditing || blink) ? Glyph::Colon : Glyph::Blank;
        if (!blink || clockScreen) lcd[static_cast<std::size_t>(cursor)] = s_.m_nGlyphUnderCursor;
        else if (s_.m_nPanelPwState == PwBrowsing) lcd[static_cast<std::size_t>(cursor)] = Glyph::FullBlock;
        else {
            lcd[static_cast<std::size_t>(cursor)] = s_.m_nGlyphUnderCursor;
            under = true;
        }
        if (clockScreen && blink && s_.m_nPanelPwState == PwEditing) under = true;
    }
    if (underline) *underline = under;
    std::array<int, LcdShownCells> out{};
    const int first = FirstShownLine() * 12;
    for (int i = 0; i < LcdShownCells; ++i) out[static_cast<std::size_t>(i)] = lcd[static_cast<std::size_t>(first + i)];
    return out;
}

} // namespace dorvik
