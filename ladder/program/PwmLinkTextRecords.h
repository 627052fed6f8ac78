#pragma once
// The PWM record, the data-link records and the mode of the text-display records.
#include "ladder/program/BlockRecords.h"
#include "ladder/program/OperandRef.h"
#include "ladder/program/Operands.h"
#include "ladder/program/ProgramTables.h"

#include <array>
#include <cstdint>

namespace selvan {

// ---- PWM ---------------------------------------------------------------------------
// Byte 1 = the step last shown (1..8); step k at bytes 2 + 6(k - 1): the period and
// then the pulse width in ms, each as a plain ten-thousands digit 0..3 and four BCD
// digits; bytes 50/51, 52/53, 54/55 = selectors 1, 2, 3 (letter, number character).
constexpr int PwmMaxTime = 32767;
struct PwmStep {
    int Period = 1;          // 1..32767
    int PulseWidth = 0;      // 0..32767
    bool operator==(const PwmStep&) const = default;
};
// The shown step 1..8 (another byte 1 shows step 1).
int DecodePwmShownStep(const PwmRecord& p, bool& repaired);
// Step 1..8; times outside their ranges are brought into them.
PwmStep DecodePwmStep(const PwmRecord& p, int step, bool& repaired);
void EncodePwmStep(PwmRecord& p, int step, const PwmStep& s);
// Selector 1..3.
OperandRef DecodePwmSelector(const PwmRecord& p, int selector, bool& repaired);
void EncodePwmSelector(PwmRecord& p, int selector, const OperandRef& o);

// ---- data links --------------------------------------------------------------------
// Ln: byte 1 = Count << 4 | Mode (1 points to network words, 2 words to points); byte 2
// = the point letter I, X, Q, Y or M; byte 3 = the first point's number character;
// byte 4 = the first network word 8k + 1 as two BCD digits. Bytes 5..9 are left alone.
struct LinkParams {
    int Count = 1;           // 1..8
    int Mode = 1;            // 1 or 2
    char Letter = 'I';
    int FirstPoint = 1;      // 1 .. LinkPointMax(Letter) - Count + 1
    int WordGroup = 0;       // k = 0..7: words 8k + 1 ..
    bool operator==(const LinkParams&) const = default;
};
// The last point of a letter: I, X, Y 12, M 15, Q 8.
int LinkPointMax(char letter);
LinkParams DecodeLinkRecord(const BlockRecord& r, bool& repaired);
void EncodeLinkRecord(const LinkParams& p, BlockRecord& r);
// The word group of this station: StationId (two decimal digits) mod 8; a StationId
// that holds no decimal digits counts as 0.
int StationWordGroup(const std::array<char, 2>& stationId);

// ---- text displays -----------------------------------------------------------------
// Hn: the mode (1: may become the start-up display, 2: may not) in the high nibble of
// byte 1; the low nibble is kept.
int DecodeTextDisplayMode(const BlockRecord& r, bool& repaired);
void EncodeTextDisplayMode(int mode, BlockRecord& r);

} // namespace selvan
