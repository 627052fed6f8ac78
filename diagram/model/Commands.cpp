/*
 * Turns the block types' descriptors into tool lists and lays out the menus and toolbars as tables
 * of command numbers. MakeBlockTools sorts the placeable types by palette, PaletteTools cuts one
 * palette's run out of the resulting BlockTools, and blockEntries turns that run into sub-menu
 * entries for MenuBar. The cut relies on BlockTools being grouped by palette. The toolbars are
 * constant arrays handed out as spans, so callers read them in place.
 */
#include "diagram/model/Commands.h"

#include "diagram/model/ItemType.h"
#include "diagram/model/StringIds.h"

#include <algorithm>
#include <utility>

namespace dorvik {

namespace {
MenuEntry c(int command) { return MenuEntry{command, 0, {}}; }
// A separator has command 0, but so has a sub-menu: a reader of the entries has to look at
// subTitle to tell the two apart.
MenuEntry sep() { return MenuEntry{}; }

std::vector<MenuEntry> blockEntries(int palette)
{
    std::vector<MenuEntry> out;
    for (const BlockTool& t : PaletteTools(palette)) out.push_back(c(t.command));
    return out;
}

// In these arrays a 0 separates groups of commands. The length must match the list: one too small
// does not compile, and one too large is filled up with zeros, which read as further separators at
// the end.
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

std::vector<BlockTool> MakeBlockTools()
{
    std::vector<const ItemTypeInfo*> placed;
    // A type whose tool command is 0 gets no tool. The list keeps pointers, so the descriptors
    // have to outlive this loop.
    for (const ItemTypeInfo& t : AllItemTypes())
        if (t.toolCommand != 0) placed.push_back(&t);
    // Palette first, then the place within it: (1,0), (0,2), (0,1) become (0,1), (0,2), (1,0).
    // Types with equal pairs keep their descriptor order because the sort is stable.
    std::stable_sort(placed.begin(), placed.end(), [](const ItemTypeInfo* a, const ItemTypeInfo* b) {
        return std::pair(a->palette, a->paletteOrder) < std::pair(b->palette, b->paletteOrder);
    });
    std::vector<BlockTool> tools;
    for (const ItemTypeInfo* t : placed) tools.push_back({t->toolCommand, t->type});
    return tools;
}

std::span<const BlockTool> PaletteTools(int palette)
{
    // Any palette number but the first two shows the function blocks.
    const int shown = palette == 0 || palette == 1 ? palette : 2;
    // FindItemType is used without a null check: each itemType in BlockTools was taken from a
    // descriptor by MakeBlockTools.
    const auto first = std::find_if(BlockTools.begin(), BlockTools.end(),
                                    [&](const BlockTool& t) { return FindItemType(t.itemType)->palette == shown; });
    // The search starts at the run's first tool and stops at the first tool of another palette. A
    // palette without tools leaves both iterators at the end, which gives an empty span.
    const auto last = std::find_if(first, BlockTools.end(),
                                   [&](const BlockTool& t) { return FindItemType(t.itemType)->palette != shown; });
    return {first, last};
}

const std::vector<MenuDefinition>& MenuBar()
{
    // Built once, on the first call, and shared by later ones. The three palette sub-menus come
    // from the descriptors, so a new block type with a tool command appears there without an edit
    // here.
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
