// The enable rule of each of the main window's own commands, as a table over the five
// states a user meets: editing, simulating, monitoring, the panel view and no diagram.
#include "diagram/app/CommandRules.h"
#include "diagram/model/Commands.h"

#include <gtest/gtest.h>

#include <string>

namespace dorvik {
namespace {

enum State { Editing, Simulating, Monitoring, PanelView, NoDiagram, StateCount };

CommandState StateOf(State s)
{
    CommandState c;
    c.view = s != NoDiagram;
    c.anyWindow = c.view;
    c.modes.simulating = s == Simulating;
    c.modes.monitoring = s == Monitoring;
    c.modes.panelView = s == PanelView;
    // A diagram with blocks, wires and comments, with room to zoom both ways.
    c.canZoomIn = c.view && !c.modes.panelView;
    c.canZoomOut = c.canZoomIn;
    c.blocks = c.view ? 3 : 0;
    c.wires = c.view ? 2 : 0;
    c.comments = c.view ? 1 : 0;
    return c;
}

TEST(CommandRules, EveryFrameCommandOverTheStates)
{
    struct Row {
        int command;
        const char* enabled; // one character per state: editing, simulating, monitoring, panel, none
    };
    const Row rows[] = {
        {cmd::NewDiagram, "11011"},  {cmd::FileOpen, "11011"},     {cmd::FileSave, "10010"},
        {cmd::FileSaveAs, "10010"},  {cmd::FileClose, "11110"},    {cmd::CloseAll, "10010"},
        {cmd::Print, "10000"},       {cmd::PrintPreview, "10000"}, {cmd::PageCount, "11100"},
        {cmd::ProgramInfo, "10010"}, {cmd::ScreenEditor, "11010"}, {cmd::ZoomIn, "11100"},
        {cmd::ZoomOut, "11100"},     {cmd::ZoomReset, "11100"},    {cmd::Find, "11100"},
        {cmd::BlockList, "11000"},   {cmd::NameTable, "11110"},    {cmd::PaletteA, "11010"},
        {cmd::PaletteB, "11010"},    {cmd::PaletteC, "11010"},     {cmd::ToolSelect, "11110"},
        {cmd::ToolText, "11010"},    {cmd::ToolConnect, "11010"},  {cmd::ToolSplit, "10010"},
        {cmd::AutoArrange, "10000"}, {cmd::DeleteAllTexts, "10000"}, {cmd::ChangeModel, "10010"},
        {cmd::WindowCascade, "11110"}, {cmd::WindowTile, "11110"}, {cmd::DeviceStop, "11110"},
    };
    for (const Row& r : rows) {
        for (int s = 0; s < StateCount; ++s) {
            SCOPED_TRACE("command " + std::to_string(r.command) + " state " + std::to_string(s));
            const auto rule = FrameCommandEnabled(r.command, StateOf(static_cast<State>(s)));
            ASSERT_TRUE(rule.has_value());
            EXPECT_EQ(*rule, r.enabled[s] == '1');
        }
    }
}

// The rules that read the diagram's content: auto arrange needs a block, the split tool
// a wire, deleting all texts a comment, the block list a block.
TEST(CommandRules, ContentRules)
{
    CommandState empty = StateOf(Editing);
    empty.blocks = 0;
    empty.wires = 0;
    empty.comments = 0;
    for (const int command : {cmd::AutoArrange, cmd::ToolSplit, cmd::DeleteAllTexts, cmd::BlockList})
        EXPECT_FALSE(*FrameCommandEnabled(command, empty)) << command;
    EXPECT_FALSE(FrameCommandEnabled(cmd::DeviceWrite, empty).has_value()); // its rule is the relay's
}

} // namespace
} // namespace dorvik
