// The record views: each named byte or value comes from, and goes to, the byte the
// record layout gives it, and a writer touches nothing else.
#include "ladder/program/BlockRecords.h"

#include <gtest/gtest.h>

#include <vector>

using namespace selvan;

namespace {

// Every byte different, so that a view reading the wrong byte shows.
constexpr BlockRecord Sample{0x85, 0x72, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF1};

// As a vector, so that a comparison covers the length of the value as well as its bytes.
std::vector<std::uint8_t> bytes(const RecordValue& v) { return {v.begin(), v.end()}; }

// No writer below is given 0xEE, so a byte that still holds it was not touched.
BlockRecord filled() { BlockRecord r; r.fill(0xEE); return r; }

} // namespace

// All views read the same Sample, whatever kind its byte 0 stands for. Byte 1 is 0x72, so a field
// in its high nibble reads 7 and one in its low nibble reads 2.
TEST(BlockRecordViews, ReadEachByteWhereTheLayoutPutsIt)
{
    const TimerView t{Sample};
    EXPECT_EQ(t.mode(), 7);
    EXPECT_EQ(t.timeBase(), 2);
    EXPECT_EQ(bytes(t.preset()), (std::vector<std::uint8_t>{0x12, 0x34}));
    EXPECT_EQ(t.operandLetter(), 0x56);
    EXPECT_EQ(t.operandNumber(), 0x78);

    const CounterView c{Sample};
    EXPECT_EQ(c.highSpeedInput(), 2);
    // The six-digit values are not contiguous. Preset and on threshold share bytes 2 and 3 and
    // differ in the last byte: 0xDE is byte 8, 0x9A byte 6.
    EXPECT_EQ(bytes(c.preset()), (std::vector<std::uint8_t>{0x12, 0x34, 0xDE}));
    EXPECT_EQ(bytes(c.onThreshold()), (std::vector<std::uint8_t>{0x12, 0x34, 0x9A}));
    EXPECT_EQ(bytes(c.offThreshold()), (std::vector<std::uint8_t>{0x56, 0x78, 0xBC}));
    EXPECT_EQ(bytes(c.gateTime()), (std::vector<std::uint8_t>{0xDE, 0xF1}));
    EXPECT_EQ(c.directionLetter(), 0x56);
    EXPECT_EQ(c.directionNumber(), 0x78);
    EXPECT_EQ(c.resetLetter(), 0x9A);
    EXPECT_EQ(c.resetNumber(), 0xBC);

    const ComparatorView g{Sample};
    EXPECT_EQ(bytes(g.reference()), (std::vector<std::uint8_t>{0x12, 0x34}));
    // The numbers of both operands come first, in bytes 4 and 5, and their letters follow in bytes
    // 6 and 7, so a letter is not next to its number.
    EXPECT_EQ(g.operandNumber(0), 0x56);   // Ax
    EXPECT_EQ(g.operandNumber(1), 0x78);   // Ay
    EXPECT_EQ(g.operandLetter(0), 0x9A);
    EXPECT_EQ(g.operandLetter(1), 0xBC);

    const ClockView r{Sample};
    // Field i is byte 2 + i. The named readers below address the same six bytes: timeField(0) is
    // field 2, the start of the on time.
    const std::uint8_t fields[ClockView::FieldCount] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
    for (int i = 0; i < ClockView::FieldCount; ++i) EXPECT_EQ(r.field(i), fields[i]) << i;
    EXPECT_EQ(r.first(), 0x12);
    EXPECT_EQ(r.last(), 0x34);
    EXPECT_EQ(r.timeField(0), 0x56);
    EXPECT_EQ(bytes(r.onTime()), (std::vector<std::uint8_t>{0x56, 0x78}));
    EXPECT_EQ(bytes(r.offTime()), (std::vector<std::uint8_t>{0x9A, 0xBC}));

    const LinkView l{Sample};
    EXPECT_EQ(l.count(), 7);
    EXPECT_EQ(l.direction(), 2);
    EXPECT_EQ(l.letter(), 0x12);
    EXPECT_EQ(l.firstNumber(), 0x34);
    EXPECT_EQ(l.firstWord(), 0x56);

    const ScalingView a{Sample};
    // Byte 1 gives only its low nibble to the gain. Byte 3, 0x34, is split: the sign 3 in the high
    // nibble, the offset's hundreds 4 in the low one.
    EXPECT_EQ(a.gainHundreds(), 2);
    EXPECT_EQ(a.gainTensUnits(), 0x12);
    EXPECT_EQ(a.offsetSign(), 3);
    EXPECT_EQ(a.offsetHundreds(), 4);
    EXPECT_EQ(a.offsetTensUnits(), 0x56);
}

