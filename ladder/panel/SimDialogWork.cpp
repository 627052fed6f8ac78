#include "ladder/panel/SimDialogWork.h"

#include "ladder/editor/EditorGeometry.h"
#include "ladder/editor/SimDialogPlacement.h"
#include "ladder/panel/PanelPaintModel.h"

#include <algorithm>

namespace selvan {

namespace {

// The smallest rectangle holding both (an empty one holds nothing).
PanelRect Joined(const PanelRect& a, const PanelRect& b)
{
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

} // namespace

std::vector<lcd::PanelRect> SimDialogWork(const ProgramTables& t, const EditorState& e, const RunTimeTables& run,
                                          const PanelState& panel)
{
    const ScreenMetrics screen = StoredScreenMetrics(t);
    if (t.Mode.LadderView) return {LadderCoilColumn(screen, t.RowsPerPage())};
    const PanelPaintModel m = PreparePanelPaint(t, e, run, panel, PanelOriginXFor(screen), PanelOriginYFor(screen));
    PanelRect keys, lamps, analog;
    for (const PanelKeyPaint& k : m.keys) keys = Joined(keys, k.picture);
    for (const PanelLampPaint& l : m.leds) lamps = Joined(lamps, l.rect);
    for (const PanelKnobPaint& k : m.knobs) analog = Joined(analog, k.rect);
    for (const PanelAnalogPaint& a : m.analog) analog = Joined(analog, a.box);
    std::vector<PanelRect> work;
    for (const PanelRect& r : {m.lcd, keys, lamps, analog})
        if (!r.empty()) work.push_back(r);
    return work;
}

} // namespace selvan
