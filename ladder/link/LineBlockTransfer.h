#pragma once
// The ladder lines on the link: "LW" frames and "LR" replies carry a LineBlock, four
// program lines b*4-3 .. b*4 (b = 1..50), as 39 characters after the block number:
// the contacts column by column, a LinkNibble after each column, then the four coils.
#include "ladder/link/TransferFields.h"
#include "ladder/program/ProgramTables.h"

#include <optional>
#include <string>
#include <string_view>

namespace selvan {

constexpr int LineBlockCount = 50;
constexpr int LineBlockBytes = GroupLines * LadderLineBytes;   // 48 grid bytes
constexpr std::size_t LinesWriteFrameBytes = 51;

// CoilCode on the line: '1' normal (7), '2' set (226), '3' reset (227), '4' the 'P' coil,
// ' ' no coil; any other grid byte travels as ' '.
char CoilCodeCharacter(std::uint8_t coil);
// The grid byte of a CoilCode character; nullopt for a character outside the set.
std::optional<std::uint8_t> CoilCodeOfCharacter(char c);

// The LinkNibble of contact column c (0..2) of block b: bit 3 line 1 .. bit 0 line 4, set
// where the line's junction glyph after that column shows a link from above (13 or 5).
char LinkNibble(const ProgramTables& t, int block, int column);

// True when every one of the block's 48 grid bytes is ' ' or 0: the block is not sent.
bool LineBlockIsBlank(const ProgramTables& t, int block);
// "LW" parameters of block 1..50: "%02d" and the 39 characters.
std::string EncodeLineBlock(const ProgramTables& t, int block);
// Stores the data of an "LR" reply (bytes 7..47) for block b. Block 1 first blanks the
// whole grid and link plane. Nothing is stored when any field is wrong.
TransferCheck DecodeLineBlock(ProgramTables& t, int block, std::string_view replyData);

// Whether the "LW" parameters `text` of block b come back from the relay as the grid
// holds the block: no byte that cuts a frame, a text the reader accepts, and the same
// contacts and coils read back (a blank for a 0). `scratch` is working space of the
// caller's; its contents do not matter.
TransferCheck CheckLineBlockCarried(const ProgramTables& t, ProgramTables& scratch, int block, std::string_view text);

} // namespace selvan
