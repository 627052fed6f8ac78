/*
 * Builds the dialog's labels, lists, edits, displays and groups in a uniform look and enters them
 * in the caller's control map through one helper. Edits and displays share the same font and width
 * rule, so they can take each other's place in a grid cell. Only user actions reach the callbacks,
 * so values set by the program are not reported back.
 */
#include "ladder/params/CoilPageWidgets.h"

#include "ladder/params/ParamWidgets.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace selvan {

namespace {
// Returns the concrete widget type for further setup. A second widget with the same identifier
// replaces the first in the map.
template <typename W>
W* named(ControlMap& controls, int id, W* widget)
{
    widget->setObjectName(QStringLiteral("c%1").arg(id));
    controls[id] = widget;
    return widget;
}

QLineEdit* valueEdit(ControlMap& controls, int id, QWidget* parent, int chars)
{
    auto* edit = named(controls, id, new QLineEdit(parent));
    edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    edit->setAlignment(chars <= 2 ? Qt::AlignCenter : Qt::AlignRight);
    // Reserves one digit more than asked plus 14 pixels for the frame: with 8-pixel digits, 6
    // characters give 7 * 8 + 14 = 70.
    const int width = edit->fontMetrics().horizontalAdvance(QString(chars + 1, QLatin1Char('0'))) + 14;
    edit->setFixedWidth(width);
    return edit;
}
} // namespace

QLabel* MakeLabel(ControlMap& controls, int id, QWidget* parent) { return named(controls, id, new QLabel(parent)); }

QComboBox* MakeCombo(ControlMap& controls, int id, QWidget* parent, std::function<void(int)> activated)
{
    auto* combo = named(controls, id, new QComboBox(parent));
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // With the list itself as context, the connection ends when the list is destroyed.
    QObject::connect(combo, &QComboBox::activated, combo, std::move(activated));
    return combo;
}

QLineEdit* MakeEdit(ControlMap& controls, int id, QWidget* parent, std::function<void(const QString&)> edited,
                    int chars)
{
    auto* edit = valueEdit(controls, id, parent, chars);
    PictureRule::Install(edit);
    QObject::connect(edit, &QLineEdit::textEdited, edit, std::move(edited));
    return edit;
}

QLineEdit* MakeDisplay(ControlMap& controls, int id, QWidget* parent)
{
    auto* edit = valueEdit(controls, id, parent, 6);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    // Painting the field in the window colour sets it apart from an edit that accepts input.
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    edit->setPalette(p);
    return edit;
}

QGroupBox* MakeGroup(ControlMap& controls, int id, QWidget* parent) { return named(controls, id, new QGroupBox(parent)); }

QLabel* AsColumnCaption(QLabel* label)
{
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

QLabel* MakeCaption(const QString& text, QWidget* parent) { return AsColumnCaption(new QLabel(text, parent)); }

} // namespace selvan
