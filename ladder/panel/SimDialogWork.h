#pragma once
// What the simulation input dialogs leave uncovered in the editor window where there is
// room, and cover the least of where there is not, in the editor's client pixels: in the
// ladder view the coil column; in the panel view each input switch, the LCD, each key,
// output lamp, analog knob and value box, as the view paints them.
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
