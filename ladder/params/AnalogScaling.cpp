/*
 * Converts the gain and offset of the analog display scaling between BCD digits in block records
 * and the texts of two edits. The free functions each work on one record. AngDispModel runs them
 * on its own copy of the kind A records, so the program tables stay as they are until WriteBack
 * copies the records over. Typed texts reach that copy only when a caller passes them in, so the
 * current texts must go along with each channel change and with WriteBack.
 */
#include "ladder/params/AnalogScaling.h"

#include "ladder/program/BlockRecords.h"

#include <algorithm>

namespace selvan {

namespace {

int High(std::uint8_t b) { return b >> 4; }
int Low(std::uint8_t b) { return b & 0x0F; }

// A decimal number as the C library's atol reads it: leading blanks, an optional sign,
// then digits up to the first other character; no digits give 0. Limited to +-1000000.
long ReadDecimal(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long value = 0;
    // Limiting after each digit keeps the next step at 10000009 or less, so a long run of digits
    // cannot overflow a 32-bit long.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), 1000000L);
    return negative ? -value : value;
}

// The hundreds digit and the packed tens and units of a value 0..999.
std::uint8_t Hundreds(int v) { return static_cast<std::uint8_t>(v / 100 % 10); }
std::uint8_t TensUnits(int v) { return static_cast<std::uint8_t>((v / 10 % 10) << 4 | v % 10); }

} // namespace

int StoredScalingGain(const BlockRecord& r)
{
    const ScalingView a{r};
    // Hundreds 2 with byte 0x35 gives 200 + 30 + 5 = 235. Damaged digits can pass the limit: 9
    // with 0x9A gives 900 + 90 + 10 = 1000, held to 999.
    return std::min(100 * a.gainHundreds() + 10 * High(a.gainTensUnits()) + Low(a.gainTensUnits()), MaxScalingGain);
}

int StoredScalingOffset(const BlockRecord& r)
{
    const ScalingView a{r};
    // The limit is 99 and not MaxScalingOffset, so a stored 75 is shown as 75 and becomes 50 only
    // when it is stored again.
    return std::min(100 * a.offsetHundreds() + 10 * High(a.offsetTensUnits()) + Low(a.offsetTensUnits()), 99);
}

bool StoredScalingOffsetNegative(const BlockRecord& r) { return ScalingView{r}.offsetSign() == 1; }

std::string ScalingGainText(const BlockRecord& r) { return std::to_string(StoredScalingGain(r)); }

std::string ScalingOffsetText(const BlockRecord& r)
{
    // The sign does not depend on the magnitude: a record with the sign set and magnitude 0 shows
    // "-0", which StoreScalingOffset turns into +0.
    std::string text = StoredScalingOffsetNegative(r) ? "-" : "";
    text += std::to_string(StoredScalingOffset(r));
    return text;
}

std::string StoreScalingGain(BlockRecord& r, std::string_view text)
{
    const long value = ReadDecimal(text);
    const int gain = value <= 0 ? 1 : static_cast<int>(std::min<long>(value, MaxScalingGain));
    MutableScalingView{r}.setGain(Hundreds(gain), TensUnits(gain));
    // A value in range keeps its text as typed, so "007" stays "007" although 7 is stored.
    if (value <= 0 || value > MaxScalingGain) return std::to_string(gain);
    return std::string(text);
}

void StoreScalingOffset(BlockRecord& r, std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const long value = ReadDecimal(text);
    // ReadDecimal takes a sign of its own, so "--5" arrives here as -5 and is stored as +0.
    if (value <= 0) negative = false;
    const int offset = static_cast<int>(std::clamp<long>(value, 0, MaxScalingOffset));
    // An offset of -25 gives the bytes 0x10 and 0x25.
    MutableScalingView{r}.setOffset(static_cast<std::uint8_t>((negative ? 1 : 0) << 4 | Hundreds(offset)),
                                    TensUnits(offset));
}

bool ScalingChannelOffered(int model, int channel)
{
    if (channel < 1 || channel > AnalogScalingChannels) return false;
    if (channel <= 2) return true;
    const bool twoChannels = (model >= 0 && model <= 7) || model == 64 || model == 66 || model == 67;
    return !twoChannels;
}

AngDispModel::AngDispModel(const ProgramTables& t)
{
    for (int n = 1; n <= BlockRecordsPerKind; ++n) records_[static_cast<std::size_t>(n - 1)] = t.block(BlockKind::A, n);
}

// Number 0 turns into a huge index in the cast, so at() throws std::out_of_range for it just as
// for a number past the last record.
const BlockRecord& AngDispModel::Record(int number) const { return records_.at(static_cast<std::size_t>(number - 1)); }

ScalingTexts AngDispModel::LoadChannel() const
{
    const BlockRecord& r = records_[static_cast<std::size_t>(channel_ - 1)];
    return {ScalingGainText(r), ScalingOffsetText(r)};
}

ScalingTexts AngDispModel::StoreChannel(const ScalingTexts& edits)
{
    ScalingTexts shownTexts = edits;
    shownTexts.gain = StoreScalingGain(shown(), edits.gain);
    StoreScalingOffset(shown(), edits.offset);
    return shownTexts;
}

ScalingTexts AngDispModel::SelectChannel(int channel, const ScalingTexts& edits)
{
    if (channel < 1 || channel > AnalogScalingChannels) return edits;
    // Must come before channel_ changes, because shown() follows channel_ and the edits belong to
    // the channel being left.
    StoreChannel(edits);
    channel_ = channel;
    return LoadChannel();
}

void AngDispModel::WriteBack(ProgramTables& t, const ScalingTexts& edits)
{
    StoreChannel(edits);
    // Copies back the records beyond the four channels too, as they were when the model was made.
    for (int n = 1; n <= BlockRecordsPerKind; ++n) t.block(BlockKind::A, n) = records_[static_cast<std::size_t>(n - 1)];
    t.Mode.Modified = true;
}

} // namespace selvan
