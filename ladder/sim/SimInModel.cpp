/*
 * Maps the box ids of the digital input dialog to operands and reads or switches their run-time
 * states. SimInOperands is built from the id tables, and its index is what the model's methods
 * take. Switch writes the state and then the change flag, after Enabled has ruled out bad indexes
 * and inputs the relay model lacks. SetUp clears the flags but leaves the states alone.
 */
#include "ladder/sim/SimInModel.h"

#include "ladder/program/ModelGroups.h"

namespace selvan {

namespace {

// On and off tables run in parallel: entry i of both belongs to operand number i + 1, so they must
// keep the same length and order.
constexpr std::array<int, 12> InputOn = {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112};
constexpr std::array<int, 12> InputOff = {119, 120, 121, 122, 142, 143, 144, 145, 146, 147, 148, 149};
constexpr std::array<int, 15> MarkerOn = {125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 139, 140, 141};
constexpr std::array<int, 15> MarkerOff = {164, 165, 166, 167, 168, 169, 176, 177, 178, 179, 180, 181, 185, 186, 187};
constexpr std::array<int, 12> ExpansionOn = {204, 205, 206, 207, 208, 209, 224, 226, 228, 230, 232, 234};
constexpr std::array<int, 12> ExpansionOff = {217, 216, 215, 214, 213, 212, 225, 227, 229, 231, 233, 235};

// The order I, M, X gives inputs the indexes 0..11, markers 12..26 and expansion inputs 27..38;
// M1, for example, is index 12. The table sizes must add up to SimInOperandCount.
constexpr std::array<SimInOperand, SimInOperandCount> buildOperands()
{
    std::array<SimInOperand, SimInOperandCount> ops{};
    std::size_t k = 0;
    for (std::size_t i = 0; i < InputOn.size(); ++i)
        ops[k++] = {StateRow::I, static_cast<int>(i) + 1, InputOn[i], InputOff[i]};
    for (std::size_t i = 0; i < MarkerOn.size(); ++i)
        ops[k++] = {StateRow::M, static_cast<int>(i) + 1, MarkerOn[i], MarkerOff[i]};
    for (std::size_t i = 0; i < ExpansionOn.size(); ++i)
        ops[k++] = {StateRow::X, static_cast<int>(i) + 1, ExpansionOn[i], ExpansionOff[i]};
    return ops;
}

bool validIndex(int operand) { return operand >= 0 && operand < SimInOperandCount; }

} // namespace

const std::array<SimInOperand, SimInOperandCount> SimInOperands = buildOperands();

std::optional<SimInBox> simInBoxOfId(int id)
{
    for (int k = 0; k < SimInOperandCount; ++k) {
        const SimInOperand& op = SimInOperands[static_cast<std::size_t>(k)];
        if (op.onBox == id) return SimInBox{k, true};
        if (op.offBox == id) return SimInBox{k, false};
    }
    return std::nullopt;
}

void SimInModel::SetUp() { run_.ForcedInputChanged.clear(); }

bool SimInModel::Enabled(int operand) const
{
    if (!validIndex(operand)) return false;
    const SimInOperand& op = SimInOperands[static_cast<std::size_t>(operand)];
    // The relay model limits inputs alone; markers and expansion inputs can be switched on every
    // model.
    if (op.row != StateRow::I) return true;
    const int model = t_.ModelCode();
    const bool sixInputs = (model >= 0 && model <= 11) || model == 64 || model == 66 || model == 67;
    if (sixInputs) return op.number <= 6;
    if (isFourAnalogModel(model)) return op.number <= 8;
    return true;
}

bool SimInModel::State(int operand) const
{
    if (!validIndex(operand)) return false;
    const SimInOperand& op = SimInOperands[static_cast<std::size_t>(operand)];
    const std::uint8_t* s = run_.state(op.row, op.number);
    return s && *s == 1;
}

bool SimInModel::Switch(int operand, bool on)
{
    if (!Enabled(operand)) return false;
    const SimInOperand& op = SimInOperands[static_cast<std::size_t>(operand)];
    std::uint8_t* s = run_.state(op.row, op.number);
    // Leaving before the write keeps state and flag together: a flag is set just when a state was
    // stored.
    if (!s) return false;
    *s = on ? 1 : 0;
    ForcedInputFlags& f = run_.ForcedInputChanged;
    auto& flags = op.row == StateRow::I ? f.I : op.row == StateRow::M ? f.M : f.X;
    // Flags are indexed by the operand's own number, not by its position in SimInOperands.
    flags[static_cast<std::size_t>(op.number)] = 1;
    return true;
}

} // namespace selvan
