#pragma once
// The text colours of the editor's views.
namespace selvan {

enum class ViewColour : int {
    Black,      // line numbers, labels, symbol names, balloon texts
    Blue,       // mode caption, counts, the cursor element, states while stopped
    Green,      // header labels
    Olive,      // comment rows
    Magenta,    // states while running, live values
};

} // namespace selvan
