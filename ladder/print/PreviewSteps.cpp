/*
 * Turns the editor's mode flags into lists of editor codes, and a scroll code into a page index.
 * Nothing here sends a code or touches a window; the caller does that with the result. The opening
 * list only reads the flags, while the closing list also clears two of them. Both test the same
 * run conditions with the shown flags inverted, so a code is listed only where a dialog has to
 * change.
 */
#include "ladder/print/PreviewSteps.h"

#include "ladder/program/ModelGroups.h"

#include <algorithm>

namespace selvan {

std::vector<EditorCode> PreviewOpeningCodes(const ProgramTables& t)
{
    const ModeFlags& m = t.Mode;
    const bool analog = isAnalogModel(t.ModelCode());
    std::vector<EditorCode> codes;
    if (m.FindOpen || m.ReplaceOpen) codes.push_back(EditorCode::ecCloseFind);
    if (m.LadderView && (m.SimulationMode || m.MonitorMode) && m.RunState) {
        if (m.SimInShown) codes.push_back(EditorCode::ecSimInClose);
        if (analog && m.SimulationMode && m.SimAnaInShown) codes.push_back(EditorCode::ecSimAnaInClose);
    }
    // Unlike the block above, this one applies outside the ladder view too, but not in monitor
    // mode alone.
    if (m.SimulationMode && m.RunState) {
        if (analog && m.SimHighInShown) codes.push_back(EditorCode::ecSimHighInClose);
        if (m.SimExtAnaInShown) codes.push_back(EditorCode::ecSimExtAnaInClose);
    }
    return codes;
}

std::vector<EditorCode> PreviewClosingCodes(ProgramTables& t)
{
    ModeFlags& m = t.Mode;
    // Cleared before the list is returned, so the caller sends the codes with both flags already
    // false.
    m.Busy = false;
    m.PreviewOpen = false;
    const bool analog = isAnalogModel(t.ModelCode());
    std::vector<EditorCode> codes;
    if (m.LadderView && (m.SimulationMode || m.MonitorMode) && m.RunState) {
        if (!m.SimInShown) codes.push_back(EditorCode::ecSimInOpen);
        if (analog && !m.SimAnaInShown && m.SimulationMode) codes.push_back(EditorCode::ecSimAnaInOpen);
    }
    if (m.SimulationMode && m.RunState) {
        if (analog && !m.SimHighInShown) codes.push_back(EditorCode::ecSimHighInOpen);
        if (!m.SimExtAnaInShown) codes.push_back(EditorCode::ecSimExtAnaInOpen);
    }
    codes.push_back(EditorCode::ecRefresh);
    return codes;
}

int PreviewScrollTarget(int code, int position, int current, int count)
{
    int c = current;
    switch (static_cast<PreviewScroll>(code)) {
    case PreviewScroll::LineUp:
    case PreviewScroll::PageUp:
        if (c - 1 >= 0) --c;
        break;
    case PreviewScroll::LineDown:
    case PreviewScroll::PageDown:
        // With 5 pages the last index is 4, so a step down from 4 stays at 4.
        if (c + 1 <= count - 1) ++c;
        break;
    case PreviewScroll::ThumbPosition:
    case PreviewScroll::ThumbTrack: c = position; break;
    case PreviewScroll::Top: c = 0; break;
    // An empty document gives -1 here, which the clamp below raises to 0.
    case PreviewScroll::Bottom: c = count - 1; break;
    default: break;
    }
    // A thumb position outside the pages (outside data) is held to them.
    return std::clamp(c, 0, std::max(0, count - 1));
}

} // namespace selvan
