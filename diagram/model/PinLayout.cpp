/*
 * Works out which pins a block has and where each one sits. ShapeOf is the common source:
 * PinCountOf, PinsOfType and PinPosition all start from it, so a type or mode it refuses gets no
 * count, no pins and no position. MakeBlockPins uses them to create the pins of a new block,
 * LayoutBlockPins to move those already in the list. A change to a shape may also need new offsets
 * in InputY and PinPosition.
 */
#include "diagram/model/PinLayout.h"

#include "diagram/model/ItemType.h"

#include <array>
#include <charconv>

namespace dorvik {

namespace {

struct Shape {
    int outputs = 0;  // outputs "0", "1", "2" in turn
    int inputs = 0;   // inputs "1".."inputs"
    bool splitOutput = false;
};

std::optional<Shape> ShapeOf(int type, int mode)
{
    const auto info = FindItemType(type);
    if (!info) {
        return std::nullopt;
    }
    // The types whose pins follow their mode; every other type's are in its descriptor.
    if (type == ItemType::Timer) {
        // InputY tests for the same two modes to space two inputs 20 apart instead of 15, so keep
        // both conditions alike.
        if (mode == 0 || mode == 4) return Shape{2, 2};
        if (mode == 1 || mode == 2 || mode == 3 || mode == 5) return Shape{2, 3};
        if (mode == 6) return Shape{3, 3};
        return std::nullopt;
    }
    if (type == ItemType::Counter) {
        if (mode >= 0 && mode <= 6) return Shape{2, 4};
        // InputY has exactly five offsets for this mode; a sixth input would index past them.
        if (mode == 7) return Shape{2, 5};
        return std::nullopt;
    }
    if (type == ItemType::Comparator) {
        if (mode >= 0 && mode <= 2) return Shape{1, 4};
        if (mode == 3 || mode == 4) return Shape{1, 3};
        return std::nullopt;
    }
    if (type == ItemType::Split) {
        if (mode == SplitFirst) return Shape{0, 1};
        // The output is held in its own flag, not in `outputs`, because its number text is empty
        // instead of "0".
        if (mode == SplitSecond) return Shape{0, 0, true};
        return std::nullopt;
    }
    return Shape{info->shape.outputs, info->shape.inputs};
}

// The pin number as an integer; nothing for a text that is not a plain number.
std::optional<int> NumberOf(const std::string& text)
{
    int n = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, n);
    // Refuses trailing characters ("2x") and values too large for an int. A negative number does
    // pass; the range checks in PinPosition turn it down.
    if (text.empty() || ec != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    return n;
}

// Distance of input n below the block's top. The array index and the divisions rely on PinPosition
// having checked that n lies in 1..inputs and that pinCount is at least 1.
int InputY(int type, int mode, int pinCount, int n)
{
    if (type == ItemType::Timer) {
        return (mode == 0 || mode == 4) ? 20 * n : 15 * n;
    }
    if (type == ItemType::Counter) {
        if (mode == 7) {
            constexpr std::array<int, 5> offsets = {3, 15, 27, 40, 52};
            return offsets[static_cast<std::size_t>(n - 1)];
        }
        return 12 * n;
    }
    if (type == ItemType::Comparator) {
        return (mode <= 2) ? 12 * n : 15 * n;
    }
    // Blocks without an output spread their inputs as if there were one more.
    if (InFamily(type, family::IoBlock)) {
        return n * (60 / (pinCount + 1));
    }
    // pinCount includes the outputs: three inputs and one output give steps of 60 / 4 = 15, so the
    // inputs sit at 15, 30 and 45.
    return n * (60 / pinCount);
}

} // namespace

// Counts outputs and inputs together, so a timer in mode 6 has 3 + 3 = 6.
std::optional<int> PinCountOf(int type, int mode)
{
    const auto shape = ShapeOf(type, mode);
    if (!shape) {
        return std::nullopt;
    }
    return shape->outputs + shape->inputs + (shape->splitOutput ? 1 : 0);
}

std::optional<std::vector<PinSpec>> PinsOfType(int type, int mode)
{
    const auto shape = ShapeOf(type, mode);
    if (!shape) {
        return std::nullopt;
    }
    std::vector<PinSpec> pins;
    if (shape->splitOutput) {
        pins.push_back({PinOutput, ""});
    }
    for (int k = 0; k < shape->outputs; ++k) {
        pins.push_back({PinOutput, std::to_string(k)});
    }
    for (int k = 1; k <= shape->inputs; ++k) {
        pins.push_back({PinInput, std::to_string(k)});
    }
    return pins;
}

std::optional<LogicalPoint> PinPosition(int type, int mode, int pinCount, const PinSpec& pin,
                                        LogicalPoint block)
{
    const auto shape = ShapeOf(type, mode);
    if (!shape) {
        return std::nullopt;
    }
    // Handled before the number is read, since the output's empty number would be refused by
    // NumberOf.
    if (InFamily(type, family::Split)) {
        if (pin.direction == PinOutput && shape->splitOutput) {
            return LogicalPoint{block.x + 48, block.y + 12};
        }
        if (pin.direction == PinInput && shape->inputs == 1 && pin.number == "1") {
            return LogicalPoint{block.x, block.y + 12};
        }
        return std::nullopt;
    }
    const auto n = NumberOf(pin.number);
    if (!n) {
        return std::nullopt;
    }
    if (pin.direction == PinOutput) {
        if (*n < 0 || *n >= shape->outputs) {
            return std::nullopt;
        }
        // The default for blocks other than timers and counters. The three outputs of a timer in
        // mode 6 come to 15, 30 and 45, the two of other timers and of counters to 20 and 40.
        int dy = 30;
        if (type == ItemType::Timer && mode == 6) {
            dy = 15 + 15 * *n;
        } else if (type == ItemType::Timer || type == ItemType::Counter) {
            dy = 20 + 20 * *n;
        }
        return LogicalPoint{block.x + BlockSize, block.y + dy};
    }
    if (*n < 1 || *n > shape->inputs || pinCount < 1) {
        return std::nullopt;
    }
    return LogicalPoint{block.x, block.y + InputY(type, mode, pinCount, *n)};
}

bool MakeBlockPins(const CItemBase& block, int mode, CPinList& pins)
{
    const auto specs = PinsOfType(block.m_nType, mode);
    const auto count = PinCountOf(block.m_nType, mode);
    // Tested before the list is touched, so a refused block leaves no pins behind.
    if (!specs || !count) {
        return false;
    }
    // Read once, because k already adds the step for each pin: with a highest id of 7 the new pins
    // get 8, 9, 10 and so on.
    const int firstId = pins.GetMaxId() + 1;
    int k = 0;
    for (const PinSpec& spec : *specs) {
        const auto at = PinPosition(block.m_nType, mode, *count, spec, {block.m_x, block.m_y});
        CPin pin;
        pin.m_nId = firstId + k++;
        pin.PinDirection = spec.direction;
        pin.PinNumber = spec.number;
        pin.m_strLabel = block.m_strLabel;
        // A pin without a position is still created, at the block's corner, so the list holds as
        // many pins as the shape.
        pin.m_x = at ? at->x : block.m_x;
        pin.m_y = at ? at->y : block.m_y;
        pins.Append(std::move(pin));
    }
    return true;
}

int LayoutBlockPins(const CItemBase& block, int mode, CPinList& pins)
{
    int leftAlone = 0;
    for (CPin& pin : pins) {
        if (pin.m_strLabel != block.m_strLabel) {
            continue;
        }
        // Uses the count stored in the block, not PinCountOf, so where inputs are spread by pin
        // count the spacing follows m_nPins.
        const auto at = PinPosition(block.m_nType, mode, block.m_nPins,
                                    {pin.PinDirection, pin.PinNumber}, {block.m_x, block.m_y});
        if (!at) {
            ++leftAlone;
            continue;
        }
        pin.m_x = at->x;
        pin.m_y = at->y;
    }
    return leftAlone;
}

} // namespace dorvik
