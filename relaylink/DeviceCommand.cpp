/*
 * Answers from fixed tables which two letters a command has and how long its frames and replies
 * may be. The enumerator's value is the index into the letters, and the first parameter character
 * picks between the forms of a command. Lengths count the whole frame, so 10 means an envelope
 * with nothing in it. An empty LengthSet allows no length, which is how unknown kinds come to be
 * turned down by the checks that use these sets.
 */
#include "relaylink/DeviceCommand.h"

#include <algorithm>

namespace relaylink {

namespace {

// The order must be that of DeviceCommand, because both lookups convert between index and
// enumerator. A new command needs its enumerator, its letters at the same place and a higher
// DeviceCommandCount; a missing entry would be an empty view, which commandOfLetters would read
// past.
constexpr std::array<std::string_view, DeviceCommandCount> Letters = {
    "MR", "RU", "ST", "CL", "ER", "IR", "IW", "SR", "SW", "XR", "XW", "PA", "BR", "BW", "CR",
    "CW", "PW", "LR", "LW", "FR", "FW", "AR", "AW", "DR", "DW", "OR", "OW", "UR", "UW",
};

// '\0' matches no case in the switches below, so empty parameters take the default branch.
char firstParameter(std::string_view p) { return p.empty() ? '\0' : p.front(); }

// "FR" replies and "FW" frames of one parameter record, by kind letter.
LengthSet paramRecordLengths(char kind)
{
    // Reads and writes share these lengths because the record is the same size in both directions:
    // 'T' is 24, the envelope of 10 and 14 characters.
    switch (kind) {
    case 'T': return {24};
    case 'C': return {26, 37};
    case 'G': return {24};
    case 'R': return {24, 26};
    case 'H': return {62};
    case 'P': return {103};
    case 'L': return {20};
    default: return {};
    }
}

// "OR" replies and "OW" frames of one item, by item letter.
LengthSet itemLengths(char item)
{
    switch (item) {
    case 'Q': case 'Y': case 'M': case 'N': return {16};
    case 'H': return {65};
    case 'L': return {23};
    case 'P': return {106};
    case 'S': return {21};
    default: return {};
    }
}

} // namespace

std::string_view commandLetters(DeviceCommand command)
{
    // at() throws std::out_of_range for a value cast from outside the enum.
    return Letters.at(static_cast<std::size_t>(command));
}

std::optional<DeviceCommand> commandOfLetters(char first, char second)
{
    // The comparison is case-sensitive: 'M','R' is index 0, CmdModelRead, while 'm','r' finds
    // nothing.
    for (std::size_t i = 0; i < Letters.size(); ++i)
        if (Letters[i][0] == first && Letters[i][1] == second) return static_cast<DeviceCommand>(i);
    return std::nullopt;
}

bool LengthSet::allows(std::size_t length) const
{
    if (any_) return length >= 10;
    // Only the first count_ entries belong to the set. The unused ones are zero, so searching the
    // whole array would allow length 0.
    return std::find(lengths_.begin(), lengths_.begin() + count_, length) != lengths_.begin() + count_;
}

int LengthSet::longest() const
{
    // 0 here means that there is no bound to give, not a length; empty() and isAny() tell the two
    // cases apart.
    if (any_ || count_ == 0) return 0;
    return *std::max_element(lengths_.begin(), lengths_.begin() + count_);
}

int LengthSet::shortest() const
{
    if (any_ || count_ == 0) return 0;
    return *std::min_element(lengths_.begin(), lengths_.begin() + count_);
}

int stateReadItemCount(char kind)
{
    // replyLengths adds this count to the envelope, so a changed number changes which state
    // replies are accepted.
    switch (kind) {
    case 'I': case 'X': case 'Y': return 12;
    case 'Q': case 'L': case 'S': return 8;
    case 'M': case 'R': case 'C': case 'T': case 'G': case 'H': case 'N': return 15;
    case 'P': return 1;
    case 'B': return 25; // 100 block outputs, four to a hex digit
    default: return 0;
    }
}

LengthSet frameLengths(DeviceCommand command, std::string_view p)
{
    using C = DeviceCommand;
    switch (command) {
    case C::CmdModelRead: case C::CmdRun: case C::CmdStop: case C::CmdClear:
    case C::CmdErrorRead: case C::CmdIdRead: case C::CmdSystemRead: case C::CmdExpansionRead:
        return {10};
    case C::CmdIdWrite: case C::CmdExpansionWrite: case C::CmdLinesRead: case C::CmdGlyphRead:
        return {12};
    case C::CmdSystemWrite: return {16};
    case C::CmdPassword: return {14};
    case C::CmdValueRead: case C::CmdStateRead: case C::CmdParamRead: case C::CmdBlockRead:
    case C::CmdItemRead:
        return {13};
    case C::CmdValueWrite: return {27};
    case C::CmdStateWrite: return {14};
    case C::CmdPresetWrite:
        // An unlisted kind gets the union of the lengths above instead of an empty set, unlike
        // "FW" and "OW".
        switch (firstParameter(p)) {
        case 'T': return {18};
        case 'C': return {19, 30};
        case 'R': return {23, 25};
        case 'G': return {17, 23}; // Selvan sends no source codes, Dorvik three of them
        default: return {17, 18, 19, 23, 25, 30};
        }
    case C::CmdLinesWrite: return {51};
    case C::CmdParamWrite: return paramRecordLengths(firstParameter(p));
    case C::CmdAnalogRead: return {11};
    case C::CmdAnalogWrite: return {17};
    case C::CmdBlockWrite: return {24, 30, 31, 33, 35, 41};
    case C::CmdItemWrite: return itemLengths(firstParameter(p));
    case C::CmdGlyphWrite: return {76};
    }
    // Reached only by a value that is no enumerator; the empty set then allows no frame.
    return {};
}

LengthSet replyLengths(DeviceCommand command, std::string_view p)
{
    using C = DeviceCommand;
    switch (command) {
    case C::CmdModelRead: case C::CmdSystemRead: case C::CmdAnalogRead: return {16};
    case C::CmdRun: case C::CmdStop: case C::CmdClear: case C::CmdIdWrite:
    case C::CmdSystemWrite: case C::CmdExpansionWrite: case C::CmdStateWrite:
    case C::CmdLinesWrite: case C::CmdParamWrite: case C::CmdAnalogWrite: case C::CmdGlyphWrite:
        return {10};
    case C::CmdErrorRead: case C::CmdExpansionRead: return {12};
    case C::CmdIdRead: return {14};
    case C::CmdPassword: return {11};
    case C::CmdValueRead:
        switch (firstParameter(p)) {
        case 'T': return {15};
        case 'C': return {16, 20};
        case 'R': return {24};
        case 'G': return {42};
        case 'P': return {21};
        case 'L': return LengthSet::any(); // no program reads this reply's data
        default: return {};
        }
    // These replies carry three characters of data, where the plain acknowledgements above are a
    // bare envelope.
    case C::CmdValueWrite: case C::CmdPresetWrite: case C::CmdBlockWrite: case C::CmdItemWrite:
        return {13};
    case C::CmdStateRead: {
        const int n = stateReadItemCount(firstParameter(p));
        // Without this test an unknown kind would give {10}, and a bare envelope would pass as its
        // reply. A known one adds a byte for each item: 'I' gives 10 + 12 = 22 and 'B' gives 10 +
        // 25 = 35.
        if (n == 0) return {};
        return {10 + n};
    }
    case C::CmdLinesRead: return {51};
    case C::CmdParamRead: return paramRecordLengths(firstParameter(p));
    case C::CmdBlockRead: return {24, 31, 33, 41};
    case C::CmdItemRead: return itemLengths(firstParameter(p));
    case C::CmdGlyphRead: return {76};
    }
    return {};
}

} // namespace relaylink
