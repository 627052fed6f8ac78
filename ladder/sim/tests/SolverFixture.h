#pragma once
// A small program under simulation: grid helpers and one scan at a time.
#include "ladder/editor/EditorState.h"
#include "ladder/program/DefaultParams.h"
#include "ladder/program/Junctions.h"
#include "ladder/sim/RungSolver.h"

#include <memory>

namespace selvan::test {

struct SolverFixture {
    std::unique_ptr<ProgramTables> t = std::make_unique<ProgramTables>();
    RunTimeTables run;
    EditorState editor;

    SolverFixture()
    {
        LoadDefaultParams(*t);
        ResetRunTimeTables(run, *t, ResetForm::Start);
    }

    ScanContext ctx() { return ScanContext{*t, run, editor}; }

    std::uint8_t& grid(int line, int column)
    {
        return t->LadderGrid[static_cast<std::size_t>(ProgramTables::cellOffset(line, column))];
    }
    // op: two characters, e.g. "I1", "i1", "--", "D-".
    void contact(int line, int cell, const char* op)
    {
        grid(line, ContactColumn[cell]) = static_cast<std::uint8_t>(op[0]);
        grid(line, ContactColumn[cell] + 1) = static_cast<std::uint8_t>(op[1]);
    }
    // A line of three contacts and a coil; "--" for a straight connection.
    void line(int l, const char* c1, const char* c2, const char* c3, std::uint8_t code, const char* coilOp)
    {
        contact(l, 0, c1);
        contact(l, 1, c2);
        contact(l, 2, c3);
        grid(l, CoilColumn) = code;
        grid(l, CoilColumn + 1) = static_cast<std::uint8_t>(coilOp[0]);
        grid(l, CoilColumn + 2) = static_cast<std::uint8_t>(coilOp[1]);
    }
    // Join `line` to the line above at the junction right of contact cell `cell`.
    void link(int line, int cell)
    {
        t->LinkPlane[static_cast<std::size_t>(ProgramTables::cellOffset(line, JunctionColumn[cell]))] = LinkStored;
    }

    std::uint8_t& state(StateRow row, int n) { return *run.state(row, n); }
    bool powered(int line, int cell) const
    {
        return run.PowerFlowPlane[static_cast<std::size_t>(ProgramTables::cellOffset(line, JunctionColumn[cell]))] == 1;
    }

    void scan()
    {
        RebuildJunctions(*t);
        auto c = ctx();
        SimSolveRungs(c);
    }
};

} // namespace selvan::test
