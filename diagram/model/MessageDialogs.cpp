/*
 * Turns a dialog's fields into a platform::Message, shows it through the caller's sink and maps
 * the answer to IdOk or IdCancel. The rest computes geometry without showing anything:
 * MessageBoxTemplate gives the starting layout of a kind, and LayoutMessageBox grows a copy of it
 * to a measured text. Pass both the same kind, since it decides how buttons and text are placed.
 */
#include "diagram/model/MessageDialogs.h"

#include <algorithm>

namespace dorvik {

int CMessageDlg::DoModal(platform::MessageSink& sink) const
{
    platform::Message m;
    m.textId = m_nText;
    m.captionId = m_nCaption;
    m.args = m_args;
    m.appendedText = m_strDetail;
    m.appendedTextIds = m_notes;
    sink.show(m);
    return IdCancel;
}

int CConfirmDlg::DoModal(platform::MessageSink& sink) const
{
    platform::Message m;
    m.textId = m_nText;
    m.args = m_args;
    m.buttons = platform::MessageButtons::OkCancel;
    return sink.show(m) == platform::MessageAnswer::Ok ? IdOk : IdCancel;
}

// No and cancel share the return value IdCancel, so a caller that has to tell them apart reads
// m_nResult afterwards.
int CYesNoCancelDlg::DoModal(platform::MessageSink& sink)
{
    platform::Message m;
    m.textId = m_nText;
    m.args = m_args;
    m.buttons = platform::MessageButtons::YesNoCancel;
    switch (sink.show(m)) {
    case platform::MessageAnswer::Yes: m_nResult = 2; return IdOk;
    case platform::MessageAnswer::No: m_nResult = 1; return IdCancel;
    default: m_nResult = 0; return IdCancel;
    }
}

MessageBoxLayout MessageBoxTemplate(MessageBoxKind kind)
{
    constexpr int ButtonWidth = 84;
    constexpr int ButtonHeight = 26;
    constexpr int ButtonTop = 70;
    auto button = [](int left) { return BoxRect{left, ButtonTop, left + ButtonWidth, ButtonTop + ButtonHeight}; };
    switch (kind) {
    case MessageBoxKind::Notice: return {280, 110, {button(98)}, {}};
    case MessageBoxKind::Confirm: return {300, 110, {button(54), button(162)}, {}};
    case MessageBoxKind::YesNoCancel: return {320, 110, {button(18), button(118), button(218)}, {}};
    }
    return {};
}

MessageBoxLayout LayoutMessageBox(const MessageBoxLayout& tmpl, MessageBoxKind kind, int textWidth, int textHeight)
{
    MessageBoxLayout out = tmpl;
    // front() and back() below need at least one button, so a layout without buttons is returned
    // as it came.
    if (tmpl.buttons.empty()) return out;
    // Room for the text above the last button, and the gap under the first button.
    const int space = tmpl.buttons.back().top - 20;
    const int gap = tmpl.height - tmpl.buttons.front().bottom;
    int shift = 0;
    if (kind == MessageBoxKind::Notice) {
        if (out.width < textWidth + 40) out.width = textWidth + 40;
    } else {
        // For a confirm template 300 wide, a text 320 wide gives 320 + 20 - 300 = 40: the window
        // becomes 340 wide and each button moves right by 20.
        shift = std::max(0, textWidth + 20 - tmpl.width);
        out.width += shift;
    }
    if (textHeight > space) out.height += textHeight - space;
    for (BoxRect& b : out.buttons) {
        const int w = b.width();
        const int h = b.height();
        const int x = kind == MessageBoxKind::Notice ? out.width / 2 - w / 2 : b.left + shift / 2;
        // With a template's gap of 110 - 96 = 14, an unchanged height gives 110 - 26 - 14 = 70,
        // the template's own top.
        const int y = out.height - h - gap;
        b = {x, y, x + w, y + h};
    }
    const int margin = kind == MessageBoxKind::Notice ? 20 : 10;
    out.text = {margin, 10, textWidth + margin, textHeight + 10};
    return out;
}

} // namespace dorvik
