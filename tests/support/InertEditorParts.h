#pragma once
// Collaborators of Selvan's editor that do nothing, for the tests, benchmarks and fuzz
// targets that drive one part of the program without the windows around it: element
// dialogs that are always cancelled, and panel routines that draw nothing.
#include "ladder/editor/EditorServices.h"
#include "ladder/sim/SimInterfaces.h"

#include <optional>

namespace selvan {

// The element dialogs (contact, coil and block parameters): every one is cancelled.
class InertElementDialogs : public ElementDialogs {
public:
    std::optional<ContactChoice> ContactEdit(int, int, bool) override { return std::nullopt; }
    std::optional<CoilChoice> CoilOutEdit(int, int, int, bool) override { return std::nullopt; }
    bool CommentDialog(CommentDialogModel&) override { return false; }
};

class InertPanelRoutines : public PanelRoutines {
public:
    void ShowPanelHomeScreen() override {}
    void ShowInitialScreen() override {}
    void SetPanelRunStopWord() override {}
    void LoadDeviceLanguageTexts() override {}
    void RenderTextScreen(int) override {}
    void FillTextScreenLiveValues(int) override {}
};

} // namespace selvan
