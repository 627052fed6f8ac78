#pragma once
// The editor hub's collaborators for the parts of the editor window that this build
// does not have yet: each does nothing (and the commands that would need it stay
// disabled in the client). The real parts replace them one by one.
#include "ladder/editor/EditorServices.h"
#include "ladder/editor/HubInterfaces.h"

#include <optional>

namespace selvan {

// The element dialogs (contact, coil and block parameters): every one is cancelled.
class InertElementDialogs : public ElementDialogs {
public:
    std::optional<ContactChoice> ContactEdit(int, int, bool) override { return std::nullopt; }
    std::optional<CoilChoice> CoilOutEdit(int, int, int, bool) override { return std::nullopt; }
    bool CommentDialog(CommentDialogModel&) override { return false; }
};

class InertFindReplace : public FindReplace {
public:
    void OpenFindDialog() override {}
    void OpenReplaceDialog() override {}
    void FindNext() override {}
    void ReplaceOperand() override {}
    void CloseFind() override {}
    void CloseReplace() override {}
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
