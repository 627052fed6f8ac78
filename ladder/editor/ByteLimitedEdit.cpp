#include "ladder/editor/ByteLimitedEdit.h"

#include "ladder/editor/TextFields.h"

#include <QLineEdit>
#include <QSet>
#include <QValidator>

#include <optional>
#include <string_view>

namespace selvan {

namespace {

std::string_view bytesOf(const QByteArray& utf8) { return {utf8.constData(), static_cast<std::size_t>(utf8.size())}; }

// Validates every change of the edit against the text it held before the change. A text
// the edit has held already (the shown one, or one that undo and redo bring back) is taken
// again as it is.
class ByteLimitValidator final : public QValidator {
public:
    ByteLimitValidator(std::size_t maxBytes, const QString& held, QObject* parent)
        : QValidator(parent), maxBytes_(maxBytes)
    {
        hold(held);
    }

    void hold(const QString& text)
    {
        held_ = text;
        seen_ = {text};
    }

    State validate(QString& input, int& pos) const override
    {
        if (input == held_) return Acceptable;
        if (seen_.contains(input)) {
            held_ = input;
            return Acceptable;
        }
        const QByteArray before = held_.toUtf8();
        const QByteArray after = input.toUtf8();
        const auto cursor = static_cast<std::size_t>(QStringView(input).left(pos).toUtf8().size());
        const std::optional<FieldText> taken = TakeFieldChange(bytesOf(before), bytesOf(after), cursor, maxBytes_);
        if (!taken) return Invalid;                   // the edit puts back what it held
        input = QString::fromStdString(taken->text);
        pos = static_cast<int>(QString::fromUtf8(taken->text.data(), static_cast<qsizetype>(taken->cursor)).size());
        held_ = input;
        seen_.insert(input);
        return Acceptable;
    }

private:
    std::size_t maxBytes_;
    mutable QString held_;
    mutable QSet<QString> seen_;
};

} // namespace

void LimitToBytes(QLineEdit* edit, std::size_t maxBytes)
{
    edit->setValidator(new ByteLimitValidator(maxBytes, edit->text(), edit));
}

void ShowFieldText(QLineEdit* edit, const QString& text)
{
    if (auto* limit = const_cast<ByteLimitValidator*>(dynamic_cast<const ByteLimitValidator*>(edit->validator())))
        limit->hold(text);
    edit->setText(text);
}

} // namespace selvan
