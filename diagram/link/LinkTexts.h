#pragma once
// Numbers of the texts the relay link shows (resources/dorvik/strings-<lang>.txt).
namespace dorvik {

inline constexpr int StrNoAnswer = 62126;          // the relay does not answer
inline constexpr int StrUnlinkedInputs = 62133;
inline constexpr int StrSaveFirst = 62148;
inline constexpr int StrNotReadable = 62149;       // "SR" edit mode is not the diagram's
inline constexpr int StrWrongPassword = 62150;
inline constexpr int StrRelayRunning = 62151;
inline constexpr int StrModelUnsuitable = 62152;
inline constexpr int StrConfirmWrite = 62153;
inline constexpr int StrEditModeQuestion = 62156;
inline constexpr int StrAdoptStation = 62157;      // %d: the station number the relay answers under
inline constexpr int StrRefusalFirst = 62159;      // codes '1'..'8': 62159..62166
inline constexpr int StrRefusalIdNumber = 62168;   // codes '9' and 'A'
inline constexpr int StrPortOpenFailed = 62206;    // %s: the port, %s: the reason
inline constexpr int StrPortInUse = 62207;
inline constexpr int StrOnlineState = 62238;
// Texts of this link that no earlier version had.
inline constexpr int StrProtocolError = 62720;     // %s: the field
inline constexpr int StrRequestUnanswered = 62721;
inline constexpr int StrRefusedOther = 62722;      // %s: the code
// A command that changes the relay got no answer: the relay may have carried it out.
inline constexpr int StrMaybeCleared = 62723;      // the program may have been erased
inline constexpr int StrMaybeRunning = 62724;
inline constexpr int StrMaybeStopped = 62725;
inline constexpr int StrMaybePassword = 62726;
inline constexpr int StrMaybeChanged = 62727;      // settings, clock, a forced bit, a program record
// The relay's clock is not set or reads out of range.
inline constexpr int StrOnlineClockUnknown = 62728;  // status pane 3 while connected
inline constexpr int StrClockUnknown = 62729;        // the clock dialog
// The relay refuses the reads of monitoring.
inline constexpr int StrStateReadsRefused = 62795;   // status pane 2 while it refuses
inline constexpr int StrMonitorEndedRefused = 62796; // %s: the polls in a row, %s: the refusal code
// Monitoring's reads get no usable reply.
inline constexpr int StrMonitorNoAnswer = 62797;     // said once a monitoring session
inline constexpr int StrStateReadsFailing = 62798;   // status pane 2 while they fail
inline constexpr int StrMonitorEndedFailing = 62799; // %s: the polls in a row
// The serial device went away during the station search: the numbers tried.
inline constexpr int StrSearchLineLost = 62840;      // %s to %s
inline constexpr int StrSearchLineLostAtOne = 62841; // %s
// Monitoring cannot read the current values (from 62860) or the presets (from 62863):
// each says why, first the relay refuses them (%s: the refusal code), then no usable
// reply, then a field out of range (%s: the field); the states go on being shown.
inline constexpr int StrValueReadsFailFirst = 62860;
inline constexpr int StrPresetReadsFailFirst = 62863;
// Status pane 2 while the reads of the current values, of the presets, or of both fail
// (and the state reads do not).
inline constexpr int StrValueReadsFailing = 62866;
inline constexpr int StrPresetReadsFailing = 62867;
inline constexpr int StrValueAndPresetReadsFailing = 62868;
// What connect and the station search do while they wait on the relay.
inline constexpr int StrConnecting = 62880;          // %s: the port, %s: the station number
inline constexpr int StrSearchTrying = 62881;        // %s: the station number

// Dialog titles and labels.
inline constexpr int StrPortTitle = 62730;
inline constexpr int StrPortGroup = 62731;
inline constexpr int StrPortDevice = 62732;
inline constexpr int StrSearchGroup = 62733;
inline constexpr int StrSearchNone = 62734;
inline constexpr int StrSearchAuto = 62735;
inline constexpr int StrSearchFrom = 62736;
inline constexpr int StrSearchTo = 62737;
inline constexpr int StrSearchTitle = 62738;
inline constexpr int StrLanguageTitle = 62739;
inline constexpr int StrLanguageFirst = 62740;     // 62740..62746: English .. Chinese
inline constexpr int StrPasswordTitle = 62747;
inline constexpr int StrOldPassword = 62748;
inline constexpr int StrNewPassword = 62749;
inline constexpr int StrPassword = 62750;
inline constexpr int StrNoPassword = 62751;
inline constexpr int StrClockTitle = 62752;
inline constexpr int StrClockYear = 62753;
inline constexpr int StrClockMonth = 62754;
inline constexpr int StrClockDay = 62755;
inline constexpr int StrClockHour = 62756;
inline constexpr int StrClockMinute = 62757;
inline constexpr int StrClockWeekday = 62758;
inline constexpr int StrWeekdayFirst = 62759;      // 62759..62765: Sunday .. Saturday
inline constexpr int StrSettingsTitle = 62766;
inline constexpr int StrCurrentStation = 62767;
inline constexpr int StrNewStation = 62768;
inline constexpr int StrModeGroup = 62769;
inline constexpr int StrModeFirst = 62770;         // 62770..62772
inline constexpr int StrOption1 = 62773;
inline constexpr int StrOption2 = 62774;
inline constexpr int StrRetainCounters = 62775;
inline constexpr int StrExpOption = 62776;
inline constexpr int StrExpUnits = 62777;
inline constexpr int StrExpUnitsFirst = 62778;     // 62778..62781
inline constexpr int StrAnalogTitle = 62782;
inline constexpr int StrAnalogGain = 62783;
inline constexpr int StrAnalogOffset = 62784;
inline constexpr int StrAnalogChannel = 62785;     // %d
inline constexpr int StrPortNoDevice = 62786;     // the port dialog's device: not there
inline constexpr int StrPortNotSerial = 62787;    // ... there, but no serial port
inline constexpr int StrPortNoAccess = 62788;     // ... a serial port the user may not use
// 62810..62822: why a serial port does not open, in the order of relaylink::SerialText.
inline constexpr int StrSerialPortFirst = 62810;

} // namespace dorvik
