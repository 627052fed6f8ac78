/*
 * Gives bounds-checked access to the program's fixed tables by operand number and puts those
 * tables into their two starting states. Symbol lookups go through symbolIndex, which flattens
 * kind and number into one index; block and text-screen lookups check the number and subtract one.
 * InitStartValues replaces the whole object, while ResetForNewProgram assigns chosen fields, so
 * whatever it does not name keeps its value.
 */
#include "ladder/program/ProgramTables.h"

#include <stdexcept>

namespace selvan {

int blockKindRecordCount(BlockKind kind)
{
    // Only the count differs: storage and block() cover 15 records for L and A too, so records
    // 9..15 of those kinds can still be reached.
    return (kind == BlockKind::L || kind == BlockKind::A) ? 8 : BlockRecordsPerKind;
}

int symbolIndex(SymbolKind kind, int number)
{
    const int k = static_cast<int>(kind);
    if (k < 0 || k >= SymbolKindCount) return -1;
    if (number < 1 || number > SymbolKindSize[k]) return -1;
    int index = 0;
    for (int i = 0; i < k; ++i) index += SymbolKindSize[i];
    return index + number - 1;
}

int symbolKindOfLetter(char letter)
{
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    for (int k = 0; k < SymbolKindCount; ++k)
        if (SymbolKindLetter[k] == letter) return k;
    return -1;
}

namespace {
void checkNumber(int number, int max, const char* what)
{
    if (number < 1 || number > max) throw std::out_of_range(std::string(what) + " number out of range");
}
} // namespace

BlockRecord& ProgramTables::block(BlockKind kind, int number)
{
    // Checked before the cast below, where number 0 would become a huge unsigned index. A kind
    // outside the table is caught by at().
    checkNumber(number, BlockRecordsPerKind, "block record");
    return BlockParamTable.at(static_cast<std::size_t>(kind))[static_cast<std::size_t>(number - 1)];
}

const BlockRecord& ProgramTables::block(BlockKind kind, int number) const
{
    checkNumber(number, BlockRecordsPerKind, "block record");
    return BlockParamTable.at(static_cast<std::size_t>(kind))[static_cast<std::size_t>(number - 1)];
}

TextScreen& ProgramTables::textScreen(int number)
{
    checkNumber(number, TextScreenCount, "text screen");
    return TextScreens[static_cast<std::size_t>(number - 1)];
}

const TextScreen& ProgramTables::textScreen(int number) const
{
    checkNumber(number, TextScreenCount, "text screen");
    return TextScreens[static_cast<std::size_t>(number - 1)];
}

SymbolName& ProgramTables::symbol(SymbolKind kind, int number)
{
    const int i = symbolIndex(kind, number);
    if (i < 0) throw std::out_of_range("symbol number out of range");
    return SymbolTable[static_cast<std::size_t>(i)];
}

const SymbolName& ProgramTables::symbol(SymbolKind kind, int number) const
{
    const int i = symbolIndex(kind, number);
    if (i < 0) throw std::out_of_range("symbol number out of range");
    return SymbolTable[static_cast<std::size_t>(i)];
}

void ProgramTables::setPrintTitle(int index, std::string_view text)
{
    const auto i = static_cast<std::size_t>(index);
    const auto capacity = static_cast<std::size_t>(PrintTitleCapacity[i]);
    // One character less than the field's capacity leaves room for the terminator: index 3 has
    // capacity 11 and keeps 10 characters, although its PrintTitle buffer is 51 long.
    PrintTitleFields.at(i).assign(text.substr(0, capacity - 1));
}

void InitStartValues(ProgramTables& t)
{
    // Must come first, since it wipes every field, ModelCode and the file names included.
    // LastGroupOffset is left at 0 here; ResetForNewProgram sets it.
    t = ProgramTables{};
    t.StationId = {'0', '0'};
    t.DeviceOptions[0] = 1;
    t.DeviceOptions[1] = 1;
    t.setting(Setting::PortNumber) = 1;
    t.setting(Setting::PrintFirstLine) = 1;
    t.setting(Setting::PrintLastLine) = LadderLineCount;
    t.PrintOptions = PrintOptionFlags{1, 1, 1, 1, 1};
    t.Mode.LadderView = true;
    t.Mode.ViewOption401 = true;
    t.Mode.ViewOption402 = true;
    t.Mode.ViewOption403 = true;
}

void ResetForNewProgram(ProgramTables& t, const std::string& currentDirectory)
{
    t.Mode.ProgramOpen = true;
    t.Mode.LoadedFromFile = false;
    t.Mode.Modified = false;
    t.Mode.SimulationMode = false;
    t.Mode.RunState = false;
    t.Mode.MonitorMode = false;
    t.Mode.ProgramPasswordSet = false;

    t.ProgramPassword = 0;
    t.DeviceLanguage = 0;
    t.setting(Setting::CommentRowCount) = 0;
    t.DeviceInitialMode = 0;
    t.LastGroupOffset = LastGroupOffsetValue;
    t.setting(Setting::PrintFirstLine) = 1;
    t.setting(Setting::PrintLastLine) = LadderLineCount;
    t.DeviceOptions[0] = 1;
    t.DeviceOptions[1] = 1;

    for (auto& s : t.SymbolTable) s.clear();
    for (auto& row : t.CommentTexts)
        for (auto& line : row) line.clear();
    for (auto& title : t.PrintTitleFields) title.clear();
    for (auto& screen : t.TextScreens) {
        screen.fill(' ');
        // The fill covers all 50 bytes, so the two spare ones are zeroed after it.
        screen[TextScreenCells] = 0;
        screen[TextScreenCells + 1] = 0;
    }
    for (auto& image : t.TextScreenImage) image.fill(' ');

    t.CurrentFileName = "None.lqd";
    t.CurrentBaseName = "None";
    t.CurrentDirectory = currentDirectory;
}

} // namespace selvan
