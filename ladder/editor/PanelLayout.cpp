/*
 * Turns a model number into the pixel shifts of the panel picture, one group of offsets for each
 * model test.
 */
#include "ladder/editor/PanelLayout.h"

#include "ladder/program/ModelGroups.h"

namespace selvan {

void SetPanelLayoutOffsets(PanelLayoutOffsets& o, int model)
{
    const bool noDisplay = isNoDisplayModel(model);
    o.FaceShiftX = noDisplay ? -138 : 0;
    o.FaceShiftY = noDisplay ? -18 : 0;
    o.InputShiftX = isSmallModel(model) ? 36 : 0;

    if (isWideModel(model)) {
        o.WideShiftX = -90;
        o.OutputShiftX = -17;
        o.InputGroupShiftX = {-71, -53, -35};
    } else {
        o.WideShiftX = 0;
        o.OutputShiftX = 0;
        o.InputGroupShiftX = {0, 0, 0};
    }

    // A wide model without analog inputs takes neither branch, so AnalogShiftX stays 95 after a
    // wide analog model and 0 after a narrow one.
    if (isWideAnalogModel(model)) {
        o.AnalogShiftX = 95;
        o.AnalogTextShiftY = {-6, -30};
        o.KnobShiftY = {-12, -36};
    } else if (!isWideModel(model)) {
        o.AnalogShiftX = 0;
        o.AnalogTextShiftY = {0, 0};
        o.KnobShiftY = {0, 0};
    }
}

} // namespace selvan
