/*
 * Builds the main menu as plain data: five drop-downs in a fixed order, filled through one small
 * helper per kind of entry. Entries hold command ids, whose texts are found later at MenuTextBase
 * plus the id, while a drop-down carries its string number directly. The frame turns the result
 * into real menus, and the client collects the command ids from it to make its actions.
 */
#include "ladder/app/MainMenu.h"

#include "ladder/app/CommandIds.h"

namespace selvan {

namespace {
MenuEntry item(int id, std::string_view shortcut = {}) { return {MenuEntryKind::Command, id, false, shortcut, {}}; }
MenuEntry check(int id, std::string_view shortcut = {}) { return {MenuEntryKind::Command, id, true, shortcut, {}}; }
MenuEntry separator() { return {MenuEntryKind::Separator, 0, false, {}, {}}; }
MenuEntry recentFiles() { return {MenuEntryKind::RecentFiles, 0, false, {}, {}}; }
MenuEntry subMenu(int id, std::vector<MenuEntry> children)
{
    return {MenuEntryKind::SubMenu, id, false, {}, std::move(children)};
}
} // namespace

std::vector<MenuDropDown> MainMenu1000()
{
    using namespace cmd;
    // The order has to match FileMenuIndex to ViewMenuIndex, which pick a drop-down by position:
    // File is 0, View is 3.
    return {
        {10010,
         {item(FileNew, "Ctrl+N"), item(FileOpen, "Ctrl+O"), item(FileSave, "Ctrl+S"), item(FileSaveAs),
          separator(), item(PrintTitle), item(PageLayout), item(Print, "Ctrl+P"), separator(),
          recentFiles(), item(Exit)}},
        {10020,
         {item(ModelType), separator(), check(PanelView), check(LadderView), separator(), item(TextScreens),
          item(SymbolList), separator(), item(ClearComments)}},
        {10030,
         {item(Link), separator(), check(Monitor), check(SimulationStart), check(Run, "Ctrl+R"),
          check(Stop, "Ctrl+T"), item(EndMonitor, "Ctrl+Q"), separator(), item(ReadProgram),
          item(WriteProgram), separator(), item(DevicePassword), item(DeviceId), item(DeviceClock),
          item(DeviceLanguage), subMenu(EditModeMenu, {check(EditModeLadder), check(EditModeOther)})}},
        {10040,
         {check(ViewIoStatus), check(ViewInfoBalloon), check(ViewHeader), separator(), item(Find),
          item(Replace), separator(), check(ViewPalette), separator(), check(ViewSimIn), check(ViewSimAnaIn),
          check(ViewSimHighIn), check(ViewSimExtAnaIn)}},
        {10050, {item(Help, "F1"), separator(), item(About)}},
    };
}

} // namespace selvan
