#pragma once
// What the editing operations ask of the windows around them: the modal element
// dialogs, and the panel and clock state that a new model layout resets. The GUI
// implements them; tests fake them.
#include <optional>

namespace selvan {

class CommentDialogModel;

// What the contact dialog returns on OK: the kind letter in upper case (I, X, Q, Y, M,
// T, C, R, G, D), '-' or ' '; the number (1..15 for the lettered kinds, 0 for D, '-'
// and ' '); the normally-closed flag.
struct ContactChoice {
    char Letter = ' ';
    int Number = 0;
    bool NormallyClosed = false;
};

// What the coil dialog returns on OK: the kind letter (Q, Y, M, T, C, R, G, H, P, L or
// ' '), the number and the coil function (1 normal, 2 set, 3 reset, 4 pulse; 0 for ' ').
// The dialog has then written the parameter record of the chosen block itself.
struct CoilChoice {
    char Letter = ' ';
    int Number = 0;
    int Function = 0;
};

class ElementDialogs {
public:
    virtual ~ElementDialogs() = default;
    // ContactEdit with the preset tab, number and normally-closed flag; nullopt on Cancel.
    virtual std::optional<ContactChoice> ContactEdit(int tab, int number, bool normallyClosed) = 0;
    // CoilOutEdit with the preset tab, number, coil function (0..4) and the
    // edit-existing flag; nullopt on Cancel.
    virtual std::optional<CoilChoice> CoilOutEdit(int tab, int number, int function, bool editExisting) = 0;
    // CommentDialog on the model's row: true on OK, with the edited lines in the model.
    virtual bool CommentDialog(CommentDialogModel& model) = 0;
};

// The emulated panel and clock as the editor's model layout resets them. The hub
// connects it to the panel state; without it the layout resets only the editor's own
// state.
class ModelLayoutPanel {
public:
    virtual ~ModelLayoutPanel() = default;
    // The panel's reset values: home state and page, menu item and rows, every screen
    // cursor and scroll, LcdWindowLine 0, the LANGUAGE pointer row 0 and the RUN one 2,
    // the ANALOG SET channel page 1, every edit and rebuild flag 0, DeviceRunning 0, the
    // held and coil text screens 0.
    virtual void ResetPanelState() = 0;
    // The password dialog's clear-instead choice: while it is set the emulated clock is kept.
    virtual bool ClearInsteadChosen() const = 0;
    // The emulated clock takes the PC's date and time; the LANGUAGE item's choice 0 and
    // the clock status 1.
    virtual void SetEmulatedClockFromPc() = 0;
    // The emulated clock's seconds accumulator 0.
    virtual void ResetClockSeconds() = 0;
    // The emulated LCD shows the panel's home screen template.
    virtual void ShowHomeScreenTemplate() = 0;
};

} // namespace selvan
