#include "ladder/editor/ByteLimitedEdit.h"

#include "ladder/editor/TextFields.h"
#include "platform/LineEditRule.h"

#include <QLineEdit>

#include <optional>
#include <string_view>

namespace selvan {

namespace {

std::string_view bytesOf(const QByteArray& utf8) { return {utf8.constData(), static_cast<std::size_t>(utf8.size())}; }

} // namespace

// Every change is judged against the text the field held before it, with what it put in
// composed (an "e" and a combining accent as "é"), so that the bytes counted are those of
// the text kept; what the field does not take is left out through the field's own
// editing, so its undo steps stay: a paste cut to fit is one step, and the steps before
// it still undo.
void LimitToBytes(QLineEdit* edit, std::size_t maxBytes)
{
    platform::SetEditRule(edit, [maxBytes](const QString& held, const QString& typed, int typedCursor) {
        const platform::EditTaken composed = platform::ComposeChange(held, typed, typedCursor);
        const QString& offered = composed.text;
        const int pos = composed.cursor;
        const QByteArray before = held.toUtf8();
        const QByteArray after = offered.toUtf8();
        const auto cursor = static_cast<std::size_t>(QStringView(offered).left(pos).toUtf8().size());
        const std::optional<FieldText> taken = TakeFieldChange(bytesOf(before), bytesOf(after), cursor, maxBytes);
        if (!taken) return platform::EditTaken{held, 0, {}};    // the edit puts back what it held
        const QString text = QString::fromStdString(taken->text);
        const int at = static_cast<int>(QString::fromUtf8(taken->text.data(), static_cast<qsizetype>(taken->cursor)).size());
        return platform::EditTaken{text, at, {}};
    });
}

void ShowFieldText(QLineEdit* edit, const QString& text) { platform::ShowRuledText(edit, text); }

} // namespace selvan
