#pragma once
// The editing commands of one diagram window as complete edits: each changes the
// document's diagram through the operations of this folder and, when it changed the
// diagram, records an undo step and marks the document modified, as every completed
// edit does. The view, the block dialogs, the relay link and the panel call these; the
// view keeps the selection and the tool and passes the selection in. Repainting is the
// caller's. Whether a command is enabled also depends on the view's modes (panel view,
// simulation, monitoring), which the caller tests; the predicates here test the rest.
// A comment's size is its text measured in diagram units as the window shows it at
// every zoom; the editor measures every comment an edit makes, gives a new text or
// moves, with the measure the window hands it, before the edit's undo step.
#include "diagram/editor/AutoArrange.h"
#include "diagram/editor/DiagramClipboard.h"
#include "diagram/editor/MoveAlign.h"
#include "diagram/editor/Selection.h"
#include "diagram/editor/SplitBlocks.h"
#include "diagram/model/DiagramDocument.h"
#include "platform/Messages.h"

#include <functional>
#include <string>
#include <utility>

namespace dorvik::editor {

// How placing a block ended.
enum class PlaceResult {
    Placed,
    Refused,         // no free name or number, 99 function blocks, or the dialog cancelled
    TwoTimersNeeded, // a two-time timer with one free timer left
};

// Measures a comment's text as the window that shows the diagram would now and records
// it (CTextLabel::SetMeasured). Knowing fonts and the screen, the window provides it;
// without one (no window shows the diagram) comments stay as they are.
using CommentMeasure = std::function<void(CTextLabel&)>;

class DiagramEditor {
public:
    DiagramEditor(CMirelPCDoc& doc, Selection& sel, platform::MessageSink& messages, CommentMeasure measure = {})
        : doc_(doc), sel_(sel), messages_(messages), measure_(std::move(measure))
    {
    }

    Diagram& diagram() { return doc_.m_diagram; }

    // The connect tool's second press: links the two pins (in click order) when the
    // rules allow it. Recorded as an edit also when the rules refuse the pair, as the
    // press completes the tool's action whatever its outcome. True when linked.
    bool Connect(const CPin& first, const CPin& second);
    // The release of a dragged wire end on the pin at index `pin` (-1: none, the wire
    // keeps its end). Recorded as an edit also when the rules refuse the pin.
    void DropWireEnd(int wire, int end, int pin);
    // The end of a drag of the selection: recorded when something moved.
    void FinishMove(bool moved);
    // The same for a drag that knows what it moved: its comments are measured where they
    // now stand, whether or not they are still selected (a change of the selection may
    // have ended the drag).
    void FinishDrag(const SelectionDrag& drag);
    // The end of a drag of a wire's middle segment: always a step.
    void FinishSegmentDrag() { Record(); }

    // Places a new block of `type` (2..31) with its top-left corner at `at`: it takes
    // the first free name of its kind (inputs, outputs, markers...), or a free "High"/
    // "Low" or "B" label, and a timer, counter, clock or comparator first asks
    // `placementDialog` for its settings (false: cancelled) and then takes its numbers.
    // The block gets its pins; one step when placed.
    PlaceResult PlaceBlock(int type, LogicalPoint at, const std::function<bool(CItemBase&)>& placementDialog);
    // A new comment with this text at `at`; nothing for an empty text. True when placed.
    bool PlaceComment(LogicalPoint at, const std::string& text);
    // Comment `index` gets a new text; nothing when it is the same. True when changed.
    bool EditComment(int index, const std::string& text);
    // The number of pages the diagram has (held to 1..8). Not an undo step, and the
    // document is not marked: the page count dialog has always worked so. Blocks on pages
    // beyond a smaller count keep their places.
    void SetPageCount(int pages);
    // The split tool's press (see SplitClick); a broken pair's message is the view's to
    // show (SplitClickMessage).
    SplitClickResult SplitToolClick(int block, int wire);

    bool CanAutoArrange() const { return doc_.m_diagram.m_blockList.Count() > 0; }
    // Arranges every block; a refused arrangement leaves the diagram and the history as
    // they were.
    bool AutoArrange();

    bool CanDelete() const { return sel_.m_bHasSelection != 0; }
    void Delete();
    void SelectAll();
    bool CanDeleteAllTextLabels() const { return doc_.m_diagram.m_commentList.Count() > 0; }
    void DeleteAllTextLabels();

    bool CanAlign() const { return editor::CanAlign(sel_); }
    bool Align(AlignEdge edge);

    void Copy(DiagramClipboard& clip);
    void Cut(DiagramClipboard& clip);
    bool CanPaste(const DiagramClipboard& clip) const { return clip.HasData(); }
    PasteResult Paste(DiagramClipboard& clip);
    // Pastes with the clipboard's top-left corner at a diagram point (the right click).
    PasteResult PasteAtPoint(DiagramClipboard& clip, LogicalPoint at);

    // Back from the panel view to the diagram: pairs whose second block feeds nothing go
    // and the wires are brought in step with the links the panel editing changed; the
    // selection is resolved again. Not an undo step. True when the diagram changed.
    bool ReturnFromPanel();

    // Steps of a parameter edit (the dialog records the edit): a mode change of a
    // timer, counter or comparator, and a new label. The selection is resolved again,
    // since a mode change may remove a split pair.
    bool ChangeMode(CItemBase& block, int mode);
    void Rename(const std::string& oldLabel, const std::string& newLabel);

private:
    void Record();
    void Measure(int comment);
    // The selected comments: what a move, an alignment or a paste placed.
    // Moves comment `index` left and up as far as it needs to lie wholly on the pages
    // (never past their left or top edge).
    void HoldCommentOnPages(int index);
    void MeasureSelectedComments();

    CMirelPCDoc& doc_;
    Selection& sel_;
    platform::MessageSink& messages_;
    CommentMeasure measure_;
};

} // namespace dorvik::editor
