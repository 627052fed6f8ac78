#pragma once
// What the print preview asks of the editor when it opens and closes, and how its
// scroll bar moves the page; the window itself only carries these out.
#include "ladder/program/MessageCodes.h"
#include "ladder/program/ProgramTables.h"

#include <vector>

namespace selvan {

// Editor codes sent while the preview opens: the find and replace dialogs close, and the
// simulation input dialogs that are open while the program runs close.
std::vector<EditorCode> PreviewOpeningCodes(const ProgramTables& t);

// The closing steps: Busy and PreviewOpen are cleared, then the editor codes that show
// the simulation dialogs a running simulation or monitor needs (also those the user had
// closed before), and ecRefresh last.
std::vector<EditorCode> PreviewClosingCodes(ProgramTables& t);

// Scroll-bar codes of the preview.
enum class PreviewScroll : int {
    LineUp = 0, LineDown = 1, PageUp = 2, PageDown = 3, ThumbPosition = 4, ThumbTrack = 5, Top = 6, Bottom = 7,
};
// The page index (0-based) after scroll code `code` with thumb position `position` from
// page `current` of `count` pages. Moves never leave 0..count-1.
int PreviewScrollTarget(int code, int position, int current, int count);

} // namespace selvan
