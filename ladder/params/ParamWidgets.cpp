#include "ladder/params/ParamWidgets.h"

#include "ladder/params/ParamTexts.h"
#include "ladder/params/PictureMask.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStringList>

#include <algorithm>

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

void PictureRule::TellThrough(QWidget* dialog, platform::MessageSink& messages)
{
    for (PictureRule* rule : dialog->findChildren<PictureRule*>()) rule->messages_ = &messages;
}

void PictureRule::SetRules(const std::string& picture, const std::string& accepts, int maxLength)
{
    picture_ = picture;
    accepts_ = accepts;
    maxLength_ = maxLength;
}

std::optional<QString> PictureRule::Shaped(const QString& text) const
{
    const std::string typed = text.toStdString();
    if (!AcceptsCharacters(accepts_, typed)) return std::nullopt;
    std::optional<std::string> shaped = typed;
    if (!picture_.empty() && MatchPicture(picture_, typed) == PictureMatch::Invalid)
        shaped = FillPictureLiterals(picture_, typed);
    if (!shaped) return std::nullopt;
    const QString shown = QString::fromStdString(*shaped);
    if (maxLength_ > 0 && shown.size() > maxLength_) return std::nullopt;
    return shown;
}

platform::EditTaken PictureRule::Take(const QString& held, const QString& offered, int cursor) const
{
    if (const auto shaped = Shaped(offered))
        return {*shaped, cursor + static_cast<int>(shaped->size() - offered.size()), {}};
    // Of what the change put in, the longest start that the field takes.
    const auto [start, end] = platform::PartPutIn(held, offered, cursor);
    const QString before = offered.left(start);
    const QString put = offered.mid(start, end - start);
    const QString after = offered.mid(end);
    platform::EditTaken taken{held, static_cast<int>(held.size()), {}};
    // No start longer than the field's length less the text around it can fit.
    qsizetype fits = put.size() - 1;
    if (maxLength_ > 0) fits = std::min(fits, maxLength_ - before.size() - after.size());
    for (; fits > 0; --fits) {
        if (put[fits - 1].isHighSurrogate()) continue;
        if (const auto shaped = Shaped(before + put.left(fits) + after)) {
            taken = {*shaped, static_cast<int>(shaped->size() - after.size()), {}};
            break;
        }
    }
    // A key the field does not take is refused without a word, as the picture refuses
    // every key that does not match it.
    const bool key = platform::ChangeIsOneKey(qobject_cast<const QLineEdit*>(parent()));
    if (messages_ && !picture_.empty() && !put.isEmpty() && !key) {
        taken.notice = [messages = messages_, leftOut = platform::NameTyped(put.mid(std::max<qsizetype>(fits, 0))),
                        form = picture_.substr(0, picture_.find(','))] {
            messages->show(ParamText::Notice(ParamText::ValueLeftOut, {leftOut.toStdString(), form}));
        };
    }
    return taken;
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
    // A value field's rule holds it to its length itself, so that it can say what a paste
    // left out; the field's own limit would cut the paste before the rule saw it.
    auto* rule = edit->findChild<PictureRule*>(QString(), Qt::FindDirectChildrenOnly);
    if (rule) rule->SetRules(c.Picture, c.Accepts, c.MaxLength);
    edit->setMaxLength(c.MaxLength > 0 && !rule ? c.MaxLength : 32767);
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
