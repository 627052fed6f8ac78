#pragma once
// Dorvik's command numbers, the menu bar and the toolbars as data. The window builds
// its menus and bars from these tables; the text of a command is the string with the
// command's number.
#include <array>
#include <span>
#include <vector>

namespace dorvik {

namespace cmd {
// Application and files.
inline constexpr int NewDiagram = 32773;
inline constexpr int CloseAll = 32774;
inline constexpr int FileNew = 57600;
inline constexpr int FileOpen = 57601;
inline constexpr int FileClose = 57602;
inline constexpr int FileSave = 57603;
inline constexpr int FileSaveAs = 57604;
inline constexpr int PrintSetup = 57606;
inline constexpr int Print = 57607;
inline constexpr int PrintPreview = 57609;
inline constexpr int Exit = 57665;
inline constexpr int About = 57664;
inline constexpr int Help = 32817;
inline constexpr int LanguageEnglish = 33040;
inline constexpr int LanguageSimplified = 33041;
inline constexpr int LanguageTraditional = 33042;
// Edit.
inline constexpr int Undo = 57643;
inline constexpr int Redo = 57644;
inline constexpr int Cut = 57635;
inline constexpr int Copy = 57634;
inline constexpr int Paste = 57637;
inline constexpr int Delete = 32779;
inline constexpr int SelectAll = 57642;
inline constexpr int Find = 57636;
inline constexpr int PasteHere = 32916;
inline constexpr int DeleteAllTexts = 32818;
inline constexpr int AlignTop = 32808;
inline constexpr int AlignBottom = 32809;
inline constexpr int AlignLeft = 32810;
inline constexpr int AlignRight = 32811;
// View and diagram.
inline constexpr int ZoomOut = 32819;
inline constexpr int ZoomIn = 32820;
inline constexpr int ZoomReset = 32917;
inline constexpr int ToolSelect = 32868;
inline constexpr int ToolConnect = 32869;
inline constexpr int ToolText = 32875;
inline constexpr int ToolSplit = 32873;
inline constexpr int PaletteA = 32870;
inline constexpr int PaletteB = 32871;
inline constexpr int PaletteC = 32872;
inline constexpr int ChangeModel = 32776;
inline constexpr int PageCount = 32918;
inline constexpr int ProgramInfo = 32922;
inline constexpr int NameTable = 32783;
inline constexpr int BlockList = 32831;
inline constexpr int ScreenEditor = 32782;
inline constexpr int BlockListOfSelection = 32785;
inline constexpr int AutoArrange = 32805;
inline constexpr int ShowToolbars = 59392;
inline constexpr int ShowStatusBar = 59393;
// Simulation and panel.
inline constexpr int Simulation = 32833;
inline constexpr int PanelView = 32777;
inline constexpr int DiagramView = 32778;
inline constexpr int SimIoPanel = 32821;
inline constexpr int SimAnalogPanel = 33046;
inline constexpr int SimHsFreqPanel = 33039;
inline constexpr int SimLinkPanel = 32970;
inline constexpr int AnalogSliders = 2022;
inline constexpr int ToggleFlag32804 = 32804;
// Relay.
inline constexpr int DeviceConnect = 32796;
inline constexpr int DeviceRead = 32791;
inline constexpr int DeviceWrite = 32792;
inline constexpr int DeviceRun = 32788;
inline constexpr int DeviceStop = 32789;
inline constexpr int DeviceMonitor = 32786;
inline constexpr int DeviceClock = 32793;
inline constexpr int DeviceLanguage = 32794;
inline constexpr int DevicePassword = 32795;
inline constexpr int DeviceSettings = 32920;
// Window.
inline constexpr int WindowCascade = 57650;
inline constexpr int WindowTile = 57651;
} // namespace cmd

// A block tool: its command and the block type it places.
struct BlockTool {
    int command;
    int itemType;
};
// The block tools of the block types' descriptors, in palette order: inputs and
// outputs, logic, function blocks, each palette in its types' order.
std::vector<BlockTool> MakeBlockTools();
inline const std::vector<BlockTool> BlockTools = MakeBlockTools();
// The block tools of each palette: A inputs and outputs, B logic, C function blocks.
std::span<const BlockTool> PaletteTools(int palette);

// One entry of a drop-down menu: a command, a separator (0), or a sub-menu (a title
// string and its entries).
struct MenuEntry {
    int command = 0;
    int subTitle = 0;
    std::vector<MenuEntry> sub;
};
struct MenuDefinition {
    int title;
    std::vector<MenuEntry> entries;
};
// The menu bar, left to right.
const std::vector<MenuDefinition>& MenuBar();

// The toolbars: the start bar (no diagram open), the two top bars and the edit bar.
std::span<const int> StartBarCommands();
std::span<const int> FileBarCommands();
std::span<const int> DiagramBarCommands();
std::span<const int> EditBarCommands();

} // namespace dorvik
