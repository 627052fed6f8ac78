/*
 * Forwards the hub's operations to the ladder editor and adds the scroll bar reset, the choice of
 * key receiver by view and the run-time counters. The view and both key receivers are attached
 * through setters and may be null, so each use here tests them first.
 */
#include "ladder/editor/LadderEditorOperations.h"

#include "ladder/editor/RunTimeCounters.h"
#include "ladder/program/DefaultParams.h"
#include "ladder/program/DisplayRows.h"

namespace selvan {

LadderEditorOperations::LadderEditorOperations(ProgramTables& tables, EditorState& state, RunTimeTables& run,
                                               PanelState& panel, platform::MessageSink& messages,
                                               ElementDialogs& dialogs, std::function<std::tm()> pcTime,
                                               std::function<bool()> clearInsteadChosen)
    : t_(tables), run_(run), panelLayout_(panel, run, std::move(pcTime), std::move(clearInsteadChosen)),
      editor_(tables, state, messages, dialogs)
{
    // panelLayout_ is declared before editor_, so it is built first and destroyed last, and the
    // pointer stays valid for the editor's whole life.
    editor_.SetModelLayoutPanel(&panelLayout_);
}

void LadderEditorOperations::LoadDefaultParams()
{
    // Read before the defaults are loaded, so the scroll reset below follows the flag as it stood
    // on entry.
    const bool newProgram = !t_.Mode.LoadedFromFile;
    selvan::LoadDefaultParams(t_, panelSetup_);
    if (newProgram && t_.Mode.LadderView && view_) {
        view_->SetScrollRange(0, LastDisplayRow(t_));
        view_->SetScrollPos(0);
    }
}

void LadderEditorOperations::EvKeyDown(int key)
{
    if (t_.Mode.LadderView) {
        if (input_) input_->EvKeyDown(key);
    } else if (panelKeys_) {
        panelKeys_->PanelKeyDown(key);
    }
}

void LadderEditorOperations::EvKeyUp(int key)
{
    if (t_.Mode.LadderView) {
        if (input_) input_->EvKeyUp(key);
    } else if (panelKeys_) {
        panelKeys_->PanelKeyUp(key);
    }
}

void LadderEditorOperations::PresetCounters()
{
    // Built for this one call, over the program tables and the run-time tables together.
    RunTimeCounters counters(t_, run_);
    editor_.PresetCounters(counters);
}

} // namespace selvan
