#pragma once
// The contact dialog (ContactEdit) without its window: the kind tabs of the model, the
// number list, the normally-open / normally-closed choice and the OK check. The window
// shows Control() of each identifier and reports the user's actions here.
#include "ladder/editor/EditorServices.h"
#include "ladder/params/DialogControl.h"
#include "platform/Messages.h"

#include <string>
#include <vector>

namespace selvan {

namespace ContactCtl {
constexpr int Tabs = 101;
constexpr int NormallyOpen = 102;
constexpr int NormallyClosed = 103;
constexpr int Number = 105;           // editable list
constexpr int Letter = 106;
constexpr int NumberHint = 107;
} // namespace ContactCtl

class ContactEditModel {
public:
    // `tab` is the preset kind's tab in the model's list, `number` its number (0 when it
    // has none). A tab outside the list selects the first; a number outside 0..15 is
    // shown as none.
    ContactEditModel(int modelCode, int tab, int number, bool normallyClosed, platform::MessageSink& messages);

    // Tab captions: "I" .. "R", ["G"], "D", "'-'" (or "-" on models without comparators), "' '".
    const std::vector<std::string>& TabCaptions() const { return captions_; }
    int Tab() const { return tab_; }
    const DialogControl& Control(int id) const { return controls_.at(id); }

    void SelectTab(int tab);                     // EvTabSelChange
    void SelectNumber(int index);                // CbnSelChange
    void SetNumberText(const std::string& text); // the list's text as typed
    void SetNormallyClosed(bool closed);         // CmNormallyOpen / CmNormallyClosed

    // CmOk: true when the dialog may close with 1; false after the refusal message.
    bool Ok();
    // What OK returns: upper-case letter, number and the NC flag.
    ContactChoice Result() const;

    char Letter() const { return letter_; }
    int Number() const { return number_; }
    int Maximum() const { return maximum_; }
    bool NormallyClosed() const { return normallyClosed_; }

private:
    void FillKind(bool tabChanged);
    bool ReadNumber();

    platform::MessageSink& messages_;
    std::string letters_;
    std::vector<std::string> captions_;
    int tab_ = 0;
    int number_ = 0;
    int maximum_ = 0;
    char letter_ = 'I';
    bool normallyClosed_ = false;
    DialogControls controls_;
};

} // namespace selvan
