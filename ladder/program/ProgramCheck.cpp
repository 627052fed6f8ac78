/*
 * Decides whether the coils of a ladder program can be accepted. One scan of the grid counts the
 * coils that drive each block, and the later checks work from those counts and the counter
 * records. They run in a fixed order and the first that fails supplies the message: blocks driven
 * twice, then kinds the model does not have, then counters sharing an input. The last two look
 * only at blocks with exactly one coil, so they rely on the duplicate check having returned first.
 */
#include "ladder/program/ProgramCheck.h"

#include "ladder/program/ModelGroups.h"
#include "ladder/program/Operands.h"

#include <array>
#include <string>

namespace selvan {

namespace {

// Coil uses per block, indexed by the block number (entry 0 unused).
struct CoilUses {
    std::array<int, 16> T{}, C{}, R{}, G{}, H{}, L{};
    // A single count is enough, since operandNumber accepts only number 1 for 'P'.
    int P = 0;
};

CoilUses CountCoilUses(const ProgramTables& t)
{
    CoilUses uses;
    for (int line = 0; line < LadderLineCount; ++line) {
        const int at = ProgramTables::cellOffset(line, CoilColumn);
        const std::uint8_t code = t.LadderGrid[static_cast<std::size_t>(at)];
        const char letter = static_cast<char>(t.LadderGrid[static_cast<std::size_t>(at + 1)]);
        const std::uint8_t numberChar = t.LadderGrid[static_cast<std::size_t>(at + 2)];
        // Only the upper-case coil letters name blocks; operandNumber keeps every
        // number inside its kind's range before it indexes a count.
        if (letter < 'A' || letter > 'Z') continue;
        const auto n = operandNumber(letter, numberChar);
        if (!n) continue;
        const auto i = static_cast<std::size_t>(*n);
        switch (letter) {
        case 'T':
            ++uses.T[i];
            // A paired coil on T3 also occupies T4, so a separate coil on T4 brings that count to
            // 2 and is refused. The limit of 14 keeps i + 1 inside the array.
            if (code == CoilPulse && *n <= 14) ++uses.T[i + 1];   // paired timer
            break;
        case 'C': ++uses.C[i]; break;
        case 'R': ++uses.R[i]; break;
        case 'G': ++uses.G[i]; break;
        case 'H': ++uses.H[i]; break;
        case 'P': ++uses.P; break;
        case 'L': ++uses.L[i]; break;
        default: break;
        }
    }
    return uses;
}

std::string Entry(char letter, int n)
{
    return std::string{letter, numberCharacter(n), ' '};
}

platform::Message Refusal(int textId)
{
    platform::Message m;
    m.textId = textId;
    m.captionId = ProgramCheckText::Caption;
    m.icon = platform::MessageIcon::Information;
    m.buttons = platform::MessageButtons::Ok;
    m.beep = true;
    return m;
}

platform::Message UsedMoreThanOnce(std::string list)
{
    platform::Message m = Refusal(ProgramCheckText::UsedMoreThanOnce);
    m.appendedText = std::move(list);
    return m;
}

} // namespace

std::optional<platform::Message> ProgramCheckMessage(const ProgramTables& t)
{
    const CoilUses uses = CountCoilUses(t);

    std::string duplicates;
    bool usedG = false, usedH = false, usedP = false, usedL = false;
    std::array<bool, 16> onI1{}, onI2{};

    // Adds each block with two or more coils to the list, as in "T3 C1 ", and sets `used` when a
    // block has exactly one. A null `used` marks a kind that has no model check.
    const auto listDuplicates = [&](char letter, const std::array<int, 16>& count, int last, bool* used) {
        for (int n = 1; n <= last; ++n) {
            const int c = count[static_cast<std::size_t>(n)];
            if (c >= 2) duplicates += Entry(letter, n);
            else if (c == 1 && used) *used = true;
        }
    };
    listDuplicates('T', uses.T, 15, nullptr);
    listDuplicates('C', uses.C, 15, nullptr);
    for (int n = 1; n <= 15; ++n) {
        // A counter without a coil does not claim an input, and one with several is already in the
        // duplicate list.
        if (uses.C[static_cast<std::size_t>(n)] != 1) continue;
        const std::uint8_t mode = t.block(BlockKind::C, n)[1];
        // Only modes 7 and 8 claim an input here. A low nibble of 2 selects I2 and any other value
        // I1, so 0x72 lands on I2 and 0x81 on I1.
        if ((mode >> 4) != 7 && (mode >> 4) != 8) continue;
        ((mode & 0x0F) == 2 ? onI2 : onI1)[static_cast<std::size_t>(n)] = true;
    }
    listDuplicates('R', uses.R, 15, nullptr);
    listDuplicates('G', uses.G, 15, &usedG);
    listDuplicates('H', uses.H, 15, &usedH);
    if (uses.P >= 2) duplicates += Entry('P', 1);
    else if (uses.P == 1) usedP = true;
    listDuplicates('L', uses.L, 8, &usedL);

    if (!duplicates.empty()) return UsedMoreThanOnce(std::move(duplicates));

    const int model = t.ModelCode();
    // Only the first refused kind is reported, in the order G, H, P, L.
    const struct { bool refused; char letter; } modelChecks[] = {
        {usedG && !isAnalogModel(model), 'G'},
        {usedH && isNoDisplayModel(model), 'H'},
        {usedP && !isPwmModel(model), 'P'},
        {usedL && !isDataLinkModel(model), 'L'},
    };
    for (const auto& check : modelChecks) {
        if (!check.refused) continue;
        platform::Message m = Refusal(ProgramCheckText::ModelLacksKind);
        m.args = {std::string(1, check.letter)};
        return m;
    }

    // "\nI1:" and the counters on an input, when more than one counter uses it.
    const auto sharedInput = [](const char* label, const std::array<bool, 16>& on) {
        std::string list;
        int users = 0;
        for (int n = 1; n <= 15; ++n) {
            if (!on[static_cast<std::size_t>(n)]) continue;
            list += Entry('C', n);
            ++users;
        }
        // One counter on an input is no conflict and gives an empty string. Counters 1 and 3 on I1
        // give a line feed followed by "I1:C1 C3 ".
        return users > 1 ? std::string("\n") + label + ":" + list : std::string();
    };
    const std::string shared = sharedInput("I1", onI1) + sharedInput("I2", onI2);
    if (!shared.empty()) return UsedMoreThanOnce(shared);
    return std::nullopt;
}

// The tables are taken non-const only so that Busy can be set around the display; the check itself
// reads them as const and has finished before Busy changes.
int CheckProgram(ProgramTables& t, platform::MessageSink& sink)
{
    const auto message = ProgramCheckMessage(t);
    if (!message) return 0;
    t.Mode.Busy = true;
    sink.show(*message);
    t.Mode.Busy = false;
    return 1;
}

} // namespace selvan
