#pragma once
// The texts of one operand-list entry: the kind text (with the mode of a function
// block), the settings, and the comment wrapped into rows of 60 characters.
#include "diagram/model/CItemBase.h"
#include "platform/StringTable.h"

#include <string>
#include <string_view>
#include <vector>

namespace dorvik {

// The comment's rows: none when empty, else rows of 60 characters (the last one the
// rest). Characters are counted as the relay tools count them (one for ASCII, two for
// any other) and a character is never cut in two.
std::vector<std::string> WrapComment(std::string_view comment);
// The comment's length in those characters.
std::size_t CommentLength(std::string_view comment);

// The "%f" text of a value cut to its first `chars` characters.
std::string CutNumber(float value, std::size_t chars);
// A timer preset for its time base (without the unit): base 0 four characters below 10
// and five otherwise, base 1 four below 100 and five otherwise, any other base the
// integer part.
std::string TimerPresetText(float value, int timeBase);

// One text of an entry: on the entry's row `row` (0 the first), at `xUnits` title
// columns right of the left margin.
struct OperandEntryText {
    int row;
    float xUnits;
    std::string text;
};

// Every text of the entry for `block`: the label, the kind text, the settings and the
// comment rows. The entry takes `OperandEntryRows` rows.
std::vector<OperandEntryText> OperandEntryTexts(const CItemBase& block, const platform::StringTable& strings);
int OperandEntryRows(const CItemBase& block);

} // namespace dorvik
