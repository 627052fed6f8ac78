#pragma once
// The state of the single ladder editor window (EditorWindow) that is not part of the
// program: cursor, scroll position, hover, tools, the row selection and the row
// clipboard, the simulation time counters, the panel-key state and the model-dependent
// panel layout. Widget-free, so that the keyboard, the mouse, the emulated panel and the
// tests drive the same operations.
#include "ladder/editor/PanelLayout.h"
#include "ladder/editor/RowClipboard.h"
#include "ladder/program/Junctions.h"
#include "ladder/sim/SimTime.h"

#include <array>
#include <cstdint>

namespace selvan {

// The simulation time counters (SimTicks ... SimMinutes) are the scan's part of it.
struct EditorState : SimTimeCounters {
    // Cursor and scrolling. CursorColumn: 0, 2, 4 contact cells; 1, 3, 5 link
    // positions; 6 the coil cell. CursorRow is the page row. ScrollOffset is the top
    // display row of the page times RowsPerPage. The cursor's display row is
    // ScrollOffset / RowsPerPage + CursorRow.
    int CursorColumn = 0;
    int CursorRow = 0;
    int ScrollOffset = 0;

    // Pointer and tools.
    int HoverColumn = 0;
    int HoverRow = 0;
    int CurrentTool = 0;                 // palette tool 0..18, 0 = none
    int PanelKey = 0;                    // panel key or control under the pointer
    bool HoverValid = false;
    bool HoverBlockCoil = false;

    // Panel keys.
    bool SelHoldActive = false;
    bool SelHoldShown = false;
    bool PanelKeyPressed = false;
    bool PanelKeyArmed = false;
    int SelHoldTicks = 0;

    // Last choices per operand kind, used as the presets of the next entry.
    std::array<int, 9> LastNumber{1, 1, 1, 1, 1, 1, 1, 1, 1};
    std::array<std::uint8_t, 10> LastNcFlag{};

    // Modifier keys held in the ladder view.
    bool ShiftDown = false;
    bool EditorCtrlDown = false;

    // Simulated analog input digit chosen per input A1..A4.
    std::array<int, 4> AnalogDigitCursor{};

    int LastShownTextScreen = 0;

    // Row selection (display rows).
    int SelectionFirstRow = 0;
    int SelectionLastRow = 0;
    int SelectionDrawnFirst = 0;
    int SelectionDrawnLast = 0;

    // Row clipboard: survives new and loaded programs.
    RowClipboard RowClip;

    // Vertical links carried through comment rows, per junction and display row.
    CommentLinkFlagArrays CommentLinkFlags{};

    // Front-panel picture offsets of the current model.
    PanelLayoutOffsets Layout;

    // What the ladder view painted last: header, status list and balloon memories, and
    // the block of the element information balloon (published for the monitor poll).
    std::array<std::uint8_t, 4> PaintMemories{};
    struct ElementInfoMemory {
        int InfoRow = 0;
        bool RowChanged = false;
        bool Drawn = false;
        int Row = 0;
        int Kind = 0;
        int Number = 0;
        bool Paired = false;
        int InfoKind = 0;                // the published selection
        int InfoNumber = 0;
        bool InfoPaired = false;
        // Live values the balloon refers to (pairs A, B, C): value kind 1 timer current
        // value, 2 counter current value, 4 analog input, 0 none; and the number.
        struct ValueRef {
            int kind = 0;
            int number = 0;
            bool operator==(const ValueRef&) const = default;
        };
        std::array<ValueRef, 3> InfoValueRefs{};
    } ElementInfo;

    // The cursor's display row.
    int cursorDisplayRow(int rowsPerPage) const
    {
        return (rowsPerPage > 0 ? ScrollOffset / rowsPerPage : 0) + CursorRow;
    }
};

} // namespace selvan
