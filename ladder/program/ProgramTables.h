#pragma once
// The ladder program and the application state that every part of Selvan consults.
//
// Selvan has no document object: the program lives in fixed tables whose sizes and
// encodings are those of the ".lqd" file and of the relay itself. One ProgramTables
// instance is the program; the application owns it and passes it by reference, and
// tests make fresh ones.
//
// Encodings used throughout:
//  * operand numbers are one upper-case hex digit character, "1".."9", "A".."F";
//  * numeric block parameters are packed BCD, first digit in the high nibble;
//  * strings are zero-terminated in fixed buffers and never hold a line feed.
#include "ladder/program/FixedString.h"

#include <array>
#include <cstdint>
#include <string>

namespace selvan {

// ---- LadderGrid / LinkPlane --------------------------------------------------------
constexpr int LadderLineCount = 200;
constexpr int LadderLineBytes = 12;
constexpr int LadderGridBytes = 2401;          // 200 lines of 12 and one spare byte
constexpr int LastGroupOffsetValue = 2352;     // 12 x 196: first byte of the last 4-line group
constexpr int GroupLines = 4;

// Column of a cell's first byte within a line.
constexpr int ContactColumn[3] = {0, 3, 6};
constexpr int JunctionColumn[3] = {2, 5, 8};
constexpr int CoilColumn = 9;

// Junction glyph codes of the relay font written between contact cells.
constexpr std::uint8_t GlyphHorizontal = 45;   // '-'
constexpr std::uint8_t GlyphLinkDown = 3;      // a vertical link leaves downward only
constexpr std::uint8_t GlyphLinkThrough = 5;   // a link passes from above and downward
constexpr std::uint8_t GlyphLinkUp = 13;       // a link arrives from above only
constexpr std::uint8_t LinkStored = 3;         // LinkPlane junction byte: joined to the line above

// CoilCode: the coil function byte of a ladder line (byte 9).
constexpr std::uint8_t CoilPlain = 7;
constexpr std::uint8_t CoilSet = 226;
constexpr std::uint8_t CoilReset = 227;
constexpr std::uint8_t CoilPulse = 'P';        // toggle on Q/M/Y, paired timer on T

// ---- display rows and comment rows -------------------------------------------------
constexpr int DisplayRowCount = 800;
constexpr int MaxCommentRows = 600;
constexpr int CommentLinesPerRow = 4;
constexpr int CommentLineCapacity = 52;        // 51 characters and the terminator
using CommentLine = FixedString<CommentLineCapacity>;
using CommentText = std::array<CommentLine, CommentLinesPerRow>;

// ---- block records -----------------------------------------------------------------
constexpr int BlockRecordBytes = 10;
constexpr int BlockRecordsPerKind = 15;
using BlockRecord = std::array<std::uint8_t, BlockRecordBytes>;

// The kinds of BlockParamTable, in the order in which the program file stores them.
enum class BlockKind : int { T = 0, C, G, R, H, L, A };
constexpr int BlockKindCount = 7;
constexpr char BlockKindLetter[BlockKindCount] = {'T', 'C', 'G', 'R', 'H', 'L', 'A'};
// Records that a kind really uses: L and A use 1..8, the others 1..15.
int blockKindRecordCount(BlockKind kind);

constexpr int PwmParamsBytes = 56;

// RefByte: a parameter byte that names a live value in place of a BCD value.
constexpr bool isRefByte(std::uint8_t b) { return (b >> 4) > 9; }
constexpr bool isAnalogRef(std::uint8_t b) { return b >= 0xA1 && b <= 0xA8; }
constexpr bool isTimerRef(std::uint8_t b) { return b >= 0xB1 && b <= 0xBF; }
constexpr bool isCounterRef(std::uint8_t b) { return b >= 0xC1 && b <= 0xCF; }

// ---- text screens ------------------------------------------------------------------
constexpr int TextScreenCount = 15;
constexpr int TextScreenRows = 4;
constexpr int TextScreenColumns = 12;
constexpr int TextScreenCells = 48;
constexpr int TextScreenStride = 50;           // 48 cells and two spare bytes, not saved
using TextScreen = std::array<std::uint8_t, TextScreenStride>;
using TextScreenCellsArray = std::array<std::uint8_t, TextScreenCells>;

// ---- symbol names ------------------------------------------------------------------
// Kinds in the order of SymbolTable; the program file writes them in another order.
enum class SymbolKind : int { I = 0, Q, M, T, C, G, R, H, X, Y, P, L };
constexpr int SymbolKindCount = 12;
constexpr char SymbolKindLetter[SymbolKindCount] = {'I', 'Q', 'M', 'T', 'C', 'G', 'R', 'H', 'X', 'Y', 'P', 'L'};
constexpr int SymbolKindSize[SymbolKindCount] = {12, 8, 15, 15, 15, 15, 15, 15, 12, 12, 1, 8};
constexpr int SymbolCount = 143;
constexpr int SymbolCapacity = 13;             // 12 characters and the terminator
using SymbolName = FixedString<SymbolCapacity>;
// Index into SymbolTable of operand `number` (1-based) of `kind`, or -1 when out of range.
int symbolIndex(SymbolKind kind, int number);
// Symbol kind of an operand letter (upper or lower case), or -1.
int symbolKindOfLetter(char letter);

// ---- print titles ------------------------------------------------------------------
constexpr int PrintTitleCount = 8;
constexpr int PrintTitleCapacity[PrintTitleCount] = {27, 21, 25, 11, 11, 51, 51, 51};
using PrintTitle = FixedString<51>;

// ---- print options -----------------------------------------------------------------
// The five options of the print dialog, each 0 or 1; all 1 at program start, not saved.
struct PrintOptionFlags {
    std::uint8_t TwelveRungsPerPage = 0;       // 12 lines a ladder page and a title block, else 16
    std::uint8_t PrintSymbols = 0;             // symbol names under the ladder elements
    std::uint8_t PrintComments = 0;            // comment rows between the program lines
    std::uint8_t PrintBlockParams = 0;         // the function-block parameter pages
    std::uint8_t PrintTextScreens = 0;         // the text-screen pages
};

// ---- SettingsTable -----------------------------------------------------------------
constexpr int SettingsTableSize = 256;
// Named entries of SettingsTable.
namespace Setting {
constexpr int ScanIndex0 = 180;                // 180..183, 206, 207: block numbers for the scan steps
constexpr int SimA3 = 184, SimA4 = 185;        // raw analog inputs in hundredths of a volt
constexpr int SimA1 = 208, SimA2 = 209;
constexpr int SimA5 = 212, SimA6 = 213, SimA7 = 214, SimA8 = 215;
constexpr int ModelCode = 216;
constexpr int PanelShiftX = 217, PanelShiftY = 218;
constexpr int MonitorStep = 222;
constexpr int MonitorList0 = 224;              // 224..231
constexpr int PortNumber = 236;                // 1..8 (COM1..COM8)
constexpr int ProgressMax = 237;
constexpr int RowsPerPage = 238;
constexpr int CommentRowCount = 239;           // 0..600
constexpr int SymbolDisplayMode = 240;         // 0 operand and symbol, 1 operand, 2 symbol
constexpr int PrintFirstLine = 241, PrintLastLine = 242;
constexpr int ScreenWidth = 244, ScreenHeight = 245;
} // namespace Setting

// ---- ModeFlags ---------------------------------------------------------------------
struct ModeFlags {
    bool Linked = false;
    bool LoadedFromFile = false;
    bool HasFileName = false;
    bool SimulationMode = false;
    bool ProgramPasswordSet = false;
    bool PasswordForRead = false;
    bool Busy = false;
    bool RequestPending = false;
    bool ReadFromDevice = false;
    bool ViewOption401 = false;                // I/O status list
    bool ViewOption402 = false;                // element information balloon
    bool ViewOption403 = false;                // free-element count in the header
    bool FindOpen = false;
    bool ReplaceOpen = false;
    bool SimInShown = false;
    bool SimAnaInShown = false;
    bool SimHighInShown = false;
    bool SimExtAnaInShown = false;
    bool ProgramOpen = false;
    bool LadderView = false;                   // true: ladder view, false: panel view
    bool EditorCreated = false;
    bool PreviewOpen = false;
    bool RunState = false;
    bool DeviceRunning = false;                // the relay (or the simulation) is in RUN as far as known
    bool MonitorMode = false;
    bool QuietNew = false;
    bool LargeFonts = false;
    bool Modified = false;
    bool CtrlDown = false;
    bool OpenAtStart = false;
    bool FullRedraw = false;
    bool operator==(const ModeFlags&) const = default;
};

// ---- DeviceOptions -----------------------------------------------------------------
// The relay's six system-setting values. Held 0-based: DeviceOptions[0] is the first
// option (data-link role), DeviceOptions[1] the second, ..., DeviceOptions[5] the
// sixth (set by the model dialog). Only [0] and [1] are saved with the program;
// [2]..[5] keep their values across File New and file reads.
constexpr int DeviceOptionCount = 6;
constexpr int SavedDeviceOptionCount = 2;

struct ProgramTables {
    // The program proper (saved in the ".lqd" file).
    std::array<std::uint8_t, LadderGridBytes> LadderGrid{};
    std::array<std::uint8_t, LadderGridBytes> LinkPlane{};
    std::array<std::uint8_t, DisplayRowCount> CommentRowFlags{};   // 1 = comment row
    std::array<CommentText, DisplayRowCount> CommentTexts{};
    std::array<std::array<BlockRecord, BlockRecordsPerKind>, BlockKindCount> BlockParamTable{};
    std::array<std::uint8_t, PwmParamsBytes> PwmParams{};
    std::array<TextScreen, TextScreenCount> TextScreens{};
    std::array<SymbolName, SymbolCount> SymbolTable{};
    std::array<PrintTitle, PrintTitleCount> PrintTitleFields{};
    std::int32_t ProgramPassword = 0;          // 0..9999; ModeFlags::ProgramPasswordSet says it is set
    std::int32_t DeviceLanguage = 0;           // 0 English .. 6 Chinese
    std::array<std::int32_t, DeviceOptionCount> DeviceOptions{};  // 0-based, see above

