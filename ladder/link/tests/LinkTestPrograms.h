#pragma once
// Programs for the link tests: the defaults of a new program, and one that uses every
// record kind away from its default.
#include "ladder/program/ProgramTables.h"

#include <memory>

namespace selvan::linktest {

std::unique_ptr<ProgramTables> NewProgram();
// Lines in blocks 1, 2 and 50 (contacts normally open and closed, a connecting line, a D
// contact, set, reset, pulse and plain coils, links in every column), and every kind of
// record changed: timers with constant and referenced presets, counters in modes 1, 7
// and 8, comparators, weekly and date clock switches, text screens, PWM, data links,
// analog scalings.
std::unique_ptr<ProgramTables> FullProgram();
// Puts a cell's two characters at line 0..199, byte `column` of the grid.
void Put(ProgramTables& t, int line, int column, char a, char b);

} // namespace selvan::linktest
