// Stepping contact letters, operand numbers, coil letters and coil functions.
#include "ladder/panel/PanelElementSteps.h"

#include <gtest/gtest.h>

#include <string>

namespace selvan {
namespace {

// Turns the two cells into a string, so a failed check prints the element as text, such as "C1",
// instead of two byte values.
std::string Pair(const PanelEditChar& e) { return std::string{static_cast<char>(e[0]), static_cast<char>(e[1])}; }

TEST(PanelElementSteps, ContactLettersFollowTheModelAndTheScreen)
{
    struct Case { const char* in; bool next; int model; bool blockScreen; const char* out; };
    const Case cases[] = {
        {"T5", true, 0, false, "C1"},  {"T5", false, 0, false, "D-"}, {"T5", false, 0, true, "G1"},
        {"T5", false, 8, true, "I1"},  {"X3", true, 0, false, "I1"},  {"I1", false, 0, false, "X1"},
        {"c2", false, 0, false, "t1"}, {"g1", false, 0, false, "i1"}, {"C1", true, 99, false, "M1"},
        {"  ", true, 0, false, "  "},  {"--", true, 0, false, "--"},  {"A1", true, 0, false, "A1"},
    };
    for (const Case& c : cases) {
        PanelEditChar e{static_cast<std::uint8_t>(c.in[0]), static_cast<std::uint8_t>(c.in[1])};
        if (c.next) NextContactLetter(e, c.model, c.blockScreen);
        else PrevContactLetter(e, c.model, c.blockScreen);
        EXPECT_EQ(Pair(e), c.out) << c.in << (c.next ? " next" : " prev") << " model " << c.model;
    }
}

TEST(PanelElementSteps, OperandNumbersWrapWithinTheLettersRange)
{
    struct Case { const char* in; bool next; char out; };
    const Case cases[] = {
        {"Q8", true, '1'}, {"I1", false, 'C'}, {"T9", true, 'A'}, {"TF", true, '1'}, {"M0", true, '1'},
        {"M0", false, 'F'}, {"QF", false, '8'}, {"P1", true, '1'}, {"D-", true, '-'}, {"q3", false, '2'},
    };
    for (const Case& c : cases) {
        PanelEditChar e{static_cast<std::uint8_t>(c.in[0]), static_cast<std::uint8_t>(c.in[1])};
        if (c.next) NextOperandIndex(e);
        else PrevOperandIndex(e);
        EXPECT_EQ(e[1], c.out) << c.in;
    }
}

TEST(PanelElementSteps, CoilLettersSkipWhatTheModelLacks)
{
    // Model 0 has comparators and text displays, no PWM and no data link.
    PanelEditChar e{'Q', 0};
    // The letter is read from the first cell, but the result goes to the second, and the first
    // then takes the coil function CoilPlain.
    NextCoilLetter(e, 0);
    EXPECT_EQ(e[0], CoilPlain);
    EXPECT_EQ(e[1], 'H');
    e = {'H', 0};
    NextCoilLetter(e, 52);
    EXPECT_EQ(e[1], 'G');
    e = {'Q', 0};
    NextCoilLetter(e, 52);                // PWM and data-link model
    EXPECT_EQ(e[1], 'L');
    e = {'Q', 0};
    PrevCoilLetter(e, 0);
    EXPECT_EQ(e[1], 'Y');
    e = {'I', 0};
    NextCoilLetter(e, 0);
    EXPECT_EQ(e[0], 'I');
    e = {'G', 0};
    NextCoilLetter(e, 10);                // no comparators, no text displays
    EXPECT_EQ(e[1], 'T');
}

TEST(PanelElementSteps, CoilFunctionsByLetter)
{
    // The function goes in through the first cell and the stepped one comes out in the second. Q,
    // M and Y share the cycle 7, 'P', 227, 226; T has 7 and 'P', and C stays at 7.
    struct Case { std::uint8_t function; char letter; bool next; std::uint8_t out; };
    const Case cases[] = {
        {7, 'Q', true, 'P'}, {'P', 'Q', true, 227}, {227, 'M', true, 226}, {226, 'Y', true, 7},
        {7, 'Q', false, 226}, {7, 'T', true, 'P'}, {'P', 'T', false, 7}, {7, 'C', true, 7},
    };
    for (const Case& c : cases) {
        PanelEditChar e{c.function, static_cast<std::uint8_t>(c.letter)};
        if (c.next) NextCoilFunction(e);
        else PrevCoilFunction(e);
        EXPECT_EQ(e[1], c.out) << c.letter << ' ' << int(c.function);
    }
}

TEST(PanelElementSteps, LinkOperandLettersAndHexDigits)
{
    PanelEditChar e{'X', '5'};
    NextLinkOperandLetter(e);
    EXPECT_EQ(Pair(e), "I1");
    PrevLinkOperandLetter(e);
    EXPECT_EQ(Pair(e), "X1");
    // T has no place among the link operands, so the step starts again at I1.
    e = {'T', '4'};
    NextLinkOperandLetter(e);
    EXPECT_EQ(Pair(e), "I1");
    e = {'B', 0};
    PanelHexDigitValue(e);
    EXPECT_EQ(e[1], 11);
    // 'z' is no hex digit, so the 9 already in the second cell must survive.
    e = {'z', 9};
    PanelHexDigitValue(e);
    EXPECT_EQ(e[1], 9);
}

} // namespace
} // namespace selvan
