/*
 * Shows the program's messages as modal boxes and returns the user's choice.
 * DorvikMessageSink::show picks the kind of box, composes the text and runs a MessageDialogWindow,
 * whose constructor wraps and measures the text, gets a layout for that size and places the
 * buttons. Measuring and painting share MessageFont and TextFlags; changing them on one side only
 * would make the text miss its rectangle. The choice travels in answer_, which must be set before
 * the dialog closes.
 */
#include "diagram/model/QtMessageDialogs.h"

#include "diagram/model/StringIds.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStringList>

namespace dorvik {

namespace {

constexpr int TextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic;

int LineWidth(const QFontMetrics& fm, const QString& line)
{
    // The small rectangle is only an anchor: the flags hold no word wrap, so the result grows to
    // the full width of the line. An '&' that marks a mnemonic adds no width.
    return fm.boundingRect(QRect(0, 0, 10, 10), TextFlags, line).width();
}

// Where a word wider than `width` is cut: after the last '/' or '\' of the part that
// fits (a file name breaks between its folders), else after as many characters as fit,
// never between an '&' and the character it marks; one character at least.
qsizetype WordCut(const QFontMetrics& fm, const QString& word, int width)
{
    // Starting at one means each cut removes something, so the loop in WrapMessageText ends even
    // when not one character fits.
    qsizetype fits = 1;
    while (fits < word.size() && LineWidth(fm, word.left(fits + 1)) <= width) ++fits;
    // With room for ten characters, "/home/user/file.txt" is cut after "/home/". Stopping above 1
    // keeps a leading slash from becoming a line of its own.
    for (qsizetype i = fits; i > 1; --i)
        if (word.at(i - 1) == QLatin1Char('/') || word.at(i - 1) == QLatin1Char('\\')) return i;
    if (fits > 1 && word.at(fits - 1) == QLatin1Char('&')) --fits;
    return fits;
}

} // namespace

QString WrapMessageText(const QString& text, const QFontMetrics& fm, int width)
{
    if (width <= 0) return text;
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        // Tells "no word yet" from "line is empty". Splitting at single spaces yields empty words
        // for leading and repeated spaces, and joining those again keeps the spaces.
        bool started = false;
        for (QString word : paragraph.split(QLatin1Char(' '))) {
            if (started) {
                const QString joined = line + QLatin1Char(' ') + word;
                if (LineWidth(fm, joined) <= width) {
                    line = joined;
                    continue;
                }
                lines << line; // the space becomes the line break
            }
            // Only a word too wide for a line of its own is cut. The last piece becomes the
            // current line, so the next word can still join it.
            while (word.size() > 1 && LineWidth(fm, word) > width) {
                const qsizetype cut = WordCut(fm, word, width);
                lines << word.left(cut);
                word.remove(0, cut);
            }
            line = word;
            started = true;
        }
        // Also adds the empty line of an empty paragraph, which keeps blank lines in the message.
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

QFont MessageFont()
{
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(9);
    // QFontInfo describes the font actually matched, not the one asked for, so this catches a
    // system where no fixed-pitch face was found.
    if (!QFontInfo(font).fixedPitch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        // The system font brings its own size, so the 9 points are set again.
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
    // Listed from left to right as layout_.buttons is indexed. Each kind must fill this, as the
    // first button is used below without a check.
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
    // The text's size in the message font: lines break at line breaks and where they
    // would be wider than two thirds of the screen, and an ampersand underlines the next
    // character.
    const QFontMetrics fm(MessageFont());
    const QScreen* shownOn = screen();
    // Wrapped before it is measured, since the breaks decide both width and height. Without a
    // screen the width is 0, which means no wrapping. On a screen 1920 wide the limit is 1280.
    text_ = WrapMessageText(text_, fm, shownOn ? shownOn->availableGeometry().width() * 2 / 3 : 0);
    const QRect textSize = fm.boundingRect(QRect(0, 0, 10, 10), TextFlags, text_);
    layout_ = LayoutMessageBox(MessageBoxTemplate(kind), kind, textSize.width(), textSize.height());
    setFixedSize(layout_.width, layout_.height);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        // Owned by the dialog as its parent; buttons_ only refers to it.
        auto* b = new QPushButton(choices[i].first, this);
        const BoxRect& r = layout_.buttons[i];
        b->setGeometry(r.left, r.top, r.width(), r.height());
        const platform::MessageAnswer a = choices[i].second;
        // Captures the answer by value, because `a` is gone by the time the button is clicked.
        connect(b, &QPushButton::clicked, this, [this, a] {
            answer_ = a;
            // The base class's reject is called by name: the override would replace a No with
            // Cancel.
            if (a == platform::MessageAnswer::Ok || a == platform::MessageAnswer::Yes) accept();
            else QDialog::reject();
        });
        buttons_.push_back(b);
    }
    // Enter thus picks the first choice, OK or Yes.
    buttons_.front()->setDefault(true);
    buttons_.front()->setFocus();
}

QPushButton* MessageDialogWindow::button(int index) const
{
    // The sign is tested before the cast, which would turn -1 into a huge index.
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
    // Draws the wrapped text with the measuring flags, so lines break only where WrapMessageText
    // put a break.
    p.drawText(QRect(r.left, r.top, r.width() + 1, r.height() + 1), TextFlags, text_);
}

platform::MessageAnswer DorvikMessageSink::show(const platform::Message& message)
{
    // Sounded before the box opens, as exec blocks until it is closed.
    if (message.beep) QApplication::beep();
    MessageBoxKind kind = MessageBoxKind::Notice;
    if (message.buttons == platform::MessageButtons::OkCancel) kind = MessageBoxKind::Confirm;
    if (message.buttons == platform::MessageButtons::YesNoCancel || message.buttons == platform::MessageButtons::YesNo)
        kind = MessageBoxKind::YesNoCancel;
    // An id of 0 means none was given: the caption falls back to the program's title, the text
    // starts out empty.
    const int caption = message.captionId != 0 ? message.captionId : StrDialogTitle;
    std::string text = message.textId != 0 ? strings_.text(message.textId) : std::string();
    text = platform::composeMessageText(text, message, [this](int id) { return strings_.text(id); });
    MessageDialogWindow box(kind, QString::fromStdString(strings_.text(caption)), QString::fromStdString(text), strings_,
                            parent_);
    box.exec();
    // Valid only after exec has returned; until a button or reject sets it, the answer is Cancel.
    return box.answer();
}

} // namespace dorvik
