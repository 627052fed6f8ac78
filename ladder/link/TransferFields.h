#pragma once
// Character fields of the program-carrying frames ("LW", "FW", "AW") and of their replies
// ("LR", "FR", "AR"). Positions are those of the whole frame or reply: the text given to
// a writer or reader starts at byte 7.
//
// The reader checks every field it decodes (digits, BCD pairs, operand letters and
// numbers, references) and keeps the first problem; a read with a problem must not be
// stored.
#include "ladder/link/DetailText.h"
#include "ladder/program/Operands.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace selvan {

// The outcome of decoding a record: ok, or what was wrong with it (a frame error).
struct TransferCheck {
    DetailText problem;
    bool ok() const { return problem.empty(); }
    explicit operator bool() const { return ok(); }
};

class FieldWriter {
public:
    // A text for a frame of `frameLength` bytes, every position preset to '0'.
    explicit FieldWriter(std::size_t frameLength);

    void raw(int pos, std::uint8_t byte);
    void digit(int pos, int value);                 // value + '0'
    void bcd(int pos, std::uint8_t byte);           // two digits, high nibble first
    void blanks(int first, int last);
    // A RefByte: letter ('A' analog, 'C' counter, 'T' timer and any other), '0', the low
    // nibble as a hex digit, then blanks through `last`.
    void refText(int pos, int last, std::uint8_t refByte);
    // A field of BCD bytes, or the RefText of the first when it is a RefByte.
    // `leadingZero` puts a '0' before the digits (a five-digit field of two bytes).
    void valueField(int pos, int last, std::span<const std::uint8_t> bytes, bool leadingZero = false);

    std::string text() && { return std::move(text_); }

private:
    char& at(int pos);
    std::string text_;
};

// The first byte of `text` (the parameters of a frame, from byte 7) that a frame cannot
// carry, as a problem naming its position and code; ok when there is none.
TransferCheck CheckFrameCharacters(std::string_view text);

class FieldReader {
public:
    explicit FieldReader(std::string_view text) : text_(text) {}

    std::uint8_t raw(int pos);
    // '0'..'9' within [min, max]; otherwise a problem naming the field (a text number).
    int digit(int pos, int min = 0, int max = 9, int what = DetailId::Digit);
    std::uint8_t bcd(int pos);
    bool isDigit(int pos) const;
    // A RefText at pos: the RefByte it names (A1..A8, T1..TF, C1..CF).
    std::uint8_t refText(int pos);
    // Letter and number characters of an operand at pos and pos + gap: blank, or an
    // operand letter of `letters` with a number in its range.
    void operand(int pos, int gap, std::string_view letters, bool blankAllowed, int what);
    // A comparator source: letter 'A' with '1'..'8', or 'T' or 'C' with '1'..'F'; `name`
    // is the operand the field stands for ("Ax").
    void compareSource(int letterPos, int numberPos, const char* name);

    void fail(DetailText problem);
    bool ok() const { return problem_.empty(); }
    TransferCheck check() const { return {problem_}; }

private:
    bool inRange(int pos);
    std::string_view text_;
    DetailText problem_;
};

// Operand letters of contacts, timer and counter operands (normally open and closed).
constexpr std::string_view ContactOperandLetters = "IXQYMTCRGixqymtcrg";
// Every operand letter of a program, either case.
constexpr std::string_view AnyOperandLetters = "IXYQLPMTCRGHixyqlpmtcrgh";

} // namespace selvan
