#include "ladder/params/ParamWidgets.h"

#include "ladder/params/PictureMask.h"
#include "platform/StringTable.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStringList>

namespace selvan {

QString ResourceText(const platform::StringTable& strings, int id) { return QString::fromStdString(strings.text(id)); }

void NoInlineCompletion(QComboBox* combo)
{
    // The offered number is shown selected; with inline completion the first Enter would
    // only accept that selection as a completion instead of the dialog.
    combo->setCompleter(nullptr);
}

void StyleKindLetter(QLabel* letter)
{
    QFont big = letter->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    letter->setFont(big);
    letter->setMinimumWidth(letter->fontMetrics().horizontalAdvance(QStringLiteral("WW")));
    letter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

PictureRule::PictureRule(QLineEdit* edit) : QObject(edit) {}

void PictureRule::Install(QLineEdit* edit)
{
    auto* rule = new PictureRule(edit);
    platform::SetEditRule(edit, [rule](const QString& held, const QString& offered, int cursor) {
        return rule->Take(held, offered, cursor);
    });
}

void PictureRule::SetRules(const std::string& picture, const std::string& accepts)
{
    picture_ = picture;
    accepts_ = accepts;
}

platform::EditTaken PictureRule::Take(const QString& held, const QString& offered, int cursor) const
{
    const platform::EditTaken refused{held, static_cast<int>(held.size()), {}};
    const std::string text = offered.toStdString();
    if (!AcceptsCharacters(accepts_, text)) return refused;
    if (picture_.empty() || MatchPicture(picture_, text) != PictureMatch::Invalid) return {offered, cursor, {}};
    if (const auto filled = FillPictureLiterals(picture_, text)) {
        const QString reshaped = QString::fromStdString(*filled);
        return {reshaped, cursor + static_cast<int>(reshaped.size() - offered.size()), {}};
    }
    return refused;
}

namespace {
QStringList itemsOf(const DialogControl& c)
{
    QStringList items;
    for (const auto& s : c.Items) items << QString::fromStdString(s);
    return items;
}

void showCombo(QComboBox* combo, const DialogControl& c)
{
    const QStringList items = itemsOf(c);
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
    if (shown != items) {
        combo->clear();
        combo->addItems(items);
    }
    combo->setCurrentIndex(c.Selection < combo->count() ? c.Selection : -1);
    if (combo->isEditable()) {
        combo->lineEdit()->setMaxLength(c.MaxLength > 0 ? c.MaxLength : 32767);
        if (combo->currentText() != QString::fromStdString(c.Text)) combo->setEditText(QString::fromStdString(c.Text));
    }
}

void showEdit(QLineEdit* edit, const DialogControl& c)
{
    const QString text = QString::fromStdString(c.Text);
    if (auto* rule = edit->findChild<PictureRule*>(QString(), Qt::FindDirectChildrenOnly))
        rule->SetRules(c.Picture, c.Accepts);
    edit->setMaxLength(c.MaxLength > 0 ? c.MaxLength : 32767);
    // The program's text is shown as it is, whatever the field's rule would take of it.
    if (edit->text() != text) platform::ShowRuledText(edit, text);
}
} // namespace

void ShowControlState(QWidget* widget, const DialogControl& c)
{
    if (!widget) return;
    const QSignalBlocker block(widget);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(QString::fromStdString(c.Text));
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        showEdit(edit, c);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        const QSignalBlocker blockEdit(combo->lineEdit());
        showCombo(combo, c);
    } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        radio->setChecked(c.Checked);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        if (!c.Text.empty()) group->setTitle(QString::fromStdString(c.Text));
    }
    widget->setEnabled(c.Enabled);
    widget->setVisible(c.Visible);
}

} // namespace selvan
