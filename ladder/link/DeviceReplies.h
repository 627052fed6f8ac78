#pragma once
// The data of the relay's replies to the device operations, decoded and range-checked
// before anything reaches a table: a reply whose data is out of range decodes to
// nullopt and is treated as a reply that cannot be used.
#include "ladder/link/DetailText.h"
#include "ladder/sim/SimClock.h"
#include "relaylink/DeviceReply.h"

#include <array>
#include <optional>
#include <string>

namespace selvan {

// A model-code digit: '0'..'9' count their value, any other letter its code minus 55
// ('A'..'F' give 10..15, 'a' gives 42); nullopt for a character that is no letter or digit.
std::optional<int> ModelDigitValue(char c);

// "MR": run state (byte 7; nullopt when neither '0' nor '1'), firmware version (8, 9),
// model code (10, 11; nullopt for a code that is no known model), password flag (12: '0' none).
struct ModelReply {
    std::optional<bool> running;
    std::array<char, 2> version{};
    int modelCode = 0;
    bool passwordSet = false;
};
std::optional<ModelReply> DecodeModelReply(const relaylink::DeviceReply& reply);
// What is wrong with an "MR" reply that does not decode, for the report.
DetailText ModelReplyProblem(const relaylink::DeviceReply& reply);

// "BR" "R01": the status digit and the clock (weekday 0..6, hour 0..23, minutes 0..59,
// seconds 0..59, year 0..99, month 1..12, day 1..31).
struct ClockReading {
    int status = 0;
    SimClock clock;
};
std::optional<ClockReading> DecodeClockReply(const relaylink::DeviceReply& reply);

// "SR": the menu language (byte 7, '1'..'7' as 0..6), the edit mode digit (byte 8) and
// the four option digits of bytes 9..12 in the places of DeviceOptions: byte 9 -> [1],
// 10 -> [0], 11 -> [3], 12 -> [2]. Every digit is taken as the relay holds it; only the
// settings dialog limits them to its choices.
struct SystemReply {
    int language = 0;
    int editMode = 0;
    std::array<int, 4> options{};      // DeviceOptions[0..3]
};
std::optional<SystemReply> DecodeSystemReply(const relaylink::DeviceReply& reply);

// "XR": byte 7 -> DeviceOptions[5], byte 8 -> DeviceOptions[4], any digits.
std::optional<std::array<int, 2>> DecodeExpansionReply(const relaylink::DeviceReply& reply);

// "ER": the two digits of bytes 7 and 8.
std::optional<std::array<int, 2>> DecodeErrorReply(const relaylink::DeviceReply& reply);

// The decimal number of `count` digit characters from byte `first`; nullopt when one
// is no digit.
std::optional<int> ReplyNumber(const relaylink::DeviceReply& reply, std::size_t first, int count);

// The station number after `id` (00..99, 99 followed by 00).
std::array<char, 2> NextStationId(std::array<char, 2> id);

// Days of month 1..12 in year 0..99 (year mod 4 == 0 is a leap year, 0 included).
int DaysInMonth(int month, int year);
// Weekday (0 Sunday) of a date of 2000..2099 given as year 0..99.
int WeekdayOf(int year, int month, int day);

} // namespace selvan
