#pragma once
// Pixel offsets of the front-panel picture that depend on the relay model: read by the
// panel view's painting and hit tests, set for a model by the editor's model layout,
// the model dialog and the device reads, all with the same table.
#include <array>

namespace selvan {

struct PanelLayoutOffsets {
    int InputShiftX = 0;
    int FaceShiftX = 0;
    int FaceShiftY = 0;
    int WideShiftX = 0;
    std::array<int, 3> InputGroupShiftX{};
    int AnalogShiftX = 0;
    int OutputShiftX = 0;
    std::array<int, 2> AnalogTextShiftY{};    // A1, A2
    std::array<int, 2> KnobShiftY{};          // knob rows 1, 2

    bool operator==(const PanelLayoutOffsets&) const = default;
};

// Sets the offsets for `model`. Models 24..27 (wide, without analog inputs) keep the
// analog offsets they had.
void SetPanelLayoutOffsets(PanelLayoutOffsets& offsets, int model);

} // namespace selvan
