#pragma once
// Dorvik's relay frames, one builder per command. Each builds its frame for a station
// number (bytes 2 and 3), writes the command and its parameters from byte 5 and ends it
// at the frame length of its exchange op, and hands back the frame with that op. Every
// digit is one character: 0..9, then 'A'..'F' for 10..15. A parameter outside its range
// is a program error (std::invalid_argument): the dialogs check what the user types.
#include "diagram/link/LinkSettings.h"
#include "relaylink/DeviceFrame.h"
#include "relaylink/ExchangeOp.h"

namespace dorvik {

struct LinkFrame {
    relaylink::DeviceFrame frame;
    int op = 0;
};

// The relay's clock as Dorvik keeps it: year 0..99, month 1..12, day 1..31, weekday
// 0..6 (0 Sunday), hour 0..23, minute 0..59; notRunning after a read that reported a
// clock state other than '1'.
struct DeviceClock {
    int g_nRtcYear = 0;
    int g_nRtcMonth = 1;
    int g_nRtcDay = 1;
    int g_nRtcWeekday = 0;
    int g_nRtcHour = 0;
    int g_nRtcMinute = 0;
    bool g_bRtcNotRunning = false;
    friend bool operator==(const DeviceClock&, const DeviceClock&) = default;
};

// 0..9 as '0'..'9', 10..15 as 'A'..'F'.
char HexDigit(int value);

LinkFrame BuildIdReadFrame(int station);
LinkFrame BuildIdWriteFrame(int station, int newStation);
LinkFrame BuildModelReadFrame(int station);
LinkFrame BuildClearFrame(int station);
LinkFrame BuildStopFrame(int station);
LinkFrame BuildRunFrame(int station);
LinkFrame BuildPasswordFrame(int station, int password);
LinkFrame BuildBlockReadFrame(int station, int block);
// op is one of the item reads (Q, Y, M, N, H, L, P or S); item 1..15.
LinkFrame BuildItemReadFrame(int station, int op, int item);
LinkFrame BuildSystemReadFrame(int station);
LinkFrame BuildSystemWriteFrame(int station, int language, const SystemSettings& settings);
LinkFrame BuildAnalogReadFrame(int station, int channel);
// channel 1..4.
LinkFrame BuildAnalogWriteFrame(int station, int channel, const AnalogChannel& settings);
LinkFrame BuildExpansionReadFrame(int station);
LinkFrame BuildExpansionWriteFrame(int station, const ExpansionSettings& settings);
LinkFrame BuildClockReadFrame(int station);
LinkFrame BuildClockWriteFrame(int station, const DeviceClock& clock);

} // namespace dorvik
