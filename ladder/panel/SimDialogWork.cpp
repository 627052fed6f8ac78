/*
 * Collects the window areas in use during simulation input: the coil column in the ladder view,
 * otherwise the rectangles of the paint model that the panel view is drawn from, so the places
 * agree with the drawing.
 */
#include "ladder/panel/SimDialogWork.h"

#include "ladder/editor/EditorGeometry.h"
#include "ladder/editor/SimDialogPlacement.h"
#include "ladder/panel/PanelPaintModel.h"

namespace selvan {

std::vector<lcd::PanelRect> SimDialogWork(const ProgramTables& t, const EditorState& e, const RunTimeTables& run,
                                          const PanelState& panel)
{
    const ScreenMetrics screen = StoredScreenMetrics(t);
    // Returning here skips preparing the panel model, which the ladder view does not need.
    if (t.Mode.LadderView) return {LadderCoilColumn(screen, t.RowsPerPage())};
    const PanelPaintModel m = PreparePanelPaint(t, e, run, panel, PanelOriginXFor(screen), PanelOriginYFor(screen));
    std::vector<PanelRect> work{m.lcd};
    for (const PanelLampPaint& w : m.switches) work.push_back(w.rect);
    for (const PanelKeyPaint& k : m.keys) work.push_back(k.picture);
    for (const PanelLampPaint& l : m.leds) work.push_back(l.rect);
    for (const PanelKnobPaint& k : m.knobs) work.push_back(k.rect);
    for (const PanelAnalogPaint& a : m.analog) work.push_back(a.box);
    return work;
}

} // namespace selvan
