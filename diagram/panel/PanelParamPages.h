#pragma once
// The parameter pages (menu screen 2) of timers, counters, clock switches and
// comparators: the page of a block, its field stops and edits, and the keys on it.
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

class PanelIoBlockPages;

class PanelParamPages : public PanelScreenBase {
public:
    PanelParamPages(Diagram& diagram, PanelHost& host, PanelState& state,
                    MenuNavigation& menu, BlockEditPages& browser, PresetReferences& presets,
                    PanelIoBlockPages& ioPages)
        : PanelScreenBase(diagram, host, state),
          menu_(menu), browser_(browser), presets_(presets), ioPages_(ioPages)
    {
    }

    void ShowBlockParamPage(int blockIndex, int fieldCell, int value);
    int ReadCellValue(int blockIndex, int cell) const;
    // The cursor stops of the shown page, in order (cell 0 first when opened from the
    // main menu).
    std::vector<int> ParamFieldStops() const;
    void CommitParamEdit();
    // SEL while a timer, counter or comparator field is edited: the field walks between
    // a constant and the reference letters A, T and C.
    void CycleRefLetter();
    void ParamPageKey(PanelKey key);
    std::string ValueSourceText(const CItemBase& block, int pin) const;
    void UnlinkInput(const CItemBase& block, int pin);

private:
    void StepParamField(bool up);
    void MoveInParamField(bool left);

    MenuNavigation& menu_;
    BlockEditPages& browser_;
    PresetReferences& presets_;
    PanelIoBlockPages& ioPages_;
};

} // namespace dorvik
