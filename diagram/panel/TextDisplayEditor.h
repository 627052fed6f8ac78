#pragma once
// Value editing on a shown text display: the field walk, the edit of a field's value or
// source, and the edited value written into the block, the relay and the links.
#include "diagram/panel/PanelGeometry.h"
#include "diagram/panel/PanelScreenBase.h"
#include "diagram/panel/PanelScreenLinks.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dorvik {

class CHMI;
class PanelParamPages;

class TextDisplayEditor : public PanelScreenBase, public PresetReferences {
public:
    TextDisplayEditor(Diagram& diagram, PanelHost& host, PanelState& state,
                      TextDisplayScreens& displays, PanelParamPages& params)
        : PanelScreenBase(diagram, host, state), displays_(displays), params_(params)
    {
    }

    void RememberBitFieldState();
    void BeginFieldEdit();
    void CycleFieldSource();
    void ApplyTextDisplayEdit();
    void MoveTextValueCursor(bool right);
    void StepTextValueField(bool up);
    // The SEL key on a shown text display: field walk, edit, source cycle.
    void TextDisplaySel();
    bool ReferenceExists(int type, int number) const override;
    void LinkPresetToReference(const CItemBase& block, int pin, int type, int number) override;

private:
    void WritePresetToDevice(const CItemBase& block, int pin, int sourceType, int sourceNumber, bool linked);
    const CHMI* ShownDisplay() const;

    TextDisplayScreens& displays_;
    // The class itself, not one of its bases: the parameter pages are built after the
    // editor, whose preset links they use.
    PanelParamPages& params_;
};

} // namespace dorvik
