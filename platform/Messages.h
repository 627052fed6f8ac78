#pragma once
// The one way the programs show a message: a text and a caption by string number,
// an icon, the buttons, and an optional warning beep. Core code talks to a
// MessageSink; the GUI shows a message box, tests record what would be shown.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct Message {
    int textId = 0;
    int captionId = 0;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    bool beep = false;
    // Values put into the text's "%s" / "%d" / "%02d"-style placeholders, in order.
    std::vector<std::string> args;
    // Text built by the caller and shown on a new line after the numbered text (the
    // "%s\n%s" form: a fixed explanation followed by a list); empty: nothing appended.
    std::string appendedText;
    // Further numbered texts, each shown on a new line after that (what one failure
    // means for the operation under way, said in the same box).
    std::vector<int> appendedTextIds;
    // The button that Enter chooses; none: the first button.
    std::optional<MessageAnswer> defaultAnswer;
};

// The text a message shows: the numbered text with its placeholders filled, then a
// line break and appendedText when there is one, then each of appendedTextIds as
// `textOf` gives it.
std::string composeMessageText(const std::string& numberedText, const Message& message,
                               const std::function<std::string(int)>& textOf = {});

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual MessageAnswer show(const Message& message) = 0;
};

// A sink that keeps every message and answers from a queue (default: Ok / Yes).
class RecordingMessageSink : public MessageSink {
public:
    MessageAnswer show(const Message& message) override;
    std::vector<Message> shown;
    std::vector<MessageAnswer> answers; // consumed front first
};

// Shows through a normal sink (message boxes) or, while one is set, through a
// replacement (tests record what would be shown).
class MessageSinkSwitch : public MessageSink {
public:
    explicit MessageSinkSwitch(MessageSink& normal) : normal_(normal) {}
    MessageAnswer show(const Message& message) override
    {
        return replacement_ ? replacement_->show(message) : normal_.show(message);
    }
    void replaceWith(MessageSink* sink) { replacement_ = sink; }

private:
    MessageSink& normal_;
    MessageSink* replacement_ = nullptr;
};

// Fills printf-style placeholders (%s, %d, %i, %u, %x, %X, %c and their width/flag
// forms) of a text with the given values, in order; "%%" is a percent sign. A
// placeholder without a value is left as it stands.
std::string formatMessageText(const std::string& text, const std::vector<std::string>& args);

} // namespace platform
