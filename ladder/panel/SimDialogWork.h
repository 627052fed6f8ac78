#pragma once
// What the simulation input dialogs leave uncovered in the editor window where there is
// room, in the editor's client pixels: in the ladder view the coil column; in the panel
// view the LCD, the keys, the output lamps and the analog inputs' knobs and value boxes
// (each group one rectangle).
#include "ladder/editor/EditorState.h"
#include "ladder/program/ProgramTables.h"
#include "ladder/sim/PanelState.h"
#include "ladder/sim/RunTimeTables.h"
#include "lcd/PanelRect.h"

#include <vector>

namespace selvan {

std::vector<lcd::PanelRect> SimDialogWork(const ProgramTables& t, const EditorState& e, const RunTimeTables& run,
                                          const PanelState& panel);

} // namespace selvan
