#pragma once
// The view's editing operations on the editing layer: the full connection rules,
// moving with wire routes, wire-end drops, split pairs and deletion with what hangs on
// the selection, each action recorded as the editing layer records it.
#include "diagram/view/DiagramEditOps.h"
#include "platform/Messages.h"

namespace dorvik {

class FullEditOps final : public DiagramEditOps {
public:
    FullEditOps(CMirelPCDoc& doc, platform::MessageSink& messages) : doc_(doc), messages_(messages) {}

    bool Connect(Selection& sel, const CPin& first, const CPin& second) override;
    void MoveBlock(int dx, int dy, int index, bool withSelection) override;
    void FinishMove(Selection& sel, bool moved) override;
    void DropWireEnd(Selection& sel, int wire, int end, int pin) override;
    editor::SplitClickResult SplitToolClick(Selection& sel, int block, int wire) override;
    void Delete(Selection& sel) override;
    std::string NextFreeLabel(std::string_view prefix) override;
    int CountFunctionBlocks() override;

private:
    CMirelPCDoc& doc_;
    platform::MessageSink& messages_;
};

} // namespace dorvik
