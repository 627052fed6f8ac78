/*
 * Turns station numbers and settings into finished relay frames. The builders check their
 * parameters, render them as fixed-width text and hand them to make(), which converts the station
 * number, assembles the frame and checks its size against the exchange op it will travel with.
 * Nothing is sent and no state is kept here. A bad argument throws std::invalid_argument, while a
 * size that does not fit the op throws a plain std::logic_error; a handler for the latter type
 * catches both.
 */
#include "diagram/link/LinkFrames.h"

#include <stdexcept>
#include <string>

namespace dorvik {

using relaylink::DeviceCommand;
namespace Op = relaylink::ExchangeOp;

namespace {

void require(bool ok, const char* what)
{
    if (!ok) throw std::invalid_argument(std::string("relay frame: ") + what + " out of range");
}

relaylink::IdNumber idOf(int station)
{
    // fromInt decides which numbers are valid; an empty result becomes the same exception as any
    // other bad parameter, so the dereference below always has a value.
    const auto id = relaylink::IdNumber::fromInt(station);
    require(id.has_value(), "station number");
    return *id;
}

// `width` decimal digits of a value, tens first.
std::string decimal(int value, int width)
{
    std::string s(static_cast<std::size_t>(width), '0');
    // Fills from the right, so (7, 2) gives "07". Digits beyond the width are dropped without
    // notice, (123, 2) giving "23", and a negative value would not yield digits, so the range must
    // be checked before the call.
    for (int i = width - 1; i >= 0; --i, value /= 10) s[static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
    return s;
}

LinkFrame make(int station, DeviceCommand command, const std::string& parameters, int op)
{
    LinkFrame f{relaylink::DeviceFrame(idOf(station), command, parameters), op};
    // Command, parameters and op are chosen separately in each builder; this catches a parameter
    // string whose length does not match the op before the frame can reach the line.
    if (f.frame.size() != relaylink::exchangeOpLengths(op).frame)
        throw std::logic_error("relay frame does not have the length of its op");
    return f;
}

bool inRange(int v, int low, int high) { return v >= low && v <= high; }

} // namespace

char HexDigit(int value)
{
    require(inRange(value, 0, 15), "digit");
    return relaylink::hexDigit(value);
}

LinkFrame BuildIdReadFrame(int station) { return make(station, DeviceCommand::CmdIdRead, "", Op::IdRead); }

LinkFrame BuildIdWriteFrame(int station, int newStation)
{
    require(inRange(newStation, 0, 99), "new station number");
    return make(station, DeviceCommand::CmdIdWrite, decimal(newStation, 2), Op::IdWrite);
}

LinkFrame BuildModelReadFrame(int station) { return make(station, DeviceCommand::CmdModelRead, "", Op::ModelRead); }
LinkFrame BuildClearFrame(int station) { return make(station, DeviceCommand::CmdClear, "", Op::Clear); }
LinkFrame BuildStopFrame(int station) { return make(station, DeviceCommand::CmdStop, "", Op::Stop); }
LinkFrame BuildRunFrame(int station) { return make(station, DeviceCommand::CmdRun, "", Op::Run); }

LinkFrame BuildPasswordFrame(int station, int password)
{
    require(inRange(password, 0, 9999), "password");
    return make(station, DeviceCommand::CmdPassword, decimal(password, 4), Op::Password);
}

LinkFrame BuildBlockReadFrame(int station, int block)
{
    // Blocks count from 1. Block 7 is sent as "B07"; the padding keeps the frame length constant.
    require(inRange(block, 1, 99), "block number");
    return make(station, DeviceCommand::CmdBlockRead, "B" + decimal(block, 2), Op::BlockRead);
}

LinkFrame BuildItemReadFrame(int station, int op, int item)
{
    char letter = 0;
    switch (op) {
    case Op::ItemReadQ: letter = 'Q'; break;
    case Op::ItemReadY: letter = 'Y'; break;
    case Op::ItemReadM: letter = 'M'; break;
    case Op::ItemReadN: letter = 'N'; break;
    case Op::ItemReadH: letter = 'H'; break;
    case Op::ItemReadL: letter = 'L'; break;
    case Op::ItemReadP: letter = 'P'; break;
    case Op::ItemReadS: letter = 'S'; break;
    // Always throws, so the zero letter never gets into a frame.
    default: require(false, "item read op");
    }
    require(inRange(item, 1, 15), "item number");
    // The item takes one hex digit after a fixed '0': item 10 of ItemReadQ is sent as "Q0A".
    return make(station, DeviceCommand::CmdItemRead, std::string{letter, '0', HexDigit(item)}, op);
}

LinkFrame BuildSystemReadFrame(int station) { return make(station, DeviceCommand::CmdSystemRead, "", Op::SystemRead); }

// Language 2, m_bSysOption2 1, m_nSysMode 3, m_bSysOption1 0 and m_bRetainCounters 1 give
// "211301". The digits are placed by position, so their order must not change.
LinkFrame BuildSystemWriteFrame(int station, int language, const SystemSettings& s)
{
    require(inRange(language, 1, 7), "language");
    // The edit-mode digit is always '1': the relay takes block diagrams.
    const std::string p{HexDigit(language), '1', HexDigit(s.m_bSysOption2), HexDigit(s.m_nSysMode),
                        HexDigit(s.m_bSysOption1), HexDigit(s.m_bRetainCounters)};
    return make(station, DeviceCommand::CmdSystemWrite, p, Op::SystemWrite);
}

LinkFrame BuildAnalogReadFrame(int station, int channel)
{
    require(inRange(channel, 1, 4), "analog channel");
    return make(station, DeviceCommand::CmdAnalogRead, std::string(1, HexDigit(channel)), Op::AnalogRead);
}

LinkFrame BuildAnalogWriteFrame(int station, int channel, const AnalogChannel& a)
{
    require(inRange(channel, 1, 4), "analog channel");
    require(inRange(a.m_nAnaGain, 0, 999), "analog gain");
    require(inRange(a.m_nAnaOffset, -50, 50), "analog offset");
    // The offset supplies only the magnitude; the sign character comes from m_nAnaOffsetSign, so
    // the two fields must agree. Channel 2 with gain 120, offset -5 and sign 0 gives "2120-05".
    // With offset 0 the separate sign still tells "+00" from "-00".
    const int magnitude = a.m_nAnaOffset < 0 ? -a.m_nAnaOffset : a.m_nAnaOffset;
    const std::string p = std::string(1, HexDigit(channel)) + decimal(a.m_nAnaGain, 3)
        + (a.m_nAnaOffsetSign ? '+' : '-') + decimal(magnitude, 2);
    return make(station, DeviceCommand::CmdAnalogWrite, p, Op::AnalogWrite);
}

LinkFrame BuildExpansionReadFrame(int station)
{
    return make(station, DeviceCommand::CmdExpansionRead, "", Op::ExpansionRead);
}

LinkFrame BuildExpansionWriteFrame(int station, const ExpansionSettings& e)
{
    return make(station, DeviceCommand::CmdExpansionWrite, std::string{HexDigit(e.m_nExpUnits), HexDigit(e.m_bExpOption)},
                Op::ExpansionWrite);
}

LinkFrame BuildClockReadFrame(int station) { return make(station, DeviceCommand::CmdValueRead, "R01", Op::ClockRead); }

LinkFrame BuildClockWriteFrame(int station, const DeviceClock& c)
{
    // Each field is checked by itself, so the day may be up to 31 whatever the month.
    require(inRange(c.g_nRtcYear, 0, 99) && inRange(c.g_nRtcMonth, 1, 12) && inRange(c.g_nRtcDay, 1, 31)
                && inRange(c.g_nRtcWeekday, 0, 6) && inRange(c.g_nRtcHour, 0, 23) && inRange(c.g_nRtcMinute, 0, 59),
            "clock field");
    // After "R01" come the same 14 positions that DecodeClockFields reads: state, weekday, hour,
    // minute, seconds, year, month, day. State and seconds are sent as zeros. Weekday 3, 14:05,
    // year 24, month 2, day 9 gives "R0103140500240209".
    const std::string p = "R010" + std::string(1, HexDigit(c.g_nRtcWeekday)) + decimal(c.g_nRtcHour, 2)
        + decimal(c.g_nRtcMinute, 2) + "00" + decimal(c.g_nRtcYear, 2) + decimal(c.g_nRtcMonth, 2)
        + decimal(c.g_nRtcDay, 2);
    return make(station, DeviceCommand::CmdValueWrite, p, Op::ClockWrite);
}

} // namespace dorvik
