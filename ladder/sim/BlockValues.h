#pragma once
// Values that the function-block evaluators read from block records and run-time
// tables: presets that may name a live value (RefByte), the simulated analog inputs,
// distances between wrapping tick counters and the coil-word edge memory. The records'
// BCD digits are read leniently (bcdByte, bcd4, bcd6 of BlockRecords.h).
#include "ladder/program/BlockRecords.h"
#include "ladder/program/ProgramTables.h"
#include "ladder/sim/RunTimeTables.h"

#include <cstdint>

namespace selvan {

constexpr std::int32_t MaxFourDigits = 9999;
constexpr std::int32_t MaxSixDigits = 999999;

// The live value a RefByte names: 0xA1..0xA8 a simulated analog input
// (SimulatedAnalogInput), 0xB1..0xBF a timer's current value, 0xC1..0xCF a counter's;
// anything else 0.
std::int32_t ReferencedValue(const ProgramTables& t, const RunTimeTables& run, std::uint8_t ref);

// A preset held in a record: the RefByte's value when `first` is one, else `digits`
// (the BCD value the caller decoded); limited to 0..cap in both cases.
std::int32_t PresetValue(const ProgramTables& t, const RunTimeTables& run, std::uint8_t first,
                         std::int32_t digits, std::int32_t cap);
// The same for a value of a record: its RefByte, or its digits read leniently.
inline std::int32_t PresetValue(const ProgramTables& t, const RunTimeTables& run, const RecordValue& value,
                                std::int32_t cap)
{
    return PresetValue(t, run, value.first(), value.lenient(), cap);
}

// |now - then| of two tick counters that wrap around at 2^32.
std::int32_t TickDistance(std::int32_t now, std::int32_t then);

// a + b, held within the int32 range.
std::int32_t AddSaturated(std::int32_t a, std::int32_t b);

// The edge memory of a coil word after the evaluator has used it: a word with power
// (1 rising, 129 on) becomes 128, a word without power (128 falling, 0 off) becomes 0.
constexpr void EdgeBookkeeping(std::int32_t& word) { word = (word & CoilPowerBit) != 0 ? CoilMemoryBit : 0; }

// The block number of a scan index entry, or 0 when it is outside 1..last.
int ScanBlockNumber(const ProgramTables& t, int scanIndex, int last);

// Element n of a per-block array; n is a checked block number.
inline std::int32_t& blockAt(BlockIntArray& a, int n) { return a[static_cast<std::size_t>(n)]; }
inline std::int32_t blockAt(const BlockIntArray& a, int n) { return a[static_cast<std::size_t>(n)]; }

} // namespace selvan
