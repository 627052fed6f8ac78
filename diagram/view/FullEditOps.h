#pragma once
// The view's editing operations on the editing layer: the full connection rules,
// moving with wire routes, wire-end drops, split pairs and deletion with what hangs on
// the selection, each action recorded as the editing layer records it.
#include "diagram/view/DiagramEditOps.h"
#include "platform/Messages.h"

#include <utility>

namespace dorvik {

class FullEditOps final : public DiagramEditOps {
public:
    // `measure`: how the window measures a comment the edits make, re-text or move.
    FullEditOps(CMirelPCDoc& doc, platform::MessageSink& messages, editor::CommentMeasure measure = {})
        : doc_(doc), messages_(messages), measure_(std::move(measure))
    {
    }

    bool Connect(Selection& sel, const CPin& first, const CPin& second) override;
    void FinishMove(Selection& sel, bool moved) override;
    void FinishSegmentDrag(Selection& sel) override;
    editor::PlaceResult PlaceBlock(Selection& sel, int type, LogicalPoint at,
                                   const std::function<bool(CItemBase&)>& placementDialog) override;
    bool PlaceComment(Selection& sel, LogicalPoint at, const std::string& text) override;
    bool EditComment(Selection& sel, int index, const std::string& text) override;
    void DropWireEnd(Selection& sel, int wire, int end, int pin) override;
    editor::SplitClickResult SplitToolClick(Selection& sel, int block, int wire) override;
    void Delete(Selection& sel) override;

private:
    editor::DiagramEditor edit(Selection& sel) { return editor::DiagramEditor(doc_, sel, messages_, measure_); }

    CMirelPCDoc& doc_;
    platform::MessageSink& messages_;
    editor::CommentMeasure measure_;
};

} // namespace dorvik
