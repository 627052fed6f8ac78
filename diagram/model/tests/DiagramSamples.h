#pragma once
// Diagrams for the file tests and the benchmark, on the shipped model files.
#include "diagram/model/Diagram.h"
#include "diagram/model/ModelFiles.h"

#include <filesystem>
#include <string>

namespace dorvik::samples {

// The model that offers every kind of operand (links, PWM, expansion, comparators).
inline constexpr int FullModel = 7;

std::filesystem::path ShippedModelDir();
ModelTables ShippedModels();

// One block of every type, every mode of the timer, counter, clock and comparator, with
// every own word away from its default; pins, wires (one never drawn), comments (one
// longer than 254 bytes, one not ASCII), a text display with both kinds of two-cell
// glyph and a value row, user glyphs and settings.
Diagram FullDiagram();

// Eight pages with 99 function blocks, each fed by the one before it through a wire.
Diagram LargeDiagram();

// Fifteen blocks of a type without words of its own, labelled with the prefix and the
// numbers 01 to 0F (no label when the prefix is empty), with no comment, pins or wires:
// the shortest records a file holds.
Diagram ShortBlocks(int type, const std::string& prefix);

// Adds a block of `type` with a label at (x, y) and its pins (output "0" first, then
// the inputs "1".."), returning it.
CItemBase& AddBlock(Diagram& d, int type, const std::string& label, int x, int y, int inputs = 1);

// Links output pin `from` to input pin `to` with a wire and the link records.
void Connect(Diagram& d, int fromPinId, int toPinId);

} // namespace dorvik::samples
