#pragma once
// The ".lqd" program file: a fixed part of 7454 bytes and 3351 length-prefixed strings.
//
//   offset  bytes  content
//        0     14  "LVX17 Ver:3.00" (no terminator)
//       14      1  ModelCode + 128
//       15      1  ProgramPasswordSet (0 or 1)
//       16      4  ProgramPassword as "%04d", every digit OR 128
//       20      1  DeviceLanguage
//       21      3  CommentRowCount as "%03d"
//       24      2  DeviceOptions[0], DeviceOptions[1] (low bytes)
//       26   4802  LadderGrid byte i, LinkPlane byte i, for i = 0..2400
//     4828    800  CommentRowFlags
//     5628   1050  for n = 1..15: block records T n, C n, G n, R n, H n, L n, A n
//     6678     56  PwmParams
//     6734    720  TextScreens 1..15, 48 cells each (the spare bytes are not stored)
//     7454         strings: a length byte n and n characters each, in this order:
//                  symbols I, X, Q, Y, M, T, C, R, G, H, P, L; comment lines of
//                  display rows 0..799, lines 1..4 each; the 8 print titles.
//
// Reading is all or nothing: the file is checked whole before anything is stored; the
// tables change only when the file is complete and sound.
#include "ladder/program/ProgramTables.h"

#include "platform/FileAccess.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace selvan {

constexpr std::string_view ProgramFileHeader = "LVX17 Ver:3.00";

namespace ProgramFileOffset {
constexpr std::size_t Header = 0;
constexpr std::size_t ModelCode = 14;
constexpr std::size_t PasswordSet = 15;
constexpr std::size_t Password = 16;
constexpr std::size_t DeviceLanguage = 20;
constexpr std::size_t CommentRowCount = 21;
constexpr std::size_t DeviceOption1 = 24;
constexpr std::size_t DeviceOption2 = 25;
constexpr std::size_t GridAndLinks = 26;
constexpr std::size_t CommentRowFlags = 4828;
constexpr std::size_t BlockRecords = 5628;
constexpr std::size_t PwmParams = 6678;
constexpr std::size_t TextScreens = 6734;
constexpr std::size_t Strings = 7454;
} // namespace ProgramFileOffset

constexpr std::size_t ProgramFileFixedBytes = ProgramFileOffset::Strings;
constexpr int ProgramFileStringCount = SymbolCount + DisplayRowCount * CommentLinesPerRow + PrintTitleCount;
// The longest file the format can describe: every string 255 characters.
constexpr std::size_t ProgramFileMaxBytes = ProgramFileFixedBytes + ProgramFileStringCount * 256;

// Symbol kinds in the order in which the file stores them.
constexpr SymbolKind ProgramFileSymbolOrder[SymbolKindCount] = {
    SymbolKind::I, SymbolKind::X, SymbolKind::Q, SymbolKind::Y, SymbolKind::M, SymbolKind::T,
    SymbolKind::C, SymbolKind::R, SymbolKind::G, SymbolKind::H, SymbolKind::P, SymbolKind::L};

enum class ProgramFileError {
    None,
    CannotOpen,        // the file cannot be opened or read
    WrongHeader,       // not a program file of this kind
    Damaged,           // right header, but cut short or holding values the tables cannot take
    Unsavable,         // the tables hold values the file cannot carry
    CannotWrite,       // the file system refused the new file
};

struct ProgramFileResult {
    ProgramFileError error = ProgramFileError::None;
    std::string detail;                // what was wrong and where, for the report and the log
    platform::FileKind fileKind = platform::FileKind::Regular; // CannotOpen, CannotWrite: what the name stands for
    explicit operator bool() const { return error == ProgramFileError::None; }
};

// The whole file image of the tables.
std::vector<std::uint8_t> EncodeProgramFile(const ProgramTables& t);

// Checks that the tables can be written so that the reader takes them back: the
// comment-row count 0..600 and in agreement with the row flags, the password 0..9999,
// the language 0..6. Strings always fit (their buffers are the file's limits).
ProgramFileResult CheckSavable(const ProgramTables& t);

// Parses a file image into `staged`, writing only the saved tables and applying the
// read conversions (model byte AND 127, password digits, password flag 0/1, unknown
// comparator value kinds become "A", zero text cells become blanks). The image is
// checked whole first: on failure `tables` is left as it was.
ProgramFileResult DecodeProgramFile(std::span<const std::uint8_t> image, ProgramTables& tables);

// Reads a file opened read-only into the tables, all or nothing. On success the saved
// tables are replaced and LoadedFromFile is set; on failure nothing changes.
ProgramFileResult LoadProgramFile(const std::filesystem::path& file, ProgramTables& t);

// Writes the tables to a file: checked first, then written beside the target and
// renamed over it, so a failure keeps the previous file.
ProgramFileResult SaveProgramFile(const std::filesystem::path& file, const ProgramTables& t);

} // namespace selvan
