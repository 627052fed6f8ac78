#pragma once
// Dorvik's three message dialogs: a notice with one button, a question to confirm or
// cancel, and a yes / no / cancel question. Each shows a text of the string table by
// number through a MessageSink (a window, or a recording in tests). The sizing rules
// of their windows are here too, so that they can be checked without a screen.
#include "platform/Messages.h"

#include <array>
#include <string>
#include <vector>

namespace dorvik {

// The dialog ids of the buttons.
inline constexpr int IdOk = 1;
inline constexpr int IdCancel = 2;

// A notice: text and, when set, a caption by number (0: the dialog's own title), and an
// optional detail line shown under the text.
class CMessageDlg {
public:
    int m_nText = 0;
    int m_nCaption = 0;
    std::vector<std::string> m_args;
    std::string m_strDetail;
    // Numbered texts shown after the detail, each on a line of its own.
    std::vector<int> m_notes;

    // Shows the notice; the result is the cancel id, the id of its only button.
    int DoModal(platform::MessageSink& sink) const;
};

class CConfirmDlg {
public:
    int m_nText = 0;
    std::vector<std::string> m_args;
    // IdOk when confirmed; IdCancel for cancel, Esc and the close box.
    int DoModal(platform::MessageSink& sink) const;
};

class CYesNoCancelDlg {
public:
    int m_nText = 0;
    std::vector<std::string> m_args;
    // The answer of the last run: 2 yes, 1 no, 0 cancel.
    int m_nResult = 0;
    // IdOk for yes, IdCancel for no and for cancel.
    int DoModal(platform::MessageSink& sink);
};

// Window geometry of a message dialog, in pixels of its client area.
struct BoxRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    friend bool operator==(const BoxRect&, const BoxRect&) = default;
};

enum class MessageBoxKind { Notice, Confirm, YesNoCancel };

struct MessageBoxLayout {
    int width = 0;
    int height = 0;
    std::vector<BoxRect> buttons; // in the order notice: close; confirm: OK, cancel; yes, no, cancel
    BoxRect text;
};

// The dialog's size and buttons before any text is set.
MessageBoxLayout MessageBoxTemplate(MessageBoxKind kind);
// Grows a template to a text of `textWidth` by `textHeight`: never narrower or lower,
// the buttons kept at their distance from the bottom (the notice's button centred, the
// others shifted right by half the growth), the text rectangle above them.
MessageBoxLayout LayoutMessageBox(const MessageBoxLayout& tmpl, MessageBoxKind kind, int textWidth, int textHeight);

} // namespace dorvik
