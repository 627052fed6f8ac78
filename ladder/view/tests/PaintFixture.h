#pragma once
// A small program on one page of the ladder view: grid, comment rows, symbols, run-time
// states, and the paint model built from them.
#include "ladder/program/DefaultParams.h"
#include "ladder/program/Junctions.h"
#include "ladder/view/LadderPaintModel.h"

#include <memory>
#include <string>

namespace selvan::test {

struct PaintFixture {
    std::unique_ptr<ProgramTables> t = std::make_unique<ProgramTables>();
    EditorState editor;
    RunTimeTables run;
    EditorViewTexts texts;
    LadderPaintEnvironment env;

    static constexpr int OriginX = 274;          // a 1024-pixel screen
    static constexpr int Rows = 8;

    PaintFixture()
    {
        InitStartValues(*t);
        LoadDefaultParams(*t);
        t->setting(Setting::RowsPerPage) = Rows;
        t->setting(Setting::ScreenWidth) = 1024;
        texts.StatusHeading = "I/O used";
        texts.StatusHeadingRunning = "I/O states";
        texts.FreeLabel = "Free:";
        texts.EditCaption = "Edit";
        texts.MonitorCaption = "Monitor";
        texts.SimulationCaption = "Simulation";
        texts.ElementLabel = "Element:";
        texts.SymbolLabel = "Symbol:";
        env.ladderOriginX = OriginX;
        env.texts = &texts;
        env.pcNow = LocalDateTime{3, 14, 25, 17, 6, 2026};   // Wednesday 17.06.2026, 14:25
    }

    std::uint8_t& grid(int line, int column)
    {
        return t->LadderGrid[static_cast<std::size_t>(ProgramTables::cellOffset(line, column))];
    }
    // op: two characters, e.g. "I1", "i1", "--", "D ".
    void contact(int line, int cell, const char* op)
    {
        grid(line, ContactColumn[cell]) = static_cast<std::uint8_t>(op[0]);
        grid(line, ContactColumn[cell] + 1) = static_cast<std::uint8_t>(op[1]);
    }
    void coil(int line, std::uint8_t code, const char* op)
    {
        grid(line, CoilColumn) = code;
        grid(line, CoilColumn + 1) = static_cast<std::uint8_t>(op[0]);
        grid(line, CoilColumn + 2) = static_cast<std::uint8_t>(op[1]);
    }
    // Join `line` to the line above at the junction right of contact cell `cell`.
    void link(int line, int cell)
    {
        t->LinkPlane[static_cast<std::size_t>(ProgramTables::cellOffset(line, JunctionColumn[cell]))] = LinkStored;
        RebuildJunctions(*t);
    }
    // Display row `row` becomes a comment row with `text` on its first line.
    void comment(int row, const std::string& text)
    {
        t->CommentRowFlags[static_cast<std::size_t>(row)] = 1;
        t->CommentTexts[static_cast<std::size_t>(row)][0] = text;
        ++t->setting(Setting::CommentRowCount);
        t->Mode.FullRedraw = true;
    }
    void cursor(int column, int row)
    {
        editor.CursorColumn = column;
        editor.CursorRow = row;
    }
    void simulateRunning()
    {
        t->Mode.SimulationMode = true;
        t->Mode.RunState = true;
    }
    void symbol(SymbolKind kind, int n, const std::string& name) { t->symbol(kind, n) = name; }
    std::uint8_t& state(StateRow row, int n) { return *run.state(row, n); }

    LadderPaintModel prepare() { return PrepareLadderPaint(*t, editor, run, env); }
};

} // namespace selvan::test
