#pragma once
// The 66 page labels (strings 7001..7066 of the language texts), each cut to its slot as
// the print dialog and the preview keep them; the preview's slots of 7037 and 7038 are
// larger.
#include "platform/StringTable.h"

#include <array>
#include <string>
#include <string_view>

namespace selvan {

constexpr int PrintLabelFirst = 7001;
constexpr int PrintLabelLast = 7066;
constexpr int PrintLabelCount = PrintLabelLast - PrintLabelFirst + 1;

// Slot capacity in bytes, terminator included; 0 for a number outside 7001..7066.
int PrintLabelCapacity(int number, bool preview);

class PrintLabels {
public:
    PrintLabels() = default;
    PrintLabels(const platform::StringTable& strings, bool preview);

    // The label of string `number`; empty outside 7001..7066.
    std::string_view operator()(int number) const;

private:
    std::array<std::string, PrintLabelCount> labels_;
};

} // namespace selvan
