#pragma once
// Turning the relay's program back into a diagram. A block or item record read from the
// relay becomes a block with its parameters and its pins, each input naming its source
// by the code the relay keeps ("I01", "B05", "HHH", "T03" ...). Every field is checked
// against the item that was asked for and the model's tables: a field out of range
// gives no block and a problem that names it. When every record is read, the blocks
// that the codes name but the relay does not report (inputs, constants, outputs and
// markers that are only read) are made, and every code becomes a link: the input pin
// connected to its source's output pin, as the editor links pins.
#include "diagram/model/Diagram.h"
#include "diagram/model/ModelInfo.h"
#include "relaylink/DeviceReply.h"

#include <memory>
#include <string>
#include <vector>

namespace dorvik {

// One input of a read block and the source its code names: a label ("I01", "HS-I02",
// "High01", "B05", "Q03") or a value source code ("A01", "T0B", "C03").
struct ReadInput {
    int pin = 0;
    std::string source;
};

// A record read from the relay: no block (an empty slot or item, no problem), a block
// with its inputs, or a problem.
struct ReadRecord {
    std::unique_ptr<CItemBase> block;
    std::vector<ReadInput> inputs;
    std::string problem;
};

// The reply to the block read of slot `n` (1..99).
ReadRecord DecodeBlockRecord(const relaylink::DeviceReply& reply, int n, const CModelInfo& model);
// The reply to the item read of item `n` of kind `letter` (Q, Y, M, N, H, L, P, S).
ReadRecord DecodeItemRecord(const relaylink::DeviceReply& reply, char letter, int n, const CModelInfo& model);

// Builds a diagram from the relay's program, in the order the records were read.
class UploadRebuild {
public:
    explicit UploadRebuild(const CModelInfo& model);

    // Adds a read block at the provisional position with its pins and the sources of
    // its inputs; a resource number that another block holds already is a problem.
    std::string Add(ReadRecord record, LogicalPoint at);

    // The blocks the sources name but the relay did not report, then every source made
    // a link (no wires yet: the arrangement makes them). Sources that name nothing stay
    // unlinked.
    void Finish();

    Diagram& diagram() { return d_; }

private:
    void MakeSourceBlocks();
    void LinkSources();

    const CModelInfo& model_;
    Diagram d_;
    std::vector<std::string> sourceNames_;     // the sources read, each once, in read order
    std::vector<std::pair<int, std::string>> pending_;   // input pin id, source
};

} // namespace dorvik
