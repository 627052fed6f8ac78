#pragma once
// The analog display scaling records (kind A of BlockParamTable) as the scaling dialog
// (AngDispDialog) shows and stores them, and the dialog's working state.
//
// Record layout: byte 1 low nibble the hundreds digit of the gain (high nibble 0), byte 2
// its tens and units as BCD; byte 3 high nibble 1 for a negative offset, low nibble the
// hundreds digit of the offset (0), byte 4 its tens and units as BCD. Bytes 0 and 5..9
// are not touched. The dialog stores a gain of 1..999 and an offset of -50..+50.
#include "ladder/program/ProgramTables.h"

#include <array>
#include <string>
#include <string_view>

namespace selvan {

constexpr int AnalogScalingChannels = 4;   // the dialog edits channels 1..4
constexpr int MaxScalingGain = 999;
constexpr int MaxScalingOffset = 50;

// The stored gain (hundreds, tens, units; a damaged digit counts with its nibble value),
// limited to 999.
int StoredScalingGain(const BlockRecord& record);
// The stored offset magnitude, limited to 99 (what the offset edit can hold).
int StoredScalingOffset(const BlockRecord& record);
bool StoredScalingOffsetNegative(const BlockRecord& record);

// The edit texts of a record: the gain "%d"; the offset "-%d" when negative, else "%d".
std::string ScalingGainText(const BlockRecord& record);
std::string ScalingOffsetText(const BlockRecord& record);

// Stores the gain edit's text, read as a decimal number: a value of 0 or less (an empty
// text too) is stored as 1, a value above 999 as 999. Gives the text the edit shows
// afterwards: the stored gain where it replaced the value, else the text as it was.
std::string StoreScalingGain(BlockRecord& record, std::string_view text);
// Stores the offset edit's text: an optional sign, then a decimal number; no magnitude
// (a lone sign, minus zero, an empty text) stores +0, a magnitude above 50 becomes 50.
void StoreScalingOffset(BlockRecord& record, std::string_view text);

// Channel 1..4 can be chosen on model `model`: channels 3 and 4 are not offered on
// models 0..7, 64, 66 and 67.
bool ScalingChannelOffered(int model, int channel);

struct ScalingTexts {
    std::string gain;
    std::string offset;
};

// The dialog's working copy of the kind-A records and the shown channel.
class AngDispModel {
public:
    explicit AngDispModel(const ProgramTables& t);

    int Channel() const { return channel_; }
    const BlockRecord& Record(int number) const;   // 1..15
    // The texts of the shown channel.
    ScalingTexts LoadChannel() const;
    // Stores the edit texts into the shown channel; gives the texts the edits show then.
    ScalingTexts StoreChannel(const ScalingTexts& edits);
    // A channel button: stores the shown channel, shows channel `channel` (1..4) and
    // gives its texts. Another number changes nothing and gives the stored texts back.
    ScalingTexts SelectChannel(int channel, const ScalingTexts& edits);
    // OK: stores the shown channel, writes the working copy over the kind-A records and
    // marks the program modified (also when nothing changed).
    void WriteBack(ProgramTables& t, const ScalingTexts& edits);

private:
    BlockRecord& shown() { return records_[static_cast<std::size_t>(channel_ - 1)]; }

    std::array<BlockRecord, BlockRecordsPerKind> records_{};
    int channel_ = 1;
};

} // namespace selvan
