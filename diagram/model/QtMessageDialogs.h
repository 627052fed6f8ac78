#pragma once
// Dorvik's message dialogs on screen: the text of a string number painted in a
// fixed-pitch font, the dialog grown to fit it, and one to three buttons.
#include "diagram/model/MessageDialogs.h"
#include "platform/StringTable.h"

#include <QDialog>
#include <QFont>
#include <QString>

class QFontMetrics;
class QPushButton;

namespace dorvik {

// The fixed-pitch face of the message texts, 9 points.
QFont MessageFont();

// The text with each line broken where it would be wider than `width` (no limit when
// 0): at a space, else a word longer than the width after one of its '/' or '\', else
// anywhere. Nothing is dropped but the spaces the breaks replace.
QString WrapMessageText(const QString& text, const QFontMetrics& fm, int width);

class MessageDialogWindow : public QDialog {
    Q_OBJECT
public:
    MessageDialogWindow(MessageBoxKind kind, const QString& caption, const QString& text,
                        const platform::StringTable& strings, QWidget* parent);
    platform::MessageAnswer answer() const { return answer_; }
    // The text as the box shows it, with its lines wrapped.
    const QString& text() const { return text_; }
    const MessageBoxLayout& layout() const { return layout_; }
    QPushButton* button(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void reject() override;

private:
    MessageBoxKind kind_;
    QString text_;
    MessageBoxLayout layout_;
    std::vector<QPushButton*> buttons_;
    platform::MessageAnswer answer_ = platform::MessageAnswer::Cancel;
};

// The MessageSink of the program: one of the three dialogs by the buttons asked for.
class DorvikMessageSink : public platform::MessageSink {
public:
    explicit DorvikMessageSink(const platform::StringTable& strings) : strings_(strings) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    platform::MessageAnswer show(const platform::Message& message) override;

private:
    const platform::StringTable& strings_;
    QWidget* parent_ = nullptr;
};

using platform::MessageSinkSwitch;

} // namespace dorvik
