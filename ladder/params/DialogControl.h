#pragma once
// The state of one control of a parameter dialog as its model keeps it: the windows
// are views that show these states and report the user's actions back to the model.
#include <map>
#include <string>
#include <vector>

namespace selvan {

struct DialogControl {
    bool Visible = false;
    bool Enabled = false;
    std::string Text;                    // edit, static or group caption; an editable list's text
    std::vector<std::string> Items;      // list entries
    int Selection = -1;                  // selected entry, -1 none
    bool Checked = false;                // radio buttons
    int MaxLength = 0;                   // edits: most characters, 0 no limit
    std::string Picture;                 // edits: picture mask, empty none
    std::string Accepts;                 // edits: the characters accepted, empty all
};

// The controls of one dialog by control identifier.
class DialogControls {
public:
    DialogControl& operator[](int id) { return controls_[id]; }
    // A control that was never set reads as hidden and empty.
    const DialogControl& at(int id) const
    {
        const auto it = controls_.find(id);
        return it == controls_.end() ? none_ : it->second;
    }
    // Shows and enables (or hides and disables) a control.
    void Show(int id, bool shown = true)
    {
        auto& c = controls_[id];
        c.Visible = shown;
        c.Enabled = shown;
    }
    // Every control hidden and emptied (the page is rebuilt from scratch).
    void Clear() { controls_.clear(); }

private:
    std::map<int, DialogControl> controls_;
    DialogControl none_;
};

} // namespace selvan
