#pragma once
// The eight keys of the panel: the state table of the home level, the main menu and the
// item screens, the password and clock entry, and the menu items' actions.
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

class PanelMenuScreens;
class PanelParamPages;
class PanelProgramBrowser;
class PanelSettingsScreens;
class TextDisplayEditor;

// The keys drive the menu screens and hand a key on to the screen that shows.
class PanelKeys : public PanelScreenBase {
public:
    PanelKeys(Diagram& diagram, PanelHost& host, PanelState& state,
              PanelMenuScreens& menu, TextDisplayScreens& displays, TextDisplayEditor& textEdit,
              PanelParamPages& params, PanelProgramBrowser& browser, PanelSettingsScreens& settings)
        : PanelScreenBase(diagram, host, state),
          menu_(menu), displays_(displays), textEdit_(textEdit), params_(params), browser_(browser),
          settings_(settings)
    {
    }

    void Press(PanelKey key);
    void OnPanelKeyDel() {}
    void OnPanelKeySel();
    void OnPanelKeyEsc();
    void OnPanelKeyOk();
    void OnPanelKeyUp();
    void OnPanelKeyDown();
    void OnPanelKeyLeft();
    void OnPanelKeyRight();
    // A key click while the password notice shows only dismisses it; true when it did.
    bool DismissNotice();

private:
    void MenuUp(int* topLine);
    void MenuDown(int lastLine, int* topLine);
    void QuestionMove(bool up);
    void OpenPasswordEntry();
    void ShowPasswordNotice(int lastBlankCell);
    void PasswordDigitStep(bool up);
    void PasswordDigitMove(bool left);
    void ClockFieldMove(bool left);
    void StartClockEdit();
    int EnteredPassword() const;
    void MainMenuOk();
    void ItemScreenKey(PanelKey key);
    void HomeKey(PanelKey key);
    void ApplyPassword();
    void ApplyRunStop();
    void ApplyClearProgram();
    void PanelWriteToDevice();
    void PanelReadFromDevice();
    void ApplyLanguage();
    void ApplyYesNo();
    void ApplyClockToDevice();

    PanelMenuScreens& menu_;
    TextDisplayScreens& displays_;
    TextDisplayEditor& textEdit_;
    PanelParamPages& params_;
    PanelProgramBrowser& browser_;
    PanelSettingsScreens& settings_;
};

} // namespace dorvik
