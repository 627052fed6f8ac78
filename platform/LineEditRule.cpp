#include "platform/LineEditRule.h"

#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QList>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTextBoundaryFinder>
#include <QValidator>

#include <algorithm>
#include <optional>
#include <utility>

namespace platform {

namespace {

// Whether a key press types its text (not a shortcut such as the paste key).
bool typesText(const QKeyEvent& key)
{
    if (key.matches(QKeySequence::Paste)) return false;
    const QList<uint> typed = key.text().toUcs4();
    return typed.size() == 1 && QChar::isPrint(typed[0]);
}

// The validator of a field with a rule. It never alters the text it is given: a change
// the rule alters is refused (the field then undoes it by itself, keeping its earlier
// steps) and what the rule takes goes in afterwards through the field's own insert(), as
// one undo step. That happens as soon as the event that made the change is handled, or,
// for a change the program made (insert()), before the field's next input event or when
// control is back in the event loop. A text the program sets (setText()) has no undo
// steps to keep: the validator gives it what the rule takes of it at once.
class RuleValidator final : public QValidator {
public:
    RuleValidator(QLineEdit* edit, EditRule rule) : QValidator(edit), edit_(edit), rule_(std::move(rule))
    {
        hold(edit->text());
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
            held_ = text;
            seen_.insert(text);
        });
        edit->installEventFilter(this);
    }

    void hold(const QString& text)
    {
        held_ = text;
        seen_ = {text};
    }

    // Whether the change being judged came from one key typed.
    bool oneKey() const { return oneKey_; }

    State validate(QString& input, int& pos) const override
    {
        // A text the field held already (undo and redo bring them back) is taken as it is.
        if (applying_ || input == held_ || seen_.contains(input)) return Acceptable;
        EditTaken taken = rule_(held_, input, pos);
        // A text the program sets comes with no undo step (setText() forgets them all):
        // what the rule takes of it is set at once.
        if (taken.text == input || !edit_->isUndoAvailable()) {
            input = taken.text;
            pos = std::clamp(taken.cursor, 0, static_cast<int>(input.size()));
            if (taken.notice) later(Pending{input, std::move(taken)});
            return Acceptable;
        }
        later(Pending{held_, std::move(taken)});
        return Invalid;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != edit_ || dispatching_) return false;
        bool dispatch = true;
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::Drop:
        case QEvent::ContextMenu:
        case QEvent::MouseButtonRelease: break;
        case QEvent::MouseButtonPress:
        case QEvent::FocusOut:
        case QEvent::Hide: dispatch = false; break;
        default: return false;
        }
        // What the rule took of a change the program made goes in before the user goes on.
        const QPointer<RuleValidator> self = this;
        applyPending();
        if (!self || !dispatch) return false;
        // The field handles the event here, so that what the rule takes of the change it
        // makes is in before anything else sees the field.
        dispatching_ = true;
        oneKey_ = event->type() == QEvent::KeyPress && typesText(*static_cast<QKeyEvent*>(event));
        static_cast<QObject*>(watched)->event(event);
        if (!self) return true;
        dispatching_ = false;
        oneKey_ = false;
        applyPending();
        return true;
    }

private:
    struct Pending {
        QString before;
        EditTaken taken;
    };

    void later(Pending pending) const
    {
        // Two changes before control came back (the program's own): the first one's
        // notice is still said.
        if (pending_ && pending_->taken.notice) {
            pending.taken.notice = [first = std::move(pending_->taken.notice), second = std::move(pending.taken.notice)] {
                first();
                if (second) second();
            };
        }
        pending_ = std::move(pending);
        auto* self = const_cast<RuleValidator*>(this);
        QMetaObject::invokeMethod(self, [self] { self->applyPending(); }, Qt::QueuedConnection);
    }

    void applyPending()
    {
        if (!pending_) return;
        Pending p = std::move(*pending_);
        pending_.reset();
        const QPointer<QLineEdit> edit = edit_;
        if (edit_->text() != p.before) return;   // the change was not undone: it is no edit (undo, setText)
        const QString& a = p.before;
        const QString& b = p.taken.text;
        if (a != b) {
            // The part that changes, between what the two texts share at their start and
            // at their end, never through a character of two code units.
            qsizetype start = 0;
            while (start < a.size() && start < b.size() && a[start] == b[start]) ++start;
            if (start > 0 && a[start - 1].isHighSurrogate()) --start;
            qsizetype end = 0;
            while (end < a.size() - start && end < b.size() - start && a[a.size() - 1 - end] == b[b.size() - 1 - end])
                ++end;
            if (end > 0 && a[a.size() - end].isLowSurrogate()) --end;
            const qsizetype removed = a.size() - end - start;
            // What was typed before is a step of its own, however the change came: the
            // field joins inserts that follow each other into one undo step, and moving the
            // cursor ends one.
            if (!a.isEmpty()) edit_->setCursorPosition(start > 0 ? static_cast<int>(start - 1) : 1);
            edit_->setCursorPosition(static_cast<int>(start));
            if (removed > 0) edit_->setSelection(static_cast<int>(start), static_cast<int>(removed));
            applying_ = true;
            edit_->insert(b.mid(start, b.size() - end - start));
            if (!edit) return;
            applying_ = false;
            // The cursor goes where the rule puts it; moving it ends the step, so that
            // what is typed next is a step of its own.
            const int cursor = std::clamp(p.taken.cursor, 0, static_cast<int>(edit_->text().size()));
            edit_->setCursorPosition(cursor > 0 ? cursor - 1 : std::min(1, static_cast<int>(edit_->text().size())));
            edit_->setCursorPosition(cursor);
        }
        if (p.taken.notice) p.taken.notice();
    }

    QLineEdit* edit_;
    EditRule rule_;
    QString held_;
    QSet<QString> seen_;
    mutable std::optional<Pending> pending_;
    mutable bool applying_ = false;
    bool dispatching_ = false;
    bool oneKey_ = false;
};

} // namespace

