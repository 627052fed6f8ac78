/*
 * Steps a two-byte edit pair to the next or previous contact letter, coil letter, link letter,
 * coil function or operand number. The three letter steppers share one walk around a ring of
 * letters, with a filter for what the model offers; coil functions have their own ring of four,
 * and operand numbers go through the hex digit helpers. Nothing is kept between calls. The coil
 * routines answer in another layout than they read, so the caller has to load the pair afresh
 * before each step.
 */
#include "ladder/panel/PanelElementSteps.h"

#include "ladder/program/ModelGroups.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <span>

namespace selvan {

namespace {

constexpr std::array<std::uint8_t, 10> ContactOrder{'I', 'G', 'D', 'T', 'C', 'R', 'M', 'Y', 'Q', 'X'};
constexpr std::array<std::uint8_t, 10> CoilOrder{'Q', 'L', 'P', 'H', 'G', 'T', 'C', 'R', 'M', 'Y'};
constexpr std::array<std::uint8_t, 5> LinkOrder{'I', 'M', 'Y', 'Q', 'X'};
constexpr std::uint8_t NormalCoil = 7;

std::uint8_t upper(std::uint8_t c) { return static_cast<std::uint8_t>(std::toupper(c)); }

// The letter `steps` (+1 or -1) places on in `order`, skipping the letters `offered`
// refuses; nullopt when `letter` is not in the order.
template <std::size_t N, typename Offered>
std::optional<std::uint8_t> stepIn(const std::array<std::uint8_t, N>& order, std::uint8_t letter, int step,
                                   Offered offered)
{
    // The search needs an exact match, so callers with lower case letters must convert them first.
    const auto it = std::find(order.begin(), order.end(), letter);
    if (it == order.end()) return std::nullopt;
    int i = static_cast<int>(it - order.begin());
    // N steps suffice, since the last one lands on the starting letter again; a letter with no
    // other one offered therefore comes back as itself.
    for (std::size_t n = 0; n < N; ++n) {
        // Adding N keeps the remainder from going negative: in a ring of 10, stepping down from
        // index 0 gives (0 - 1 + 10) % 10 = 9.
        i = (i + step + static_cast<int>(N)) % static_cast<int>(N);
        if (offered(order[static_cast<std::size_t>(i)])) return order[static_cast<std::size_t>(i)];
    }
    return letter;
}

void stepContact(PanelEditChar& e, int model, bool onBlockScreen, int step)
{
    // The order holds upper case only, so the case is noted here and put back after the step: 'i'
    // going up becomes 'g' where G is offered.
    const bool lower = std::islower(e[0]) != 0;
    const auto offered = [&](std::uint8_t c) {
        if (c == 'R') return isKnownModel(model);
        if (c == 'G') return isAnalogModel(model);
        if (c == 'D') return !onBlockScreen;
        return true;
    };
    const auto next = stepIn(ContactOrder, upper(e[0]), step, offered);
    if (!next || e[0] == '-' || e[0] == ' ') return;
    e[0] = lower ? static_cast<std::uint8_t>(std::tolower(*next)) : *next;
    // The number restarts because the old one may be too high for the new letter: M goes to 15, Y
    // only to 12.
    e[1] = (*next == 'D') ? '-' : '1';
}

// Letters without a case here are offered on all models. R and G follow the same model tests as in
// stepContact, so a block's contact and coil appear together.
bool coilOffered(std::uint8_t c, int model)
{
    switch (c) {
    case 'R': return isKnownModel(model);
    case 'G': return isAnalogModel(model);
    case 'H': return !isNoDisplayModel(model);
    case 'P': return isPwmModel(model);
    case 'L': return isDataLinkModel(model);
    default: return true;
    }
}

void stepCoil(PanelEditChar& e, int model, int step)
{
    const auto next = stepIn(CoilOrder, e[0], step, [model](std::uint8_t c) { return coilOffered(c, model); });
    if (!next) return;
    // The letter arrives in the first byte but leaves in the second; the first now carries the
    // function, so a new letter starts as a normal coil.
    e[0] = NormalCoil;
    e[1] = *next;
}

void stepFunction(PanelEditChar& e, int step)
{
    static constexpr std::array<std::uint8_t, 4> Functions{NormalCoil, 'P', 227, 226};
    const std::uint8_t letter = e[1];
    const std::uint8_t function = e[0];
    if (letter == 'T') {
        // Two functions make a toggle, so the direction of the step plays no part for T.
        if (function == NormalCoil) e[1] = 'P';
        else if (function == 'P') e[1] = NormalCoil;
        else e[1] = function;
        return;
    }
    if (letter != 'M' && letter != 'Q' && letter != 'Y') {
        e[1] = function;
        return;
    }
    const auto it = std::find(Functions.begin(), Functions.end(), function);
    if (it == Functions.end()) {
        e[1] = function;
        return;
    }
    // Adding 4 keeps the index positive: down from the normal coil is (0 - 1 + 4) % 4 = 3, which
    // is 226.
    const int i = (static_cast<int>(it - Functions.begin()) + step + 4) % 4;
    e[1] = Functions[static_cast<std::size_t>(i)];
}

void stepLink(PanelEditChar& e, int step)
{
    const auto next = stepIn(LinkOrder, e[0], step, [](std::uint8_t) { return true; });
    e[0] = next ? *next : 'I';
    e[1] = '1';
}

} // namespace

void NextContactLetter(PanelEditChar& e, int model, bool onBlockScreen) { stepContact(e, model, onBlockScreen, 1); }
void PrevContactLetter(PanelEditChar& e, int model, bool onBlockScreen) { stepContact(e, model, onBlockScreen, -1); }

int OperandIndexMax(std::uint8_t letter)
{
    switch (upper(letter)) {
    case 'A': case 'L': case 'Q': return 8;
    case 'C': case 'G': case 'H': case 'M': case 'R': case 'T': return 15;
    case 'I': case 'X': case 'Y': return 12;
    case 'P': return 1;
    default: return 0;
    }
}

std::uint8_t HexDigitChar(int value)
{
    // Values from 10 up continue with letters: 12 gives 'A' + 2 = 'C'.
    if (value < 1 || value > 15) return '0';
    return static_cast<std::uint8_t>(value < 10 ? '0' + value : 'A' + value - 10);
}

int HexDigitOf(std::uint8_t c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void NextOperandIndex(PanelEditChar& e)
{
    const int max = OperandIndexMax(e[0]);
    if (max == 0) return;
    const int value = HexDigitOf(e[1]);
    e[1] = HexDigitChar(value < 0 || value + 1 > max ? 1 : value + 1);
}

void PrevOperandIndex(PanelEditChar& e)
{
    const int max = OperandIndexMax(e[0]);
    if (max == 0) return;
    const int value = HexDigitOf(e[1]);
    // The -1 of an unreadable character falls under value <= 1, so it goes to the highest number,
    // as do 0 and 1.
    e[1] = HexDigitChar(value <= 1 || value > max ? max : value - 1);
}

void NextCoilLetter(PanelEditChar& e, int model) { stepCoil(e, model, 1); }
void PrevCoilLetter(PanelEditChar& e, int model) { stepCoil(e, model, -1); }
void NextCoilFunction(PanelEditChar& e) { stepFunction(e, 1); }
void PrevCoilFunction(PanelEditChar& e) { stepFunction(e, -1); }
void NextLinkOperandLetter(PanelEditChar& e) { stepLink(e, 1); }
void PrevLinkOperandLetter(PanelEditChar& e) { stepLink(e, -1); }

void PanelHexDigitValue(PanelEditChar& e)
{
    const int v = HexDigitOf(e[0]);
    // The second byte receives the number itself, not a character: 'B' gives 11.
    if (v >= 0) e[1] = static_cast<std::uint8_t>(v);
}

} // namespace selvan
