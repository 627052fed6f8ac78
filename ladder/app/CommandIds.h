#pragma once
// Command ids of Selvan's menu, toolbar, element palette and keyboard shortcuts. The
// client window binds each id to its handler and to its enabler.
namespace selvan::cmd {

// File menu.
constexpr int FileNew = 101;
constexpr int FileOpen = 102;
constexpr int FileSave = 103;
constexpr int FileSaveAs = 104;
constexpr int PrintTitle = 105;
constexpr int PageLayout = 106;                // print preview
constexpr int Print = 107;
constexpr int Exit = 108;
constexpr int RecentFileFirst = 890;           // 890..897: recent programs, most recent first
constexpr int RecentFileLast = 897;
constexpr int RecentFileCount = 8;
constexpr int RecentSeparator = 898;

// Program menu.
constexpr int ModelType = 201;
constexpr int PanelView = 202;
constexpr int LadderView = 203;
constexpr int TextScreens = 204;
constexpr int SymbolList = 205;
constexpr int ClearComments = 206;

// Relay menu.
constexpr int Monitor = 301;
constexpr int SimulationStart = 302;
constexpr int Run = 303;
constexpr int Stop = 304;
constexpr int ReadProgram = 305;
constexpr int WriteProgram = 306;
constexpr int DevicePassword = 307;
constexpr int Link = 308;
constexpr int EndMonitor = 309;
constexpr int DeviceId = 310;
constexpr int EditModeMenu = 311;              // sub-menu that holds 312 and 313
constexpr int EditModeLadder = 312;            // check mark only: the relay takes ladder programs
constexpr int EditModeOther = 313;             // check mark only: the relay is set for block diagrams
constexpr int DeviceClock = 314;
constexpr int DeviceLanguage = 315;

// View menu: toggles 401..410.
constexpr int ViewIoStatus = 401;
constexpr int ViewInfoBalloon = 402;
constexpr int ViewHeader = 403;
constexpr int Find = 404;
constexpr int Replace = 405;
constexpr int ViewPalette = 406;
constexpr int ViewSimIn = 407;
constexpr int ViewSimAnaIn = 408;
constexpr int ViewSimHighIn = 409;
constexpr int ViewSimExtAnaIn = 410;

// Element palette: 502 + k chooses editing tool k + 1 (k = 0..17).
constexpr int ToolFirst = 502;
constexpr int ToolLast = 519;
constexpr int ToolG = 508;                     // comparator: analog models only
constexpr int ToolH = 510;                     // text display: models with LCD only
constexpr int ToolP = 518;                     // PWM: PWM models only
constexpr int ToolL = 519;                     // data link: data-link models only

// Help menu.
constexpr int Help = 901;
constexpr int About = 902;

constexpr bool isRecentFile(int id) { return id >= RecentFileFirst && id <= RecentFileLast; }
constexpr bool isTool(int id) { return id >= ToolFirst && id <= ToolLast; }
constexpr bool isViewToggle(int id) { return id >= ViewIoStatus && id <= ViewSimExtAnaIn; }

} // namespace selvan::cmd