    // Derived and run-time values (not saved).
    std::array<TextScreenCellsArray, TextScreenCount> TextScreenImage{};
    std::int32_t LastGroupOffset = 0;
    std::array<std::int32_t, SettingsTableSize> SettingsTable{};

    PrintOptionFlags PrintOptions{};

    // Device settings (not saved).
    std::array<char, 2> StationId{};           // two ASCII digits, "00" at start
    std::int32_t DeviceInitialMode = 0;

    // Application state.
    ModeFlags Mode;
    std::int32_t LastKey = 0;                  // virtual-key code of the last key forwarded to the editor
    std::string CurrentFileName;
    std::string CurrentBaseName;
    std::string CurrentDirectory;

    // ---- access helpers ----
    std::int32_t& setting(int index) { return SettingsTable.at(static_cast<std::size_t>(index)); }
    std::int32_t setting(int index) const { return SettingsTable.at(static_cast<std::size_t>(index)); }
    int ModelCode() const { return setting(Setting::ModelCode); }
    int CommentRowCount() const { return setting(Setting::CommentRowCount); }
    int RowsPerPage() const { return setting(Setting::RowsPerPage); }

    // Record `number` (1..15) of a kind. Throws std::out_of_range outside 1..15: a
    // number from outside data is checked where it enters, so this is a program error.
    BlockRecord& block(BlockKind kind, int number);
    const BlockRecord& block(BlockKind kind, int number) const;

    // Screen `number` (1..15); same rule as block().
    TextScreen& textScreen(int number);
    const TextScreen& textScreen(int number) const;

    SymbolName& symbol(SymbolKind kind, int number);
    const SymbolName& symbol(SymbolKind kind, int number) const;

    // Sets a print title, cut to that field's own capacity.
    void setPrintTitle(int index, std::string_view text);

    // Byte offset of (line, column) in LadderGrid / LinkPlane.
    static constexpr int cellOffset(int line, int column) { return line * LadderLineBytes + column; }
};

// The state at program start: every table zero, then StationId "00", DeviceOptions
// [0] and [1] = 1, PortNumber 1, print range 1..200, every print option on, ladder
// view and the three view options on. No program is open.
void InitStartValues(ProgramTables& t);

// The reset values that File New sets. `currentDirectory` becomes CurrentDirectory.
// Keeps ModelCode, StationId, DeviceOptions[2..5], PortNumber, SymbolDisplayMode,
// Linked, LadderView and the view options.
void ResetForNewProgram(ProgramTables& t, const std::string& currentDirectory);

} // namespace selvan