// Each case writes into a record filled with 0xEE and compares all ten bytes, so a stray write
// shows as much as a missing one.
TEST(BlockRecordViews, WritersChangeOnlyTheirBytes)
{
    const struct {
        const char* what;
        // The lambdas capture nothing, which lets them convert to this plain function pointer.
        void (*write)(BlockRecord&);
        BlockRecord expected;
    } cases[] = {
        {"timer", [](BlockRecord& r) {
             const MutableTimerView v{r};
             v.setMode(3, 2);
             // One byte is given for a two-byte value: the second must become 0x00, so that no old
             // digit stays beside a reference.
             v.presetRef().assign({0xB4});
             v.setOperand('I', '5');
         }, {0xEE, 0x32, 0xB4, 0x00, 'I', '5', 0xEE, 0xEE, 0xEE, 0xEE}},
        {"counter 1..7", [](BlockRecord& r) {
             const MutableCounterView v{r};
             // The third byte, 0x56, has to land in byte 8, beyond the operands.
             v.presetRef().assign({0x12, 0x34, 0x56});
             v.setDirection('M', '2');
             v.setReset('i', '3');
         }, {0xEE, 0xEE, 0x12, 0x34, 'M', '2', 'i', '3', 0x56, 0xEE}},
        {"counter 8", [](BlockRecord& r) {
             const MutableCounterView v{r};
             // The third bytes of the two thresholds end up side by side: 0x03 in byte 6, 0x06 in
             // byte 7.
             v.onThresholdRef().assign({0x01, 0x02, 0x03});
             v.offThresholdRef().assign({0x04, 0x05, 0x06});
             v.gateTimeRef().assign({0x07, 0x08});
         }, {0xEE, 0xEE, 0x01, 0x02, 0x04, 0x05, 0x03, 0x06, 0x07, 0x08}},
        {"comparator", [](BlockRecord& r) {
             const MutableComparatorView v{r};
             v.referenceRef().assign({0x02, 0x50});
             // 'F' goes to byte 4 and 'T' to byte 6, the split order that the comparator view
             // reads.
             v.setOperand(0, 'T', 'F');
             v.setOperand(1, 'A', '2');
         }, {0xEE, 0xEE, 0x02, 0x50, 'F', '2', 'T', 'A', 0xEE, 0xEE}},
        {"clock", [](BlockRecord& r) {
             const MutableClockView v{r};
             for (int i = 0; i < ClockView::FieldCount; ++i) v.setField(i, static_cast<std::uint8_t>(i + 1));
         }, {0xEE, 0xEE, 1, 2, 3, 4, 5, 6, 0xEE, 0xEE}},
        {"text display keeps the low nibble", [](BlockRecord& r) { MutableTextDisplayView{r}.setModeKeepingSub(1); },
         {0xEE, 0x1E, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
        {"link", [](BlockRecord& r) {
             const MutableLinkView v{r};
             v.setMode(4, 2);
             v.setPoints('Q', '3');
             v.setFirstWord(0x17);
         }, {0xEE, 0x42, 'Q', '3', 0x17, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
        {"scaling", [](BlockRecord& r) {
             const MutableScalingView v{r};
             // The whole of byte 1 is written, so 0xEE becomes 0x01 and no high nibble is kept.
             v.setGain(0x01, 0x23);
             // Byte 3 becomes 0x10: the negative sign in the high nibble and hundreds of 0 in the
             // low one.
             v.setOffset(ScalingView::NegativeSign, 0x45);
         }, {0xEE, 0x01, 0x23, 0x10, 0x45, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
    };
    for (const auto& c : cases) {
        BlockRecord r = filled();
        c.write(r);
        EXPECT_EQ(r, c.expected) << c.what;
    }
}

TEST(BlockRecordViews, PwmStepsAndSelectors)
{
    PwmRecord p{};
    // Each byte holds its own index, so the value a reader returns is the offset it read from.
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint8_t>(i);
    const PwmView v{p};
    EXPECT_EQ(v.shownStep(), 1);
    // Step n takes six bytes from 2 + 6 * (n - 1), three for the period and three for the pulse.
    // Step 8 starts at 44, so its pulse digits are bytes 48 and 49.
    EXPECT_EQ(v.periodTenThousands(1), 2);
    EXPECT_EQ(bytes(v.periodDigits(1)), (std::vector<std::uint8_t>{3, 4}));
    EXPECT_EQ(v.pulseTenThousands(1), 5);
    EXPECT_EQ(bytes(v.pulseDigits(8)), (std::vector<std::uint8_t>{48, 49}));
    // The selectors follow the eight steps as letter and number pairs from byte 50: selector 3 has
    // its letter in 54 and its number in 55.
    EXPECT_EQ(v.selectorLetter(1), 50);
    EXPECT_EQ(v.selectorNumber(3), 55);

    PwmRecord w{};
    const MutablePwmView m{w};
    m.setShownStep(4);
    m.setPeriod(2, 1, 0x23, 0x45);
    m.setPulse(2, 0, 0x67, 0x89);
    m.setSelector(2, 'M', 'A');
    PwmRecord expected{};
    expected[1] = 4;
    // Step 2 starts at 2 + 6 = 8, with its pulse from 11 on; selector 2 is the pair 52 and 53.
    expected[8] = 1, expected[9] = 0x23, expected[10] = 0x45;
    expected[11] = 0, expected[12] = 0x67, expected[13] = 0x89;
    expected[52] = 'M', expected[53] = 'A';
    EXPECT_EQ(w, expected);
}

TEST(BlockRecordViews, ValuesReadLenientlyOrAsAReference)
{
    const struct { BlockRecord r; bool ref; std::int32_t lenient; } cases[] = {
        {{0x81, 0x10, 0x12, 0x34}, false, 1234},
        {{0x81, 0x10, 0x1F, 0x00}, false, 2500},   // a nibble above 9 counts with its value
        {{0x81, 0x10, 0xB3, 0x00}, true, 0},
        {{0x81, 0x10, 0xA1, 0x00}, true, 0},
    };
    for (const auto& c : cases) {
        const RecordValue v = TimerView{c.r}.preset();
        EXPECT_EQ(v.isRef(), c.ref);
        if (!c.ref) {
            EXPECT_EQ(v.lenient(), c.lenient);
        }
    }
    // The last two digits come from byte 8; bytes 4..7 between them take no part in the value.
    const BlockRecord six{0x81, 0x10, 0x12, 0x34, 0, 0, 0, 0, 0x56, 0};
    EXPECT_EQ(CounterView{six}.preset().lenient(), 123456);
    EXPECT_EQ(bcd6(0x12, 0x34, 0x56), 123456);
}
