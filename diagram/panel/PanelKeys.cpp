// The eight keys of the emulated panel: the home level, the main menu and the item
// screens, and the actions of the menu items.
#include "diagram/model/StringIds.h"
#include "diagram/panel/PanelMachine.h"

#include <algorithm>

namespace dorvik {

// A key pressed while the password notice stands only dismisses it; its own action does not run.
void PanelKeys::Press(PanelKey key)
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

// Returns true when it used up the key. The timer is stopped along with the flag, so that no later
// tick acts on a notice already gone.
bool PanelKeys::DismissNotice()
{
    if (!s_.m_bPanelPwNotice) return false;
    host_.KillTimer(PanelTimer::PasswordNotice);
    s_.m_nPanelPwTicks = 0;
    s_.m_bPanelPwNotice = 0;
    menu_.ShowMainMenu();
    return true;
}

// ---- common steps ----

void PanelKeys::MenuUp(int* topLine)
{
    s_.m_nLcdCursor = std::max(Cursor() - 12, 0);
    if (s_.m_nLcdCursor / 12 < *topLine) *topLine -= 1;
}

void PanelKeys::MenuDown(int lastLine, int* topLine)
{
    // The last line counts from 0. The cursor is also set back to the start of its line.
    s_.m_nLcdCursor = std::min(Cursor() + 12, lastLine * 12);
    s_.m_nLcdCursor -= s_.m_nLcdCursor % 12;
    const int line = s_.m_nLcdCursor / 12;
    if (line > *topLine + 3) *topLine = line - 3;
}

void PanelKeys::QuestionMove(bool up)
{
    // The two answers stand at cells 24 and 36, and the confirm steps tell them apart by the
    // cursor alone. The cell being left is blanked; up on the first or down on the second answer
    // does nothing.
    if (up && s_.m_nLcdCursor == 36) {
        Put(36, Glyph::Blank);
        s_.m_nLcdCursor = 24;
    } else if (!up && s_.m_nLcdCursor == 24) {
        Put(24, Glyph::Blank);
        s_.m_nLcdCursor = 36;
    }
}

int PanelKeys::EnteredPassword() const
{
    // The four digits lie in edit cells 4..7, highest first: 1, 2, 3, 4 gives 1234.
    const auto& e = s_.m_editCells;
    return e[4] * 1000 + e[5] * 100 + e[6] * 10 + e[7];
}

void PanelKeys::OpenPasswordEntry()
{
    // With this flag set, HomeKey sends the keys to the password entry. The digits are cleared
    // before the screen is drawn, and the cursor starts on the last digit, cell 31.
    s_.m_bPanelPwEntry = 1;
    Blank(0, 47);
    s_.m_editCells.fill(0);
    menu_.ShowPasswordScreen();
    s_.m_nLcdCursor = 31;
    s_.m_nGlyphUnderCursor = Password() > 0 ? Glyph::Star : DigitGlyph(0);
}

void PanelKeys::ShowPasswordNotice(int lastBlankCell)
{
    Blank(0, lastBlankCell);
    menu_.WritePasswordItemText(0, 0);
    Put(11, Glyph::Notice);
    // The notice stands for a second unless a key dismisses it sooner.
    host_.SetTimer(PanelTimer::PasswordNotice, 1000);
    s_.m_bPanelPwNotice = 1;
    // Takes back the screen number that MainMenuOk stored, so the panel is on the main menu again
    // once the notice is gone.
    s_.m_lcd[LcdSubmenu] = 0;
}

void PanelKeys::PasswordDigitStep(bool up)
{
    const int c = s_.m_nLcdCursor;
    if (c < 28 || c > 31) return;
    // LCD cells 28..31 stand for edit cells 4..7, so cell 30 changes edit cell 6. The digit wraps
    // from 9 to 0 and back without a carry.
    auto& digit = s_.m_editCells[static_cast<std::size_t>(4 + c - 28)];
    digit = up ? (digit >= 9 ? 0 : digit + 1) : (digit <= 0 ? 9 : digit - 1);
    menu_.ShowPasswordScreen();
    RefreshGlyph();
}

void PanelKeys::PasswordDigitMove(bool left)
{
    const int c = s_.m_nLcdCursor;
    // Stops at the first and last digit and does not wrap; a cursor outside 28..31 stays where it
    // is.
    if (left && c >= 29 && c <= 31) --s_.m_nLcdCursor;
    if (!left && c >= 28 && c <= 30) ++s_.m_nLcdCursor;
}

void PanelKeys::ClockFieldMove(bool left)
{
    // Cursor cells of the clock's fields; 13 and 14 are the two year digits. The ring wraps, so
    // left from 13 goes to index (0 + 5) % 6 = 5, cell 32. A cursor on no field goes to the first.
    static constexpr std::array<int, 6> Ring{13, 14, 17, 20, 29, 32};
    const auto it = std::find(Ring.begin(), Ring.end(), s_.m_nLcdCursor);
    if (it == Ring.end()) {
        s_.m_nLcdCursor = Ring[0];
        return;
    }
    const auto i = static_cast<std::size_t>(it - Ring.begin());
    s_.m_nLcdCursor = left ? Ring[(i + Ring.size() - 1) % Ring.size()] : Ring[(i + 1) % Ring.size()];
}

void PanelKeys::StartClockEdit()
{
    const PanelClock c = host_.DeviceClock();
    // The year is edited digit by digit, so 7 is split into 0 and 7; ApplyClockToDevice joins the
    // digits again. The other fields are edited as whole numbers.
    s_.m_editCells[13] = std::clamp(c.year, 0, 99) / 10;
    s_.m_editCells[14] = std::clamp(c.year, 0, 99) % 10;
    s_.m_nEditMonth = c.month;
    s_.m_nEditDay = c.day;
    s_.m_nEditHour = c.hour;
    s_.m_nEditMinute = c.minute;
    s_.m_nEditWeekday = c.weekday;
    s_.m_nPanelPwState = PwEditing;
    menu_.ShowClockScreen();
    RefreshGlyph();
}

// ---- key entry points ----

void PanelKeys::OnPanelKeySel()
{
    // The home level is served before the lock is tested, so SEL works there even with the keys
    // locked, as UP and DOWN do. ESC, OK, LEFT and RIGHT test the lock first.
    if (s_.Level() == LevelHome) {
        HomeKey(PanelKey::Sel);
        return;
    }
    if (s_.m_bPanelKeyLock) return;
    if (s_.Screen() == 0) return;
    ItemScreenKey(PanelKey::Sel);
}

void PanelKeys::OnPanelKeyEsc()
{
    if (s_.m_bPanelKeyLock) return;
    if (s_.Level() == LevelHome) {
        HomeKey(PanelKey::Esc);
        return;
    }
    // ESC on the main menu returns to the home level. The home screen is drawn only when no text
    // display is active.
    if (s_.Screen() == 0) {
        s_.m_lcd[LcdLevel] = LevelHome;
        s_.m_nPanelPwState = PwAfterHome;
        if (s_.m_nActiveDisplays == 0) menu_.ShowHomeScreen();
        return;
    }
    ItemScreenKey(PanelKey::Esc);
}

void PanelKeys::OnPanelKeyOk()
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

void PanelKeys::OnPanelKeyUp()
{
    if (s_.Level() == LevelHome) {
        HomeKey(PanelKey::Up);
        return;
    }
    const int screen = s_.Screen();
    // The settings pages of a stopped device, the parameter pages and screen 12 take UP and DOWN
    // even with the keys locked. OnPanelKeyDown must use the same list.
    const bool ignoresLock = (screen == 7 && !Running()) || screen == 12 || screen == 2;
    if (s_.m_bPanelKeyLock && !ignoresLock) return;
    if (screen == 0) {
        menu_.ShowMainMenu();
        MenuUp(&s_.m_nMenuTopLine);
        return;
    }
    ItemScreenKey(PanelKey::Up);
}

void PanelKeys::OnPanelKeyDown()
{
    if (s_.Level() == LevelHome) {
        HomeKey(PanelKey::Down);
        return;
    }
    const int screen = s_.Screen();
    const bool ignoresLock = (screen == 7 && !Running()) || screen == 12 || screen == 2;
    if (s_.m_bPanelKeyLock && !ignoresLock) return;
    if (screen == 0) {
        // The menu has 7 lines while running and 12 when stopped, so the last line is 6 or 11.
        MenuDown(Running() ? 6 : 11, &s_.m_nMenuTopLine);
        menu_.ShowMainMenu();
        return;
    }
    ItemScreenKey(PanelKey::Down);
}

void PanelKeys::OnPanelKeyLeft()
{
    if (s_.m_bPanelKeyLock) return;
    if (s_.Level() == LevelHome) {
        HomeKey(PanelKey::Left);
        return;
    }
    // The cell must be restored while the cursor still points at it, and the glyph taken again
    // after the move. On the main menu LEFT and RIGHT do nothing more than this.
    RestoreCursorCell();
    if (s_.Screen() != 0) ItemScreenKey(PanelKey::Left);
    RefreshGlyph();
}

void PanelKeys::OnPanelKeyRight()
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

void PanelKeys::HomeKey(PanelKey key)
{
    const bool live = Live();
    switch (key) {
    case PanelKey::Esc:
        // In text display mode each ESC undoes one layer: first the value edit, then the field
        // selection, then the mode itself. The edit flag is tested first because selection may
        // still be on beneath it.
        if (s_.m_bTextDisplayMode) {
            if (s_.m_bFieldEdit) {
                s_.m_bFieldEdit = 0;
                displays_.BuildTextDisplayScreen(s_.m_nTextDisplay);
                RefreshGlyph();
            } else if (s_.m_bFieldSelect) {
                RestoreCursorCell();
                s_.m_bFieldSelect = 0;
            } else {
                s_.m_bTextDisplayMode = 0;
                if (s_.m_nActiveDisplays > 0) menu_.OpenMainMenu();
                else menu_.ShowHomeScreen();
            }
        } else if (!live) {
            // The first ESC ends digit entry, the second closes the password screen.
            if (s_.m_bPanelPwEntry) {
                if (s_.m_nPanelPwState == PwEditing) {
                    s_.m_nPanelPwState = PwBrowsing;
                    menu_.ShowPasswordScreen();
                    RefreshGlyph();
                } else {
                    s_.m_bPanelPwEntry = 0;
                    menu_.ShowHomeScreen();
                }
            } else {
                menu_.OpenMainMenu();
            }
        } else if (s_.m_nActiveDisplays > 0) {
            // With a text display active on the live panel, a set password must be entered before
            // the main menu opens; without an active display the menu opens directly.
            if (s_.m_bPanelPwEntry) {
                if (s_.m_nPanelPwState == PwEditing) {
                    s_.m_nPanelPwState = PwAfterHome;
                    menu_.ShowPasswordScreen();
                    RefreshGlyph();
                } else {
                    s_.m_bPanelPwEntry = 0;
                }
            } else if (Password() > 0) {
                OpenPasswordEntry();
            } else {
                menu_.OpenMainMenu();
            }
        } else {
            menu_.OpenMainMenu();
        }
        break;
    case PanelKey::Sel:
        if (s_.m_bPanelPwEntry) {
            // Only the SEL that starts the entry clears the digits; pressing it again while
            // editing keeps those already set.
            if (s_.m_nPanelPwState != PwEditing) s_.m_editCells.fill(0);
            s_.m_nPanelPwState = PwEditing;
            menu_.ShowPasswordScreen();
            RefreshGlyph();
        }
        break;
    case PanelKey::Ok:
        if (s_.m_bFieldEdit) {
            textEdit_.ApplyTextDisplayEdit();
            host_.MarkModified();
        } else if (s_.m_bPanelPwEntry && s_.m_nPanelPwState == PwEditing) {
            // A wrong password leaves the entry open but ends editing, so a new try starts with
            // SEL and zeroed digits.
            if (EnteredPassword() == Password()) {
                s_.m_bPanelPwEntry = 0;
                menu_.OpenMainMenu();
            } else {
                s_.m_nPanelPwState = PwAfterHome;
                menu_.ShowPasswordScreen();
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
                // Six home pages, 0..5, in a ring: up from 5 gives 0, down from 0 gives 5.
                page = up ? (page >= 5 ? 0 : page + 1) : (page <= 0 ? 5 : page - 1);
                menu_.ShowHomeScreen();
            }
        }
        if (!s_.m_bPanelPwEntry) {
            if (s_.m_bTextDisplayMode && !s_.m_bFieldSelect && s_.m_nActiveDisplays == 0) {
                // Text displays are numbered 1..15 and wrap at both ends, up going to the lower
                // number.
                if (up) displays_.ShowTextDisplay(s_.m_nTextDisplay - 1 < 1 ? 15 : s_.m_nTextDisplay - 1, false);
                else displays_.ShowTextDisplay(s_.m_nTextDisplay + 1 > 15 ? 1 : s_.m_nTextDisplay + 1, true);
            } else if (s_.m_bFieldEdit) {
                textEdit_.StepTextValueField(up);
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
                // Also needed when no other line had a field, because the cursor's cell was
                // restored before the search.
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
        if (s_.m_bFieldSelect) textEdit_.MoveTextValueCursor(key == PanelKey::Right);
        break;
    case PanelKey::Del: break;
    }
}

// ---- main menu ----

void PanelKeys::MainMenuOk()
{
    // Turns the cursor line into a screen number, line + 1. The same number means different
    // screens while running and when stopped, for example 5 is the clock or the program download,
    // so code that tests Screen() must test Running() too.
    const int line = Cursor() / 12;
    const bool running = Running();
    if (running && line > 6) return;
    const int screen = line + 1;
    // Stored before the action runs, since the device transfers go back to menu line Screen() - 1.
    s_.m_lcd[LcdSubmenu] = screen;
    // Matches the cell the cursor covers: a star hides the digits while a password is set,
    // otherwise they show as 0.
    const auto passwordGlyph = [&] { return Password() > 0 ? Glyph::Star : DigitGlyph(0); };
    switch (screen) {
    case 1:
        // The program and the parameter pages open only without a password; with one set, the
        // notice appears in their place.
        if (Password() == 0) {
            browser_.StartPanelProgramEdit();
        } else {
            ShowPasswordNotice(47);
        }
        break;
    case 2:
        if (Password() == 0) menu_.StartParameterPages();
        else ShowPasswordNotice(118);
        break;
    case 3:
        s_.m_nLcdCursor = 24;
        menu_.ShowRunStopScreen();
        s_.m_nGlyphUnderCursor = Glyph::MenuCursor;
        break;
    case 4:
        if (running) {
            PanelWriteToDevice();
        } else {
            menu_.ShowClearScreen();
            // The question starts on its first answer, the one that clears the program on OK.
            s_.m_nLcdCursor = 24;
            s_.m_nGlyphUnderCursor = Glyph::MenuCursor;
        }
        break;
    case 5:
        if (running) {
            menu_.ShowClockScreen();
            s_.m_nLcdCursor = 13;
            RefreshGlyph();
        } else {
            PanelWriteToDevice();
        }
        break;
    case 6:
        if (running) {
            menu_.ShowPasswordScreen();
            s_.m_nLcdCursor = 31;
            s_.m_nGlyphUnderCursor = passwordGlyph();
        } else {
            PanelReadFromDevice();
        }
        break;
    case 7:
        if (running) {
            s_.m_nListTopLine = 0;
            menu_.ShowLanguageScreen();
            s_.m_nLcdCursor = 0;
            s_.m_nGlyphUnderCursor = Glyph::MenuCursor;
        } else {
            settings_.OpenSystemSettings();
        }
        break;
    case 8:
        menu_.ShowClockScreen();
        s_.m_nLcdCursor = 13;
        RefreshGlyph();
        break;
    case 9: settings_.OpenAnalogSettings(); break;
    case 10:
        menu_.ShowPasswordScreen();
        s_.m_nLcdCursor = 31;
        s_.m_nGlyphUnderCursor = passwordGlyph();
        break;
    case 11: {
        s_.m_nListTopLine = 0;
        menu_.ShowLanguageScreen();
        // A language outside 1..7 (only a relay's reply can bring one) puts the cursor
        // on the first line.
        const int language = Language() >= 1 && Language() <= 7 ? Language() : 1;
        s_.m_nLcdCursor = 12 * (language - 1);
        if (language >= 5) s_.m_nListTopLine = language - 4;
        s_.m_nGlyphUnderCursor = Glyph::MenuCursor;
        break;
    }
    case 12: menu_.ShowYesNoScreen(); break;
    default: s_.m_lcd[LcdSubmenu] = 0; break;
    }
}

// ---- item screens ----

void PanelKeys::ItemScreenKey(PanelKey key)
{
    // Hands the key to the screen that is open. Screens whose numbers shift while running are
    // resolved first, and those with page classes of their own are passed on whole before the
    // clock, password, language and question screens are handled here.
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
        params_.ParamPageKey(key);
        return;
    }
    if (screen == 7 && !running) {
        settings_.SettingsKey(key);
        return;
    }
    if (screen == 9) {
        settings_.AnalogKey(key);
        return;
    }
    if (screen == 1) {
        // Outside browsing the keys of the program screen are dropped.
        if (s_.m_nPanelPwState == PwBrowsing) browser_.ProgramKey(key);
        return;
    }
    if (clockScreen) {
        switch (key) {
        case PanelKey::Sel:
            // The clock can be edited only while monitoring a relay; otherwise the screen just
            // shows it.
            if (host_.IsMonitoring()) StartClockEdit();
            break;
        case PanelKey::Up:
        case PanelKey::Down:
            if (!host_.IsMonitoring()) break;
            // Without an edit in progress the step is left out and the keys only redraw the clock.
            if (editing) menu_.StepClockField(up);
            menu_.ShowClockScreen();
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
                // The first ESC leaves the edit without sending anything to the relay; the next
                // one goes back to the menu.
                s_.m_nPanelPwState = PwBrowsing;
                if (screen == 8) {
                    menu_.ShowClockScreen();
                    RefreshGlyph();
                }
            } else {
                menu_.BackToMainMenu(screen - 1);
            }
            break;
        default: break;
        }
        return;
    }
    if (passwordScreen) {
        switch (key) {
        case PanelKey::Sel:
            // While running, each SEL starts again from zeros. On screen 10 the digits are kept,
            // and ApplyPassword clears them after a confirmed entry.
            if (screen == 6) {
                if (!running) break;
                s_.m_editCells.fill(0);
            }
            s_.m_nPanelPwState = PwEditing;
            menu_.ShowPasswordScreen();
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
                    menu_.ShowPasswordScreen();
                    RefreshGlyph();
                }
            } else {
                menu_.BackToMainMenu(screen - 1);
            }
            break;
        default: break;
        }
        return;
    }
    if (languageScreen) {
        if (step) {
            RestoreCursorCell();
            // The list has seven lines, so 6 is the last one.
            if (up) MenuUp(&s_.m_nListTopLine);
            else MenuDown(6, &s_.m_nListTopLine);
            RefreshGlyph();
        } else if (key == PanelKey::Ok) {
            ApplyLanguage();
        } else if (key == PanelKey::Esc) {
            menu_.BackToMainMenu(screen - 1);
            // Screen 7 is also the number of the settings pages, so leaving it puts those back to
            // their first page.
            if (screen == 7) s_.m_nSettingsPage = 1;
        }
        return;
    }
    switch (screen) {
    case 3:
    case 4:
    case 12:
        // While running, screen 4 is the program download and has no answers to move between.
        if (step && !(screen == 4 && running)) {
            RestoreCursorCell();
            QuestionMove(up);
            if (screen == 3) menu_.ShowRunStopScreen();
        } else if (key == PanelKey::Ok) {
            if (screen == 3) ApplyRunStop();
            else if (screen == 4) running ? PanelWriteToDevice() : ApplyClearProgram();
            else ApplyYesNo();
        } else if (key == PanelKey::Esc) {
            menu_.BackToMainMenu(screen - 1);
        }
        break;
    default:
        if (key == PanelKey::Esc) {
            menu_.BackToMainMenu(std::max(screen - 1, 0));
            if (screen == 7) s_.m_nSettingsPage = 1;
        }
        (void)move;
        break;
    }
}

