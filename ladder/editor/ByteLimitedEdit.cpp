#include "ladder/editor/ByteLimitedEdit.h"

#include "ladder/editor/TextFields.h"

#include <QLineEdit>

#include <algorithm>

namespace selvan {

void KeepWithinBytes(QLineEdit* edit, std::size_t maxBytes)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, maxBytes] {
        const QByteArray utf8 = edit->text().toUtf8();
        if (static_cast<std::size_t>(utf8.size()) <= maxBytes) return;
        const int cursor = edit->cursorPosition();
        const std::string cut =
            CutTextField(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())), maxBytes);
        edit->setText(QString::fromStdString(cut));
        edit->setCursorPosition(std::min(cursor, static_cast<int>(edit->text().size())));
    });
}

} // namespace selvan
