#pragma once
// The details that the transfer messages name (which byte of which record, which field,
// which setting), told by text number so that they are shown in the user's language.
// A detail's values are literal (numbers, characters, frame names) or texts by number
// themselves ("mode at byte 15": the field's name is a text of its own).
#include "platform/StringTable.h"

#include <exception>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

namespace selvan {

struct DetailText {
    int textId = 0;                 // 0: a literal value
    std::string literal;
    std::vector<DetailText> args;   // the values of the text's placeholders, in order

    static DetailText text(int id, std::vector<DetailText> args = {});
    static DetailText value(std::string literal);
    static DetailText value(const char* literal) { return value(std::string(literal)); }
    static DetailText value(int number);

    bool empty() const { return textId == 0 && literal.empty(); }
    bool operator==(const DetailText&) const = default;
};

// The detail in the language of `strings`.
std::string FormatDetail(const platform::StringTable& strings, const DetailText& detail);

// For test output: text numbers and values, "[3402](mode, 15)".
std::ostream& operator<<(std::ostream& out, const DetailText& detail);

// A value of the program that no frame can carry, found while a frame is built; what
// the message says about it is `detail`.
class DetailError : public std::out_of_range {
public:
    explicit DetailError(DetailText detail);
    const DetailText& detail() const { return detail_; }

private:
    DetailText detail_;
};

// The detail that an out-of-range error carries, or the general one when it has none.
DetailText DetailOf(const std::out_of_range& error);
// The detail of any exception caught (not null): an out-of-range error's as above, else
// the one of an unexpected error.
DetailText DetailOf(const std::exception_ptr& error);

// Text numbers of the details.
namespace DetailId {
// What is wrong.
constexpr int ByteMissing = 3401;          // byte
constexpr int FieldOutOfRange = 3402;      // field, byte
constexpr int NoReference = 3403;          // byte
constexpr int NoOperand = 3404;            // field, byte
constexpr int NoCompareSource = 3405;      // field, byte
constexpr int ControlCharacter = 3406;     // byte, code
constexpr int OtherRecord = 3407;          // record tag
constexpr int RecordLength = 3408;         // characters
constexpr int CellControlCharacter = 3409; // row, column, code
constexpr int ByteComesBack = 3410;        // byte, written, read (hex)
constexpr int CellComesBackBlank = 3411;   // row, column, code
constexpr int LineBlockLength = 3412;      // characters
constexpr int OtherBlock = 3413;           // block number
constexpr int NoLinkDigit = 3414;          // byte
constexpr int UnknownCoilCode = 3415;      // byte
constexpr int ScalingLength = 3416;        // characters
constexpr int NoSign = 3417;               // byte
constexpr int CodeComesBack = 3418;        // byte, written, read (codes)
constexpr int LineByteComesBack = 3419;    // line, byte, written, read (codes)
// Where.
constexpr int RecordFirst = 3420;          // 3420..3426: timer, counter, comparator, clock switch,
                                           // text display, pulse-width block, data link: "%s" the tag
constexpr int LadderLines = 3427;          // first line, last line
constexpr int AnalogScaling = 3428;        // channel name
constexpr int Where = 3429;                // "%s: %s": where, what
// The program's settings that no frame carries.
constexpr int MenuLanguage = 3430;         // language number
constexpr int DeviceSetting = 3431;        // setting number, value
constexpr int Password = 3432;
constexpr int UnknownModel = 3433;         // the model code
constexpr int OutOfRange = 3434;           // field
constexpr int ValueOutOfRange = 3435;      // no field known
constexpr int Unexpected = 3436;           // an error of Selvan's own that names nothing
// Names of fields.
constexpr int Digit = 3440, BcdDigit = 3441, LeadingDigit = 3442, Operand = 3443, Mode = 3444,
              TimeBase = 3445, HighSpeedInput = 3446, Operand1 = 3447, Operand2 = 3448, Weekday = 3449,
              Selector = 3450, Step = 3451, PointCount = 3452, FirstPoint = 3453, Gain = 3454, Contact = 3455,
              Coil = 3456, StationNumber = 3457, Language = 3458, PasswordField = 3459, ValueKind = 3460,
              ValueIndex = 3461, Hour = 3462, Minute = 3463, Year = 3464, Month = 3465, Day = 3466,
              StateKind = 3467, StateIndex = 3468, State = 3469, PresetDigit = 3470, PresetBlock = 3471,
              PresetKind = 3472, ClockSwitchDay = 3473, SettingDigit = 3474, ExpansionDigit = 3475;
} // namespace DetailId

} // namespace selvan