// ---- confirm steps ----

void PanelKeys::ApplyPassword()
{
    if (s_.m_nPanelPwState != PwEditing) {
        if (s_.Screen() == 6 && !Running()) PanelReadFromDevice();
        return;
    }
    host_.MarkModified();
    const int entered = EnteredPassword();
    int& password = d_.m_settings.m_nPassword;
    // One entry both sets and removes the password. With 1234 stored, entering 1234 removes it and
    // another number leaves it unchanged; with none stored, the entered number becomes the
    // password, and 0 keeps it off.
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
    // The digits are wiped before the redraw so that the entered password does not stay in the
    // edit cells.
    std::fill(s_.m_editCells.begin() + 4, s_.m_editCells.begin() + 8, 0);
    s_.m_nPanelPwState = PwBrowsing;
    menu_.ShowPasswordScreen();
}

void PanelKeys::ApplyRunStop()
{
    // Cell 24 is the confirming answer; on the other one nothing runs or stops.
    if (s_.m_nLcdCursor == 24) host_.RunOrStop();
    s_.m_nLcdCursor = 24;
    s_.m_lcd[LcdSubmenu] = 0;
    menu_.ShowMainMenu();
    s_.m_nGlyphUnderCursor = Glyph::MenuCursor;
}

void PanelKeys::ApplyClearProgram()
{
    if (s_.m_nLcdCursor == 24) {
        host_.ClearProgram();
        d_.m_settings.m_nPassword = 0;
        host_.MarkModified();
    }
    menu_.BackToMainMenu(3);
}

