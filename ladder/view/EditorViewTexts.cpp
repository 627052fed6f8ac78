/*
 * Reads the fixed texts of the editor window from the string table by their ids and returns them
 * in one struct, each shortened to its own buffer length.
 */
#include "ladder/view/EditorViewTexts.h"

#include "ladder/view/ViewText.h"

namespace selvan {

namespace {

// Text `id` cut to a buffer of `capacity` bytes with its terminator.
std::string loaded(const platform::StringTable& strings, int id, std::size_t capacity)
{
    // One byte is kept for the terminator, so a capacity of 20 leaves at most 19 characters. The
    // capacity must be at least 1, since the subtraction is unsigned.
    return std::string(FirstCharacters(strings.text(id), capacity - 1));
}

} // namespace

EditorViewTexts LoadEditorViewTexts(const platform::StringTable& strings)
{
    EditorViewTexts t;
    t.StatusHeading = loaded(strings, ViewTextId::StatusHeading, 20);
    t.FreeLabel = loaded(strings, ViewTextId::FreeLabel, 30);
    t.EditCaption = loaded(strings, ViewTextId::EditCaption, 30);
    t.MonitorCaption = loaded(strings, ViewTextId::MonitorCaption, 30);
    t.SimulationCaption = loaded(strings, ViewTextId::SimulationCaption, 30);
    t.ElementLabel = loaded(strings, ViewTextId::ElementLabel, 20);
    t.SymbolLabel = loaded(strings, ViewTextId::SymbolLabel, 20);
    t.StatusHeadingRunning = loaded(strings, ViewTextId::StatusHeadingRunning, 20);
    return t;
}

} // namespace selvan
