#pragma once
// The editor fixture with the keyboard and mouse of the ladder view: a window that
// records scrolling, pointer shapes, beeps and popups.
#include "EditorFixture.h"

#include "ladder/editor/EditorTexts.h"
#include "ladder/editor/LadderInput.h"
#include "ladder/program/VirtualKeys.h"

#include <string>
#include <vector>

namespace selvan::test {

class FakeInputWindow : public EditorView, public EditorInputWindow {
public:
    // EditorView
    void Repaint(bool) override { ++repaints; }
    void RepaintChanges() override {}
    void SetScrollRange(int first, int last) override { rangeFirst = first, rangeLast = last; }
    void SetScrollPos(int position) override { scrollPos = position; }
    void CloseEditorWindow() override {}
    // EditorInputWindow
    void SetPointerShape(int id) override { pointer = id; }
    void WarningBeep() override { ++beeps; }
    void TrackRowPopup(int x, int y) override { popups.push_back({x, y}); }

    int repaints = 0;
    int rangeFirst = -1, rangeLast = -1;
    int scrollPos = -1;
    int pointer = -1;
    int beeps = 0;
    struct Point { int x, y; };
    std::vector<Point> popups;
};

class InputTest : public EditorTest {
protected:
    static constexpr int OriginX = 100;       // LadderOriginX of the tests
    static constexpr int GridX = OriginX + 40;

    InputTest() { input.SetLadderOriginX(OriginX); }

    void key(int vkCode) { input.EvKeyDown(vkCode); }
    void keyUp(int vkCode) { input.EvKeyUp(vkCode); }
    void letter(char c) { key(vk::letter(c)); }
    void ctrlLetter(char c)
    {
        key(vk::Control);
        letter(c);
        keyUp(vk::Control);
    }
    void shiftLetter(char c)
    {
        key(vk::Shift);
        letter(c);
        keyUp(vk::Shift);
    }
    // The centre of page row `row`, column `column` (0..6) of the grid.
    void hover(int column, int row) { input.EvMouseMove(GridX + column * 60 + 30, 35 + row * 60 + 30); }
    void click(int column, int row)
    {
        hover(column, row);
        input.EvLButtonDown();
        input.EvLButtonUp();
    }
    void doubleClick(int column, int row)
    {
        click(column, row);
        input.EvLButtonDblClk();
        input.EvLButtonUp();
    }
    // The nine cell bytes of a line (junction columns left out), as lineText shows them.
    std::string cells(int line) const
    {
        const std::string s = lineText(line);
        return s.substr(0, 2) + s.substr(3, 2) + s.substr(6, 2) + s.substr(9, 3);
    }

    FakeInputWindow window;
    LadderInput input{*t, state, editor, window, window};
};

} // namespace selvan::test
