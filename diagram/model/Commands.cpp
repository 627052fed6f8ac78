#include "diagram/model/Commands.h"

#include "diagram/model/StringIds.h"

namespace dorvik {

namespace {
MenuEntry c(int command) { return MenuEntry{command, 0, {}}; }
MenuEntry sep() { return MenuEntry{}; }

std::vector<MenuEntry> blockEntries(int palette)
{
    std::vector<MenuEntry> out;
    for (const BlockTool& t : PaletteTools(palette)) out.push_back(c(t.command));
    return out;
}

constexpr std::array<int, 3> StartBar = {cmd::NewDiagram, cmd::FileOpen, cmd::Help};
constexpr std::array<int, 9> FileBar = {cmd::NewDiagram, cmd::FileOpen, cmd::FileSave, 0, cmd::Print,
                                         cmd::PrintPreview, 0, cmd::About, cmd::Help};
constexpr std::array<int, 16> DiagramBar = {cmd::Cut, cmd::Copy, cmd::Paste, cmd::Delete, 0, cmd::Undo, cmd::Redo, 0,
                                            cmd::ZoomIn, cmd::ZoomOut, cmd::ZoomReset, 0, cmd::Simulation,
                                            cmd::PanelView, 0, cmd::DeviceConnect};
constexpr std::array<int, 11> EditBar = {cmd::ToolSelect, cmd::ToolText, cmd::ToolConnect, cmd::ToolSplit, 0,
                                         cmd::PaletteA, cmd::PaletteB, cmd::PaletteC, 0, cmd::DeviceRead,
                                         cmd::DeviceWrite};
} // namespace

std::span<const BlockTool> PaletteTools(int palette)
{
    const std::span<const BlockTool> all(BlockTools);
    switch (palette) {
    case 0: return all.subspan(0, 11);
    case 1: return all.subspan(11, 12);
    default: return all.subspan(23);
    }
}

const std::vector<MenuDefinition>& MenuBar()
{
    static const std::vector<MenuDefinition> bar = {
        {StrMenuFile,
         {c(cmd::NewDiagram), c(cmd::FileOpen), c(cmd::FileClose), c(cmd::CloseAll), sep(), c(cmd::FileSave),
          c(cmd::FileSaveAs), sep(), c(cmd::Print), c(cmd::PrintPreview), c(cmd::PrintSetup), sep(),
          c(cmd::ProgramInfo), sep(), c(cmd::Exit)}},
        {StrMenuEdit,
         {c(cmd::Undo), c(cmd::Redo), sep(), c(cmd::Cut), c(cmd::Copy), c(cmd::Paste), c(cmd::Delete),
          c(cmd::SelectAll), c(cmd::Find), sep(), c(cmd::AlignTop), c(cmd::AlignBottom), c(cmd::AlignLeft), c(cmd::AlignRight),
          sep(), c(cmd::DeleteAllTexts)}},
        {StrMenuView,
         {c(cmd::ShowToolbars), c(cmd::ShowStatusBar), sep(), c(cmd::ZoomIn), c(cmd::ZoomOut), c(cmd::ZoomReset), sep(),
          c(cmd::PaletteA), c(cmd::PaletteB), c(cmd::PaletteC)}},
        {StrMenuDiagram,
         {c(cmd::ToolSelect), c(cmd::ToolText), c(cmd::ToolConnect), c(cmd::ToolSplit), sep(),
          MenuEntry{0, StrBarPaletteA, blockEntries(0)}, MenuEntry{0, StrBarPaletteB, blockEntries(1)},
          MenuEntry{0, StrBarPaletteC, blockEntries(2)}, sep(), c(cmd::AutoArrange), sep(), c(cmd::ChangeModel), c(cmd::PageCount),
          c(cmd::NameTable), c(cmd::BlockList), c(cmd::ScreenEditor)}},
        {StrMenuSimulation,
         {c(cmd::Simulation), sep(), c(cmd::PanelView), c(cmd::DiagramView), sep(), c(cmd::SimIoPanel),
          c(cmd::AnalogSliders), c(cmd::SimAnalogPanel), c(cmd::SimHsFreqPanel), c(cmd::SimLinkPanel)}},
        {StrMenuRelay,
         {c(cmd::DeviceConnect), sep(), c(cmd::DeviceRead), c(cmd::DeviceWrite), sep(), c(cmd::DeviceRun),
          c(cmd::DeviceStop), c(cmd::DeviceMonitor), sep(), c(cmd::DeviceClock), c(cmd::DevicePassword),
          c(cmd::DeviceLanguage), c(cmd::DeviceSettings)}},
        {StrMenuLanguage, {c(cmd::LanguageEnglish), c(cmd::LanguageSimplified), c(cmd::LanguageTraditional)}},
        {StrMenuWindow, {c(cmd::WindowCascade), c(cmd::WindowTile)}},
        {StrMenuHelp, {c(cmd::Help), sep(), c(cmd::About)}},
    };
    return bar;
}

std::span<const int> StartBarCommands() { return StartBar; }
std::span<const int> FileBarCommands() { return FileBar; }
std::span<const int> DiagramBarCommands() { return DiagramBar; }
std::span<const int> EditBarCommands() { return EditBar; }

} // namespace dorvik
