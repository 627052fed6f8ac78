#pragma once
// The screens of the main menu and the home pages: the menu with its item words, the
// home screen, the clock, password, language, run/stop, clear and yes/no screens.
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

class PanelMenuScreens : public PanelScreenBase, public MenuNavigation {
public:
    PanelMenuScreens(Diagram& diagram, PanelHost& host, PanelState& state,
                     TextDisplayScreens& displays, PanelParamPages& params)
        : PanelScreenBase(diagram, host, state), displays_(displays), params_(params)
    {
    }

    void OpenMainMenu() override;
    void BackToMainMenu(int line) override;
    void ShowMainMenu();
    void ShowHomeScreen() override;
    void ShowClockScreen();
    void ShowPasswordScreen();
    void ShowLanguageScreen();
    void ShowRunStopScreen();
    void ShowClearScreen();
    void ShowYesNoScreen();
    void StartParameterPages();
    void StepClockField(bool up);
    void WritePasswordItemText(int line, int column);

private:
    // The item texts of the main menu from column 1 of a line (the clear and password
    // texts from the given column, 0 where they title a screen) and the question words.
    void WriteProgramItemText();
    void WriteParamItemText(int line);
    void WriteClearItemText(int line, int column);
    void WriteWriteItemText(int line);
    void WriteReadItemText(int line);
    void WriteSetItemText(int line);
    void WriteClockItemText(int line);
    void WriteAnalogItemText(int line);
    void WriteLanguageItemText(int line);
    void WriteInitialItemText(int line);
    void WriteYesWord(int line);
    void WriteNoWord(int line);
    void WriteLadderChoiceText(int line);
    void WriteBlockChoiceText(int line);

    TextDisplayScreens& displays_;
    // The class itself, not one of its bases: the parameter pages are built after the
    // menu, which they return to.
    PanelParamPages& params_;
};

} // namespace dorvik
