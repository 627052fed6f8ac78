/*
 * Fills numbered message texts with their values, appends the extra lines, and gives scripted
 * answers in place of a user. composeMessageText runs the numbered text through formatMessageText
 * before it adds the other parts, so a percent sign in those parts stays as it is.
 * RecordingMessageSink keeps the message itself, not its composed text.
 */
#include "platform/Messages.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace platform {

MessageAnswer RecordingMessageSink::show(const Message& message)
{
    shown.push_back(message);
    // A queued answer is given whatever buttons the message has; it is not checked against them.
    if (!answers.empty()) {
        const MessageAnswer a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    switch (message.buttons) {
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
        return MessageAnswer::Yes;
    default:
        return MessageAnswer::Ok;
    }
}

std::string formatMessageText(const std::string& text, const std::vector<std::string>& args)
{
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') { out += text[i]; continue; }
        if (i + 1 < text.size() && text[i + 1] == '%') { out += '%'; ++i; continue; }
        // %[flags][width]conversion
        std::size_t j = i + 1;
        bool zeroPad = false;
        while (j < text.size() && (text[j] == '0' || text[j] == '-')) { zeroPad |= text[j] == '0'; ++j; }
        // A width past any sensible line is kept at that limit, so that no digit run overflows.
        constexpr std::size_t MaxWidth = 255;
        std::size_t width = 0;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
            width = std::min(MaxWidth, width * 10 + static_cast<std::size_t>(text[j++] - '0'));
        // A placeholder that is unknown, cut off or without a value gives only its "%" here; the
        // loop then copies the rest as plain text.
        if (j >= text.size() || std::string("sdiuxXc").find(text[j]) == std::string::npos || next >= args.size()) {
            out += text[i];
            continue;
        }
        std::string value = args[next++];
        // Pads on the left and never cuts: "%02d" with "7" gives "07", with "123" it stays "123".
        if (value.size() < width) value.insert(0, width - value.size(), zeroPad ? '0' : ' ');
        out += value;
        i = j;
    }
    return out;
}

std::string composeMessageText(const std::string& numberedText, const Message& message,
                               const std::function<std::string(int)>& textOf)
{
    std::string text = formatMessageText(numberedText, message.args);
    if (!message.appendedText.empty()) text += '\n' + message.appendedText;
    // Without a lookup function the further numbered texts are left out.
    if (textOf)
        for (int id : message.appendedTextIds) text += '\n' + textOf(id);
    return text;
}

} // namespace platform