void PanelKeys::PanelWriteToDevice()
{
    // Without a connection only a message appears; either way the panel returns to the menu line
    // it came from.
    if (host_.IsConnected()) host_.WriteToDevice();
    else host_.ShowMessage(StrPanelNotConnected);
    menu_.BackToMainMenu(s_.Screen() - 1);
}

void PanelKeys::PanelReadFromDevice()
{
    if (host_.IsConnected()) host_.ReadFromDevice();
    else host_.ShowMessage(StrPanelNotConnected);
    menu_.BackToMainMenu(s_.Screen() - 1);
}

void PanelKeys::ApplyLanguage()
{
    host_.MarkModified();
    d_.m_settings.m_nLanguage = Cursor() / 12 + 1;
    menu_.ShowLanguageScreen();
}

void PanelKeys::ApplyYesNo()
{
    s_.m_bInitialLadder = s_.m_nLcdCursor == 24 ? 1 : 0;
    menu_.BackToMainMenu(11);
}

void PanelKeys::ApplyClockToDevice()
{
    // Without a connection the edit stays open and the entered values are kept.
    if (!host_.IsConnected() || s_.m_nPanelPwState != PwEditing) return;
    s_.m_nPanelPwState = PwBrowsing;
    PanelClock c;
    c.weekday = s_.m_nEditWeekday;
    c.hour = s_.m_nEditHour;
    c.minute = s_.m_nEditMinute;
    c.year = s_.m_editCells[13] * 10 + s_.m_editCells[14];
    c.month = s_.m_nEditMonth;
    // The limit depends on year and month, so it is applied after both are set: a day can be
    // stepped to 31 and the month changed afterwards. The result also goes back into the edit
    // field, so the panel and the relay get the same day.
    s_.m_nEditDay = LimitDayOfMonth(c.year, c.month, s_.m_nEditDay);
    c.day = s_.m_nEditDay;
    menu_.ShowClockScreen();
    host_.WriteDeviceClock(c);
}

} // namespace dorvik
