#pragma once
// Dorvik's exchange operations: the number that selects the length of the frame it
// writes and of the reply it reads. Ops 2, 32, 33, 34 and 70 are not used.
#include <cstdint>

namespace relaylink {

constexpr int ExchangeOpCount = 71;

namespace ExchangeOp {
constexpr int IdRead = 0, IdWrite = 1, ModelRead = 3, Clear = 4, Stop = 5, Run = 6, Password = 7;
constexpr int BlockRead = 8;                       // reply variants 9..15
constexpr int BlockReadTimer = 9, BlockReadTimerPair = 10, BlockReadCounter = 11,
              BlockReadCounterPair = 12, BlockReadCounterWindow = 13, BlockReadClock = 14,
              BlockReadComparator = 15;
constexpr int ItemReadQ = 16, ItemReadY = 17, ItemReadM = 18, ItemReadN = 19, ItemReadH = 20,
              ItemReadL = 21, ItemReadP = 22;
constexpr int BlockWriteFirst = 23, BlockWriteLast = 30;
constexpr int ItemWriteBit = 31, ItemWriteH = 35, ItemWriteL = 36, ItemWriteP = 37;
constexpr int TimerValueRead = 38, TimerValueRead2 = 39, CounterValueRead = 40,
              CounterValueReadLong = 41, ClockRead = 42, AnalogValuesRead = 43, ClockWrite = 44;
constexpr int StateReadB = 45, StateReadP = 46, StateRead15 = 47, StateRead8 = 48, StateRead12 = 49;
constexpr int StateWrite = 50;
constexpr int PresetWriteFirst = 51, PresetWriteLast = 58;
constexpr int SystemRead = 59, SystemWrite = 60, AnalogRead = 61, AnalogWrite = 62;
constexpr int PwmValuesRead = 63, GlyphRead = 64, GlyphWrite = 65, ItemReadS = 66, ItemWriteS = 67;
constexpr int ExpansionRead = 68, ExpansionWrite = 69;
} // namespace ExchangeOp

struct ExchangeOpLengths {
    std::uint8_t frame = 0;
    std::uint8_t reply = 0;
    bool used = false;
};

// The lengths of an op; an op outside 0..70 gives an unused entry.
ExchangeOpLengths exchangeOpLengths(int op);

} // namespace relaylink
