#pragma once
// The editor's own row clipboard: whole display rows (ladder lines with their link
// bytes, comment rows with their texts) and the parameter records of the blocks that
// the held coils drive. It lives in the editor, not in the program, so it survives File
// New and file reads and carries rows from one program to another.
#include "ladder/program/BlockUsage.h"
#include "ladder/program/ProgramTables.h"

#include <array>
#include <cstdint>
#include <vector>

namespace selvan {

struct HeldRow {
    std::uint8_t Flag = 0;                                  // CommentRowFlags value: 1 comment row
    CommentText Comment{};                                  // comment rows
    std::array<std::uint8_t, LadderLineBytes> Grid{};       // ladder lines: LadderGrid bytes
    std::array<std::uint8_t, LadderLineBytes> Links{};      // and LinkPlane bytes
};

constexpr int HeldRecordBytes = BlockRecordBytes - 1;      // bytes 1..9; byte 0 is never copied
using HeldRecord = std::array<std::uint8_t, HeldRecordBytes>;

struct RowClipboard {
    bool RowClipboardFull = false;
    int ClipFirstRow = 0;                                   // 1-based display rows that were copied
    int ClipLastRow = 0;
    std::vector<HeldRow> Rows;                              // in row order
    BlockUsageMarks Used;                                   // blocks whose records are held
    std::array<std::array<HeldRecord, BlockRecordsPerKind>, UsageKindCount> Records{};
    std::array<std::uint8_t, PwmParamsBytes - 1> Pwm{};     // PwmParams bytes 1..55
};

// Copies display rows first..last (1-based, within the program) into the clipboard,
// with the records of the blocks that the held coils drive.
void FillRowClipboard(const ProgramTables& t, RowClipboard& clip, int firstRow, int lastRow);

// Writes the held records of every marked block back into the program.
void WriteBackHeldBlocks(const RowClipboard& clip, ProgramTables& t);

} // namespace selvan
