#pragma once
// Numbers of the texts in Dorvik's string tables (resources/dorvik/strings-<lang>.txt).
// The text of a menu command is the string with the command's own number.

namespace dorvik {

inline constexpr int StrAppTitle = 128;
// Status pane labels and sizing texts.
inline constexpr int StrPanePage = 59147;
inline constexpr int StrPaneRunState = 59144;
inline constexpr int StrPaneModel = 59145;
inline constexpr int StrPaneDevice = 62194;
inline constexpr int StrPaneWidth1 = 59146;
inline constexpr int StrPaneWidth2 = 59144;
inline constexpr int StrPaneWidth3 = 59141;
inline constexpr int StrPaneWidth4 = 59145;
inline constexpr int StrPaneWidth5 = 59147;
// Messages and state texts.
inline constexpr int StrFileMissing = 62104;
inline constexpr int StrStateEdit = 62114;
inline constexpr int StrPanelNotConnected = 62117;
inline constexpr int StrSaveChanges = 62148;
inline constexpr int StrStopSimulation = 62154;
inline constexpr int StrStopMonitor = 62155;
inline constexpr int StrStateRunning = 62193;
inline constexpr int StrOnline = 62238;
inline constexpr int StrOffline = 62239;
inline constexpr int StrLanguageNextStart = 62242;
inline constexpr int StrNotDiagramFile = 62243;
inline constexpr int StrNotDiagramCaption = 62244;
inline constexpr int StrPasteNoResources = 61564; // a paste needs more names than are free
inline constexpr int StrArrangeTooLarge = 62246;  // an arrangement needs more than 8 pages
// Menu titles.
inline constexpr int StrMenuFile = 40001;
inline constexpr int StrMenuEdit = 40002;
inline constexpr int StrMenuView = 40003;
inline constexpr int StrMenuDiagram = 40004;
inline constexpr int StrMenuBlocks = 40005;
inline constexpr int StrMenuSimulation = 40006;
inline constexpr int StrMenuRelay = 40007;
inline constexpr int StrMenuLanguage = 40008;
inline constexpr int StrMenuWindow = 40009;
inline constexpr int StrMenuHelp = 40010;
inline constexpr int StrMenuToolbars = 40011;
inline constexpr int StrMenuStatusBar = 40012;
inline constexpr int StrMenuRecent = 40013;
// Toolbar names.
inline constexpr int StrBarStart = 40015;
inline constexpr int StrBarFile = 40016;
inline constexpr int StrBarDiagram = 40017;
inline constexpr int StrBarEdit = 40018;
inline constexpr int StrBarPaletteA = 40019;
inline constexpr int StrBarPaletteB = 40020;
inline constexpr int StrBarPaletteC = 40021;
// Buttons of the message dialogs.
inline constexpr int StrButtonOk = 40030;
inline constexpr int StrButtonCancel = 40031;
inline constexpr int StrButtonYes = 40032;
inline constexpr int StrButtonNo = 40033;
// Model selection.
inline constexpr int StrModelTitle = 40040;
inline constexpr int StrModelLabel = 40041;
inline constexpr int StrModelDescription = 40042;
// Documents and files.
inline constexpr int StrUntitled = 40050;
inline constexpr int StrDiagramUnreadable = 40051;
inline constexpr int StrFileFilter = 40052;
inline constexpr int StrPageLabel = 40053;
// About box.
inline constexpr int StrAboutTitle = 40060;
inline constexpr int StrAboutText = 40061;
inline constexpr int StrDialogTitle = 40062;
// Page count and program information.
inline constexpr int StrFewerPages = 62129;
inline constexpr int StrPagesTitle = 40070;
inline constexpr int StrPagesLabel = 40071;
inline constexpr int StrInfoTitle = 40072;
inline constexpr int StrInfoPrint = 40073;
inline constexpr int StrInfoPrintDiagram = 40074; // 40075 operand list, 40076 text displays
inline constexpr int StrDiagramUnwritable = 40054;
inline constexpr int StrBlocksOutsideModel = 40055;
// Why a name is neither read nor saved ("%s": the file): a folder, a named pipe, a
// device, anything else that is not a regular file.
inline constexpr int StrNotRegularFolder = 40056;
inline constexpr int StrNotRegularPipe = 40057;
inline constexpr int StrNotRegularDevice = 40058;
inline constexpr int StrNotRegularOther = 40059;
// The simulation panels.
inline constexpr int StrSimApply = 40250;
inline constexpr int StrSimOn = 40251;
inline constexpr int StrSimOff = 40252;
inline constexpr int StrSimInputs = 40253;
inline constexpr int StrSimOutputs = 40254;
inline constexpr int StrSimMarkers = 40255;
inline constexpr int StrSimHsInput = 40256;
inline constexpr int StrSimFrequency = 40257;

} // namespace dorvik