EditPart PartPutIn(const QString& held, const QString& offered, int cursor)
{
    cursor = std::clamp(cursor, 0, static_cast<int>(offered.size()));
    const qsizetype shortest = std::min(held.size(), offered.size());
    qsizetype start = 0;
    while (start < shortest && start < cursor && held[start] == offered[start]) ++start;
    if (start > 0 && offered[start - 1].isHighSurrogate()) --start;
    qsizetype end = 0;
    while (end < shortest - start && end < offered.size() - cursor &&
           held[held.size() - 1 - end] == offered[offered.size() - 1 - end])
        ++end;
    if (end > 0 && offered[offered.size() - end].isLowSurrogate()) --end;
    return {start, offered.size() - end};
}

EditTaken ComposeChange(const QString& held, const QString& offered, int cursor)
{
    cursor = std::clamp(cursor, 0, static_cast<int>(offered.size()));
    auto [start, end] = PartPutIn(held, offered, cursor);
    // Whole characters as the user sees them: a combining mark put in is composed with
    // the letter it belongs to, and a letter put in with the marks that follow it.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, offered);
    characters.setPosition(start);
    if (!characters.isAtBoundary()) start = characters.toPreviousBoundary();
    characters.setPosition(end);
    if (!characters.isAtBoundary()) end = characters.toNextBoundary();
    const QString put = offered.mid(start, end - start);
    const QString composed = put.normalized(QString::NormalizationForm_C);
    if (composed == put) return {offered, cursor, {}};
    // The cursor stays after what came before it.
    qsizetype at = cursor;
    if (cursor >= end) {
        at = cursor - put.size() + composed.size();
    } else if (cursor > start) {
        const qsizetype composedBefore = put.left(cursor - start).normalized(QString::NormalizationForm_C).size();
        at = start + std::min(composedBefore, composed.size());
    }
    return {offered.left(start) + composed + offered.mid(end), static_cast<int>(at), {}};
}

bool ChangeIsOneKey(const QLineEdit* edit)
{
    const auto* rule = edit ? dynamic_cast<const RuleValidator*>(edit->validator()) : nullptr;
    return rule && rule->oneKey();
}

QString NameTyped(QStringView typed)
{
    constexpr qsizetype Longest = 24;
    QString named;
    qsizetype count = 0;
    for (const char32_t c : typed.toUcs4()) {
        if (++count > Longest) {
            named += QChar(0x2026);
            break;
        }
        if (count == 1 && QChar::isMark(c)) named += QChar(0x25CC);
        if (QChar::isPrint(c)) named += QString::fromUcs4(&c, 1);
        else named += QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
    }
    return named;
}

EditTaken TakeWhatFits(const QString& held, const QString& offered, int cursor,
                       const std::function<bool(const QString&)>& fits)
{
    cursor = std::clamp(cursor, 0, static_cast<int>(offered.size()));
    if (fits(offered)) return {offered, cursor, {}};
    // What the change put in, taken from its start as far as the text still fits.
    const auto [start, end] = PartPutIn(held, offered, cursor);
    const QString put = offered.mid(start, end - start);
    const QString before = offered.left(start);
    const QString after = offered.mid(end);
    // The longest start of it that fits, whole characters only.
    for (qsizetype n = put.size(); n > 0; --n) {
        if (put[n - 1].isHighSurrogate()) continue;
        const QString text = before + put.left(n) + after;
        if (fits(text)) return {text, static_cast<int>(start + n), {}};
    }
    return {held, static_cast<int>(held.size()), {}};
}

bool IsWholeNumberTyped(const QString& text, int bottom, int top)
{
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative && bottom >= 0) return false;
    const QStringView digits = QStringView(text).mid(negative ? 1 : 0);
    if (!std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) return false;
    if (digits.isEmpty()) return true;
    if (digits.size() > 9) return false;
    const long long value = negative ? -digits.toLongLong() : digits.toLongLong();
    return value >= bottom && value <= top;
}

EditRule WholeNumberRule(int bottom, int top)
{
    return [bottom, top](const QString& held, const QString& offered, int cursor) -> EditTaken {
        if (IsWholeNumberTyped(offered, bottom, top)) return {offered, cursor, {}};
        return {held, static_cast<int>(held.size()), {}};
    };
}

EditRule ShapeRule(const QString& pattern, std::function<QString(const QString& held, const QString& offered)> shape)
{
    const QRegularExpression allowed(QRegularExpression::anchoredPattern(pattern));
    return [allowed, shape = std::move(shape)](const QString& held, const QString& offered, int cursor) -> EditTaken {
        if (!allowed.match(offered).hasMatch()) return {held, static_cast<int>(held.size()), {}};
        QString text = shape(held, offered);
        const int at = text == offered ? cursor : static_cast<int>(text.size());
        return {std::move(text), at, {}};
    };
}

void SetEditRule(QLineEdit* edit, EditRule rule)
{
    edit->setValidator(new RuleValidator(edit, std::move(rule)));
}

void ShowRuledText(QLineEdit* edit, const QString& text)
{
    if (auto* rule = const_cast<RuleValidator*>(dynamic_cast<const RuleValidator*>(edit->validator()))) rule->hold(text);
    edit->setText(text);
}

} // namespace platform
