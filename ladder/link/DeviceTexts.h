#pragma once
// String numbers of the device operations: the boxes that report a silent relay, a
// missing link and so on, the progress captions and the questions.
namespace selvan::DeviceText {

constexpr int ModeEdit = 1001;
constexpr int Question = 1003;             // caption of the write question
constexpr int Caption = 1011;              // caption of refused input in the dialogs
constexpr int ReadFirstCaption = 1016;
constexpr int ModeRun = 1018;
constexpr int SearchCaption = 1035;
constexpr int RenumberSearch = 1036;
constexpr int StationSearch = 1037;
constexpr int BadStationNumber = 1038;
constexpr int SearchStation = 1041;        // "%s%d": this text and the station number
constexpr int LinkOff = 1044;
constexpr int LinkOn = 1045;
constexpr int ReadFirst = 2011;            // read the program before monitoring?
constexpr int DeviceCaption = 3001;
constexpr int WrongPassword = 3009;
constexpr int OtherModel = 3010;
constexpr int PortCaption = 3011;
constexpr int PortNotOpened = 3012;        // "%d": the port number
constexpr int PortNotSetUp = 3016;
// 3160..3172: why a serial port does not open, in the order of relaylink::SerialText.
constexpr int SerialPortFirst = 3160;
constexpr int NotLadderMode = 3022;
constexpr int RelayRunning = 3025;
constexpr int SwitchToLadder = 3026;
constexpr int HourMinute = 5004;
constexpr int BadMonth = 5039;
constexpr int BadDay = 5040;               // "%d": the days of the month

// The boxes of the device operations.
constexpr int NoReply = 3101;              // the relay does not answer
constexpr int NotLinked = 3102;            // connect first
constexpr int NoReplyMonitoring = 3103;    // OK keeps the link, Cancel drops it
constexpr int SimulationRunning = 3104;    // stop the simulation before connecting
constexpr int NoClockReply = 3105;         // OK keeps the link, Cancel drops it
constexpr int NoRelayFound = 3106;         // no relay at any station number
constexpr int Connecting = 3107;           // shown while connecting
constexpr int ConfirmWrite = 3108;         // the relay's program is erased: write now?
constexpr int DamagedReply = 3109;         // "%s": what was wrong; nothing was changed
constexpr int MarkerTransfer = 3110;       // progress caption of a forced marker
constexpr int BadYear = 3111;              // the clock dialog's year
constexpr int WriteRefused = 3112;         // "%s": what cannot be written; the relay was not changed
constexpr int ErasedByWrite = 3113;        // appended: the relay holds an erased or partial program
constexpr int LineClosed = 3114;           // the serial device went away: the link has ended
// Monitoring's value reads fail while the states read: said once ("%s": the refusal
// code), and the mode pane's text while they fail.
constexpr int ValueReadsRefused = 3115;
constexpr int ValueReadsNoReply = 3116;
constexpr int ModeValueReadsFail = 3117;
// Appended to the damaged-reply box when Selvan's own code failed in the monitor poll
// (monitoring has ended) or in the idle clock read (the link has ended).
constexpr int FailedWhileMonitoring = 3118;
constexpr int FailedWhileReadingClock = 3119;

// A station search that ended before every number was tried says which it tried.
constexpr int OneStation = 3180;           // "%s": a number, "07"
constexpr int SomeStations = 3181;         // "%s": the ranges
constexpr int StationRange = 3182;         // "%s to %s"
constexpr int TwoStationRanges = 3183;     // "%s and %s": up to 99, then on from 00
constexpr int SearchCancelled = 3184;      // "%s": the numbers tried
constexpr int SearchLineLost = 3185;       // "%d": the port, "%s": the numbers tried
constexpr int UnusableReply = 3186;        // "%s": the number whose replies could not be used
constexpr int SearchTried = 3187;          // appended: "%s", the numbers tried
constexpr int SearchTriedAnswered = 3188;  // appended: the numbers tried, the number that answered

} // namespace selvan::DeviceText

// Titles and labels of the device dialogs.
namespace selvan::DeviceLabel {

constexpr int PortTitle = 3120, PortGroup = 3121, Connect = 3122, Disconnect = 3123;
constexpr int StationTitle = 3124, CurrentStation = 3125, NewStation = 3126, Search = 3127;
constexpr int RoleGroup = 3128, RoleFirst = 3129;                 // 3129..3131: the three roles
constexpr int SettingFirst = 3132;                                // 3132..3135: options [1]..[4]
constexpr int Units = 3136;
constexpr int PasswordTitle = 3137, PasswordPrompt = 3138, ClearInstead = 3139;
constexpr int NewPasswordTitle = 3140, CurrentPassword = 3141, NewPassword = 3142;
constexpr int ClockTitle = 3143, ClockFirst = 3144;               // 3144..3148: year, month, day, hour, minutes
constexpr int LanguageTitle = 3149, LanguageFirst = 3150;         // 3150..3156: the seven languages
constexpr int ProgressTitle = 3157;

} // namespace selvan::DeviceLabel
