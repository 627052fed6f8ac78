#pragma once
// The check that guards a row paste: the held coils may neither drive a block that the
// program already uses nor name a block that the model does not have.
#include "ladder/editor/RowClipboard.h"
#include "ladder/program/ProgramTables.h"
#include "platform/Messages.h"

#include <optional>

namespace selvan {

// The message that refuses the paste, or nullopt when the held rows may be pasted.
std::optional<platform::Message> CheckPasteBlocks(const ProgramTables& t, const RowClipboard& clip);

} // namespace selvan
