// Data links L1..L8.
#include "ladder/program/Operands.h"
#include "ladder/sim/BlockEvaluators.h"
#include "ladder/sim/BlockValues.h"
#include "ladder/sim/SimSettings.h"

#include <algorithm>

namespace selvan {

namespace {

constexpr int LastDataLink = 8;
constexpr int LinkMaxCount = 8;
constexpr int LinkWordsPerStation = 8;

// A letter outside these five gives nullopt, and the evaluator then leaves the block alone.
std::optional<StateRow> linkRow(std::uint8_t letter)
{
    switch (letter) {
    case 'I': return StateRow::I;
    case 'M': return StateRow::M;
    case 'Q': return StateRow::Q;
    case 'X': return StateRow::X;
    case 'Y': return StateRow::Y;
    default: return std::nullopt;
    }
}

} // namespace

int StationNumber(const ProgramTables& t)
{
    auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : 0; };
    return digit(t.StationId[0]) * 10 + digit(t.StationId[1]);
}

int LinkSendFirstWord(const ProgramTables& t)
{
    // Station 10 gives 8 * (10 % 8) + 1 = 17, the same group as station 2.
    return LinkWordsPerStation * (StationNumber(t) % LinkWordsPerStation) + 1;
}

void SimEvalDataLink(ScanContext& ctx)
{
    const ProgramTables& t = ctx.tables;
    const int n = ScanBlockNumber(t, Setting::ScanIndexL, LastDataLink);
    // The coil word must be exactly 1; 129, which is power with the memory bit set, does not pass.
    // The word is not changed here, so the link keeps transferring on each scan while it reads 1.
    if (n == 0 || t.DeviceOptions[0] != 1 || blockAt(ctx.run.Blocks.LinkCoilWord, n) != 1) return;

    const LinkView r{t.block(BlockKind::L, n)};
    const auto row = linkRow(r.letter());
    const auto first = operandNumber(static_cast<char>(r.letter()), r.firstNumber());
    // Both must hold a value before the dereferences below.
    if (!row || !first) return;

    // The count is bounded to 8 and to the operands that exist from the first one on.
    const int lastOperand = operandMaxNumber(static_cast<char>(r.letter()));
    // If the letter's last operand is 12 and the first is 10, a count of 8 becomes min(8, 8, 3) =
    // 3. A count of 0 copies nothing.
    int count = std::min({r.count(), LinkMaxCount, lastOperand - *first + 1});

    auto& words = ctx.run.LinkWordTable;
    auto word = [&](int w) -> std::uint8_t& { return words[static_cast<std::size_t>(w)]; };
    if (r.direction() == 1) {
        // Send: this station's group of eight words.
        const int w0 = LinkSendFirstWord(t);
        // The group starts at W57 at the latest, so eight words end at W64.
        for (int i = 0; i < count; ++i) word(w0 + i) = *ctx.run.state(*row, *first + i);
        return;
    }
    // Receive: from the first word on, never past W64.
    const int w0 = bcdByte(r.firstWord());
    // A start word outside this range drops the whole transfer and leaves the operands as they
    // were.
    if (w0 < 1 || w0 > LinkWordCount - LinkWordsPerStation + 1) return;
    count = std::min(count, LinkWordCount - w0 + 1);
    for (int i = 0; i < count; ++i) *ctx.run.state(*row, *first + i) = word(w0 + i);
}

} // namespace selvan
