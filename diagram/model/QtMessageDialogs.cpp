#include "diagram/model/QtMessageDialogs.h"

#include "diagram/model/StringIds.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>

namespace dorvik {

QFont MessageFont()
{
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(9);
    if (!QFontInfo(font).fixedPitch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSize(9);
    }
    return font;
}

MessageDialogWindow::MessageDialogWindow(MessageBoxKind kind, const QString& caption, const QString& text,
                                         const platform::StringTable& strings, QWidget* parent)
    : QDialog(parent), kind_(kind), text_(text)
{
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto label = [&](int id) { return QString::fromStdString(strings.text(id)); };
    std::vector<std::pair<QString, platform::MessageAnswer>> choices;
    switch (kind) {
    case MessageBoxKind::Notice: choices = {{label(StrButtonOk), platform::MessageAnswer::Ok}}; break;
    case MessageBoxKind::Confirm:
        choices = {{label(StrButtonOk), platform::MessageAnswer::Ok}, {label(StrButtonCancel), platform::MessageAnswer::Cancel}};
        break;
    case MessageBoxKind::YesNoCancel:
        choices = {{label(StrButtonYes), platform::MessageAnswer::Yes},
                 {label(StrButtonNo), platform::MessageAnswer::No},
                 {label(StrButtonCancel), platform::MessageAnswer::Cancel}};
        break;
    }
    // The text's size in the message font: lines break only at line breaks, and an
    // ampersand underlines the next character.
    const QFontMetrics fm(MessageFont());
    const QRect textSize = fm.boundingRect(QRect(0, 0, 10, 10), Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, text_);
    layout_ = LayoutMessageBox(MessageBoxTemplate(kind), kind, textSize.width(), textSize.height());
    setFixedSize(layout_.width, layout_.height);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        auto* b = new QPushButton(choices[i].first, this);
        const BoxRect& r = layout_.buttons[i];
        b->setGeometry(r.left, r.top, r.width(), r.height());
        const platform::MessageAnswer a = choices[i].second;
        connect(b, &QPushButton::clicked, this, [this, a] {
            answer_ = a;
            if (a == platform::MessageAnswer::Ok || a == platform::MessageAnswer::Yes) accept();
            else QDialog::reject();
        });
        buttons_.push_back(b);
    }
    buttons_.front()->setDefault(true);
    buttons_.front()->setFocus();
}

QPushButton* MessageDialogWindow::button(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < buttons_.size() ? buttons_[static_cast<std::size_t>(index)]
                                                                            : nullptr;
}

void MessageDialogWindow::reject()
{
    // Esc and the close box: cancel (the notice's only button is its cancel button).
    answer_ = kind_ == MessageBoxKind::Notice ? platform::MessageAnswer::Ok : platform::MessageAnswer::Cancel;
    QDialog::reject();
}

void MessageDialogWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(MessageFont());
    p.setPen(palette().color(QPalette::WindowText));
    const BoxRect& r = layout_.text;
    p.drawText(QRect(r.left, r.top, r.width() + 1, r.height() + 1), Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic,
               text_);
}

platform::MessageAnswer DorvikMessageSink::show(const platform::Message& message)
{
    if (message.beep) QApplication::beep();
    MessageBoxKind kind = MessageBoxKind::Notice;
    if (message.buttons == platform::MessageButtons::OkCancel) kind = MessageBoxKind::Confirm;
    if (message.buttons == platform::MessageButtons::YesNoCancel || message.buttons == platform::MessageButtons::YesNo)
        kind = MessageBoxKind::YesNoCancel;
    const int caption = message.captionId != 0 ? message.captionId : StrDialogTitle;
    std::string text = message.textId != 0 ? strings_.text(message.textId) : std::string();
    text = platform::composeMessageText(text, message);
    MessageDialogWindow box(kind, QString::fromStdString(strings_.text(caption)), QString::fromStdString(text), strings_,
                            parent_);
    box.exec();
    return box.answer();
}

} // namespace dorvik
