#pragma once
// Small ladder programs for the tests of the printing.
#include "ladder/program/ProgramTables.h"

#include <memory>
#include <string>
#include <string_view>

namespace selvan::printtest {

// The tables at program start with an empty program (every grid byte a blank).
inline std::unique_ptr<ProgramTables> EmptyProgram(int model = 0)
{
    auto t = std::make_unique<ProgramTables>();
    InitStartValues(*t);
    ResetForNewProgram(*t, "");
    t->LadderGrid.fill(' ');
    t->setting(Setting::ModelCode) = model;
    return t;
}

// Writes the 12 bytes of program line `line`.
inline void SetLine(ProgramTables& t, int line, std::string_view bytes)
{
    for (int i = 0; i < LadderLineBytes && i < static_cast<int>(bytes.size()); ++i)
        t.LadderGrid[static_cast<std::size_t>(ProgramTables::cellOffset(line, i))] = static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(i)]);
}

// Inserts a comment row at display row `row` (the rows below move down).
inline void AddCommentRow(ProgramTables& t, int row)
{
    for (int r = DisplayRowCount - 1; r > row; --r) t.CommentRowFlags[static_cast<std::size_t>(r)] = t.CommentRowFlags[static_cast<std::size_t>(r - 1)];
    t.CommentRowFlags[static_cast<std::size_t>(row)] = 1;
    ++t.setting(Setting::CommentRowCount);
}

} // namespace selvan::printtest

namespace selvan::printtest {

// A small program that touches every kind of page content: contacts of both kinds, a
// one-shot contact, set, reset, pulse and plain coils, a vertical link through a comment
// row, symbol names, title fields, block parameters of every section and two text screens.
inline std::unique_ptr<ProgramTables> DemoProgram(int model = 52)
{
    auto t = EmptyProgram(model);
    const std::uint8_t plain = CoilPlain;
    SetLine(*t, 0, std::string{'I', '1', '-', 'i', '2', '-', 'M', '3', '\x03', static_cast<char>(plain), 'Q', '1'});
    SetLine(*t, 1, std::string{'X', '1', '-', '-', '-', '-', '-', '-', '\x0d', static_cast<char>(plain), 'Q', '2'});
    SetLine(*t, 2, std::string{'T', '1', '-', '-', '-', '-', '-', '-', '-', static_cast<char>(CoilSet), 'M', '5'});
    SetLine(*t, 3, std::string{'c', '2', '-', 'D', '-', '-', '-', '-', '-', static_cast<char>(CoilReset), 'M', '5'});
    SetLine(*t, 4, std::string{'G', '1', '-', 'r', '2', '-', '-', '-', '-', 'P', 'T', '3'});
    SetLine(*t, 5, std::string{'I', '3', '-', '-', '-', '-', '-', '-', '-', static_cast<char>(plain), 'C', '1'});
    SetLine(*t, 6, std::string{'I', '4', '-', '-', '-', '-', '-', '-', '-', static_cast<char>(plain), 'H', '1'});
    SetLine(*t, 7, std::string{'I', '5', '-', '-', '-', '-', '-', '-', '-', static_cast<char>(plain), 'L', '1'});
    SetLine(*t, 8, std::string{'I', '6', '-', '-', '-', '-', '-', '-', '-', static_cast<char>(plain), 'P', '1'});
    AddCommentRow(*t, 1);
    t->CommentTexts[1][0] = "Motor start with interlock";
    t->CommentTexts[1][1] = "Second line of the comment";

    t->symbol(SymbolKind::I, 1) = "START";
    t->symbol(SymbolKind::I, 2) = "STOP_BUTTON1";
    t->symbol(SymbolKind::M, 3) = "INTERLOCK";
    t->symbol(SymbolKind::Q, 1) = "MOTOR_ON";

    t->setPrintTitle(0, "Example Machines Ltd");
    t->setPrintTitle(1, "Conveyor 3");
    t->setPrintTitle(2, "conveyor3.lqd");
    t->setPrintTitle(3, "2026-12-14");
    t->setPrintTitle(4, "J. Smith");
    t->setPrintTitle(5, "Start and stop of the conveyor motor");
    t->setPrintTitle(6, "Remark line two");
    t->setPrintTitle(7, "Remark line three");

    t->block(BlockKind::T, 1) = {0x81, 0x12, 0x01, 0x50, 0, 0, 0, 0, 0, 0};
    t->block(BlockKind::T, 3) = {0x83, 0x73, 0x00, 0x30, 'I', '3', 0, 0, 0, 0};
    t->block(BlockKind::C, 1) = {0x81, 0x10, 0x00, 0x01, 'I', '4', 'I', '5', 0x00, 0};
    t->block(BlockKind::R, 1) = {0x81, 0x10, 0x01, 0x05, 0x08, 0x00, 0x17, 0x30, 0, 0};
    t->block(BlockKind::G, 1) = {0x81, 0x40, 0x05, 0x00, '1', '2', 'A', 'A', 0, 0};
    t->block(BlockKind::H, 1) = {0x81, 0x10, 0, 0, 0, 0, 0, 0, 0, 0};
    t->block(BlockKind::L, 1) = {0x81, 0x41, 'I', '1', 0, 0, 0, 0, 0, 0};
    t->PwmParams[1] = 1;
    const std::uint8_t step1[6] = {0x00, 0x10, 0x00, 0x00, 0x05, 0x00};
    for (int i = 0; i < 6; ++i) t->PwmParams[static_cast<std::size_t>(2 + i)] = step1[i];
    const char selectors[6] = {'I', '7', 'I', '8', 'M', '1'};
    for (int i = 0; i < 6; ++i) t->PwmParams[static_cast<std::size_t>(50 + i)] = static_cast<std::uint8_t>(selectors[i]);
    t->StationId = {'1', '3'};

    const std::string_view screen1 = "HELLO WORLD TEMP  23.5 C   PRESS OK    ";
    for (std::size_t i = 0; i < screen1.size(); ++i) t->TextScreenImage[0][i] = static_cast<std::uint8_t>(screen1[i]);
    const std::string_view screen15 = "LAST SCREEN ";
    for (std::size_t i = 0; i < screen15.size(); ++i) t->TextScreenImage[14][i] = static_cast<std::uint8_t>(screen15[i]);
    return t;
}

} // namespace selvan::printtest
