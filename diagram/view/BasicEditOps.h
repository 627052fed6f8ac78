#pragma once
// The editing operations as far as the diagram object supports them without the editing
// layer: a plain output-to-input link, moving a block's pins, deleting the selection
// with its pins and wires, the label numbering and the function-block count. Splitting
// and moving wire ends do nothing here.
#include "diagram/view/DiagramEditOps.h"

namespace dorvik {

class Diagram;

class BasicEditOps final : public DiagramEditOps {
public:
    explicit BasicEditOps(CMirelPCDoc& doc) : doc_(doc) {}

    // One output and one unconnected input of two different blocks.
    bool CanConnect(const CPin& first, const CPin& second) override;
    bool ConnectPins(const CPin& first, const CPin& second, bool direct) override;
    void AddLink(int from, int to) override;
    void MoveBlock(int dx, int dy, int index, bool withSelection) override;
    void ReconnectWireEnd(int, int, int, bool) override {}
    void SplitWire(int, int, int) override {}
    void DeleteSelection(Selection& selection) override;
    std::string NextFreeLabel(std::string_view prefix) override;
    int CountFunctionBlocks() override;

private:
    Diagram& diagram();
    CMirelPCDoc& doc_;
};

} // namespace dorvik
