#pragma once
// Reading the relay's program into a diagram. Everything is read into a diagram of its
// own first (blocks, items, analog channels, user glyphs, system and expansion
// settings); a reply field out of range is reported as a protocol error and a failed
// exchange ends the read, and in both cases the open diagram is left as it was. Only a
// program read whole replaces the diagram, which is then arranged, made one undo step
// and marked modified.
#include "diagram/link/LinkSession.h"
#include "diagram/link/ProgramTransfer.h"
#include "diagram/model/DiagramDocument.h"

#include <array>
#include <optional>

namespace dorvik {

struct UploadedProgram {
    Diagram diagram;                                  // blocks, links, user glyphs
    std::array<std::optional<AnalogChannel>, 4> analog;   // a channel whose read failed: none
    std::optional<SystemSettings> system;             // the four setting digits (read failed: none)
    std::optional<ExpansionSettings> expansion;
};

// Reads the relay's program for a diagram of `model`. Nothing when the read did not
// complete (reported: the exchange's own message, a protocol error, and that the
// diagram was left as it was).
std::optional<UploadedProgram> UploadProgram(LinkSession& session, const CModelInfo& model, TransferProgress& progress);

// Makes the read program the document's diagram on model `modelIndex`: the old diagram
// goes (comments included), the new one is arranged on its pages (a too large program
// keeps its provisional places, as the arrangement reports), the read settings are
// taken, the empty diagram and the arranged one are the undo history, and the document
// is marked modified.
void InstallUploadedProgram(CMirelPCDoc& doc, int modelIndex, UploadedProgram program, platform::MessageSink& messages);

} // namespace dorvik
