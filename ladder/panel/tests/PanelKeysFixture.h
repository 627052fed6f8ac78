/*
 * Drives the panel keys without a device or a window. A key press goes through PanelKeys, which
 * works on the same program tables and panel state that a test prepares and checks, while its
 * calls outwards end in recorders. A test sets the state, presses keys, then compares LCD rows,
 * tables and recorded calls. The recorders keep growing during a test, so one that wants the calls
 * of a single step clears them first.
 */
#pragma once
// A fresh program and panel for driving the panel keys: recording panel routines and
// editor codes, the screen buffers filled with recognisable texts, and helpers that
// read LCD rows and write program lines as text.
#include "ladder/panel/PanelKeys.h"
#include "ladder/program/DefaultParams.h"
#include "ladder/program/Junctions.h"
#include "platform/Messages.h"
#include "tests/support/InertEditorParts.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace selvan::test {

// Draws nothing: a call leaves its name in the list, and the LCD cells stay as they were. Rows
// that the real routines would draw can't be checked through this class.
class RecordingRoutines : public PanelRoutines {
public:
    void ShowPanelHomeScreen() override { calls.push_back("home"); }
    void ShowInitialScreen() override { calls.push_back("initial"); }
    void SetPanelRunStopWord() override { calls.push_back("runstop"); }
    void LoadDeviceLanguageTexts() override { calls.push_back("language"); }
    void RenderTextScreen(int n) override { calls.push_back("render " + std::to_string(n)); }
    void FillTextScreenLiveValues(int n) override { calls.push_back("live " + std::to_string(n)); }
    std::vector<std::string> calls;
};

class RecordingCodes : public EditorCodeReceiver {
public:
    int EditorCommand(int code, int tag) override
    {
        // Calls with another tag are dropped without a trace, so an empty list proves no more than
        // that no editor code was sent.
        if (tag == EditorCodeTag) codes.push_back(static_cast<EditorCode>(code));
        return 0;
    }
    std::vector<EditorCode> codes;
};

// Writes just the characters given, with no padding and no bounds check. Cells behind a shorter
// text keep their old content, and the caller must make sure that `at` plus the length fits the
// buffer.
template <typename Cells>
void PutText(Cells& cells, int at, std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) cells[static_cast<std::size_t>(at) + i] = static_cast<std::uint8_t>(text[i]);
}

template <typename Cells>
std::string RowText(const Cells& cells, int row)
{
    return std::string(cells.begin() + row * 12, cells.begin() + row * 12 + 12);
}

class PanelKeysTest : public ::testing::Test {
protected:
    ProgramTables t;
    RunTimeTables run;
    PanelState p;
    RecordingRoutines routines;
    RecordingCodes codes;
    EditorState editorState;
    platform::RecordingMessageSink messages;
    InertElementDialogs dialogs;
    LadderEditor ladder{t, editorState, messages, dialogs};
    std::vector<int> modeTexts;
    // Members are built in the order of declaration, so the tables, recorders and ladder editor
    // must stay above the keys that are given them.
    PanelKeys keys{{t, run, p, routines, codes, ladder, [this](int id) { modeTexts.push_back(id); }}};

    PanelKeysTest()
    {
        InitStartValues(t);
        LoadDefaultParams(t);
        // Must follow the loading of the tables, because the junctions are worked out from the
        // ladder grid.
        RebuildJunctions(t);
        // Starts with the notice count used up, so that a key which starts a notice shows as a
        // drop to 0.
        p.PanelOverlayTicks = 3;
        // Blanks come first because PutText doesn't pad, and the row checks compare all 12 cells.
        for (auto* screen : {&p.PanelYesNoScreen, &p.PanelClearProgScreen, &p.InitialScreenText,
                             &p.PanelPasswordScreen, &p.PanelDeleteLinePrompt, &p.PanelClearBlockScreen,
                             &p.PanelAnalogSetScreen})
            screen->fill(' ');
        p.PanelMenuBuffer.fill(' ');
        // The text starts one cell in, since the first cell of a menu row belongs to the pointer.
        for (int k = 0; k < 12; ++k) PutText(p.PanelMenuBuffer, 12 * k + 1, "ITEM" + std::to_string(k));
        // Cells 24 and 36 begin rows 2 and 3, the values that the choice rows of the prompts take.
        PutText(p.PanelYesNoScreen, 24, " YES");
        PutText(p.PanelYesNoScreen, 36, " NO");
        p.PanelRunStopRows.fill(' ');
        PutText(p.PanelRunStopRows, 0, "RUN PROG.");
        PutText(p.PanelRunStopRows, 12, "STOP PROG.");
        PutText(p.PanelClearProgScreen, 0, "CLEAR PROG.");
        PutText(p.InitialScreenText, 0, "INITIAL");
        PutText(p.InitialScreenText, 24, " LADDER");
        PutText(p.InitialScreenText, 36, " ZIR");
        PutText(p.PanelPasswordScreen, 0, "PASSWORD");
        p.PanelSettingsScreen.fill(' ');
        for (int k = 0; k < 7; ++k) PutText(p.PanelSettingsScreen, 12 * k, "SET" + std::to_string(k));
        PutText(p.PanelDeleteLinePrompt, 24, "DELETE LINE");
        for (int k = 0; k < 7; ++k) {
            p.PanelBlockScreens[static_cast<std::size_t>(k)].fill(' ');
            PutText(p.PanelBlockScreens[static_cast<std::size_t>(k)], 0, "BLOCK" + std::to_string(k));
        }
    }

    void press(std::initializer_list<PanelKeyCode> sequence)
    {
        for (PanelKeyCode key : sequence) keys.Press(static_cast<int>(key));
    }
    void pressSel(PanelKeyCode key)
    {
        // Stands for SEL held down during another key. Pressing K::Sel as a key of its own is a
        // different input, which starts an edit.
        p.PanelSelModifier = true;
        keys.Press(static_cast<int>(key));
        p.PanelSelModifier = false;
    }
    std::string lcd(int row) const { return RowText(p.LcdScreen, row); }
    // Ladder line `line` (0..199) as text, 12 cells.
    std::string line(int n) const { return RowText(t.LadderGrid, n); }
    // Text under 12 characters leaves the end of the line as it was, and longer text would run
    // into the next line.
    void setLine(int n, std::string_view text)
    {
        PutText(t.LadderGrid, n * 12, text);
        RebuildJunctions(t);
    }
    // The main menu with item `item` chosen by DOWN presses.
    void openItem(int item)
    {
        // Forcing the home state makes ESC open the menu afresh at item 0, whatever screen was
        // left open, so the DOWN presses count from a known place.
        p.PanelMenuState = PanelStates::Home;
        keys.PanelEscape();
        for (int i = 0; i < item; ++i) keys.PanelKeyDown();
        keys.PanelKeyOk();
    }
};

} // namespace selvan::test
