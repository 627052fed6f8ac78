#pragma once
// On-panel program editing (menu screen 1): the outputs' pages, the walk from a block to
// the blocks that feed it, and the keys on these pages.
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

class PanelParamPages;

class PanelProgramBrowser : public PanelScreenBase, public BlockEditPages {
public:
    PanelProgramBrowser(Diagram& diagram, PanelHost& host, PanelState& state,
                        MenuNavigation& menu, PanelParamPages& params)
        : PanelScreenBase(diagram, host, state), menu_(menu), params_(params)
    {
    }

    void StartPanelProgramEdit();
    // The block of a label: the diagram's, else a fresh unlisted one of the type.
    const CItemBase* FindOrCreatePanelBlock(int type, const std::string& label);
    void ShowBlockEditPage(const CItemBase& block) override;
    std::string GetInputSourceLabel(const CItemBase& block, int lineOffset) const;
    int GetTypeOfLabel(const std::string& label) const;
    const CItemBase* PanelBrowserBlock() const override;
    // The parameter page of a block of the diagram, opened from its browser page.
    void OpenParamPageFromBlock(const CItemBase& block);
    void ProgramKey(PanelKey key);

private:
    MenuNavigation& menu_;
    // The class itself, not one of its bases: the parameter pages are built after the
    // browser, which they return to.
    PanelParamPages& params_;

    // Blocks of a label the diagram does not hold, made for the browser page.
    std::map<std::string, std::unique_ptr<CItemBase>> unlisted_;
};

} // namespace dorvik
