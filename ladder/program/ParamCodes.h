#pragma once
// The codes that block parameter records share: packed BCD bytes, the RefByte
// references to live values, the operand letters of the operand lists, the comparator
// operands Ax and Ay and the weekday names of the clock switches.
//
// Decoding never trusts a stored byte: a value outside its range is brought into range
// and reported through a `repaired` flag, so that a damaged record can be shown and
// written back sound.
#include "ladder/program/BlockRecords.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace selvan {

// Packed BCD (ToBcd, FromBcd) is in BlockRecords.h with the record layouts.

// `v` when it lies in lo..hi; else `fallback`, and `repaired` is set.
int InRangeOr(int v, int lo, int hi, int fallback, bool& repaired);

// ---- references ----------------------------------------------------------------------
// The reference list: index 0 "N" (a typed constant), 1..8 "A1".."A8" (analog inputs),
// 9..23 "T1".."TF" (timer values), 24..38 "C1".."CF" (counter values).
constexpr int ReferenceCount = 39;
std::string ReferenceName(int index);
// RefByte of index 1..38: 0xA1..0xA8, 0xB1..0xBF, 0xC1..0xCF; 0 for anything else.
std::uint8_t RefByteOfIndex(int index);
// Index 1..38 of a RefByte. A byte of 0xA0 or more that names no item gives 0 and sets
// `repaired`; a byte below 0xA0 is no reference and gives 0.
int ReferenceIndexOfByte(std::uint8_t b, bool& repaired);
constexpr bool IsReferenceByte(std::uint8_t b) { return b >= 0xA0; }

// A value field of a record: a constant count, or a reference (Ref 1..38) in its place.
struct ParamValue {
    int Ref = 0;
    int Count = 0;
    bool operator==(const ParamValue&) const = default;
};

// A value held in 2 (4 digits) or 3 (6 digits) BCD bytes, most significant first, whose
// first byte may be a RefByte in its place (the other bytes then 0).
ParamValue DecodeBcdValue(std::span<const std::uint8_t> bytes, bool& repaired);
inline ParamValue DecodeBcdValue(std::initializer_list<std::uint8_t> bytes, bool& repaired)
{
    return DecodeBcdValue(std::span<const std::uint8_t>(bytes.begin(), bytes.size()), repaired);
}
void EncodeBcdValue(const ParamValue& value, const RecordValueRef& bytes);
void EncodeBcdValue(const ParamValue& value, std::initializer_list<std::uint8_t*> bytes);

// ---- operand lists -------------------------------------------------------------------
// The 18 entries of the operand lists: upper case reads the operand, lower case its
// inverse.
constexpr std::string_view OperandLetters = "IXQYMTCRGixqymtcrg";
constexpr int OperandLetterCount = 18;
// The list index of a stored operand letter: a letter of the list gives its index, a
// byte 0..17 is taken as the index itself, anything else gives 0 ('I').
int OperandIndexOfByte(std::uint8_t b);
// Whether a stored byte names a list entry (a letter of the list or an index 0..17).
bool IsOperandByte(std::uint8_t b);
char OperandLetterOfIndex(int index);   // index outside 0..17: 'I'
// The number characters an operand of `letter` takes: "12345678" for Q, "1".."9",
// "A".."C" for I, X, Y, "1".."9", "A".."F" for M, T, C, R, G (either case); with
// `highSpeed` an I operand takes only "12" (the high-speed inputs).
std::string OperandNumberCharacters(char letter, bool highSpeed = false);
bool IsOperandNumberCharacter(char letter, char c, bool highSpeed = false);

// ---- comparator operands Ax and Ay ---------------------------------------------------------
// Index 1..8 "A1".."A8", 9..23 "T1".."TF", 24..38 "C1".."CF".
constexpr int CompareOperandCount = 38;
std::string CompareOperandName(int index);
struct CompareOperandBytes {
    char Number;   // "1".."8" for an analog input, "1".."9", "A".."F" for a timer or counter
    char Letter;   // 'A', 'T' or 'C'
};
CompareOperandBytes CompareOperandBytesOf(int index);
// The index of a stored pair; a number outside the kind's range reads as `fallback`
// and sets `repaired`. A letter other than 'T' and 'C' reads as an analog input ('A';
// any other letter also sets `repaired`).
int CompareOperandIndexOf(std::uint8_t number, std::uint8_t letter, int fallback, bool& repaired);

// ---- weekdays ------------------------------------------------------------------------
// The weekday names of the clock switches, Sunday first, for DeviceLanguage 0..5;
// any other language gets the English names.
std::array<std::string_view, 7> WeekdayNames(int language);
// Stored weekday 1 (Monday) .. 6 (Saturday), 7 (Sunday) from a list index (Sunday
// first) and back; a stored value above 6, and 0, give Sunday.
int WeekdayCodeOfIndex(int index);
int WeekdayIndexOfCode(int code);

} // namespace selvan
