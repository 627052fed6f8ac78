/*
 * Lays out a small dialog: the program icon at the left, a bold heading with body text beside it,
 * and one button below. The constructor does all the work and reads its texts from the string
 * table as it runs. Every widget ends up owned by the dialog, so nothing is deleted by hand.
 */
#include "diagram/app/AboutDialog.h"

#include "diagram/model/DorvikPictures.h"
#include "diagram/model/StringIds.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace dorvik {

AboutDialog::AboutDialog(const platform::StringTable& strings, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QString::fromStdString(strings.text(StrAboutTitle)));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* picture = new QLabel(this);
    picture->setPixmap(ApplicationIcon().pixmap(64, 64));
    picture->setAlignment(Qt::AlignTop);
    QStringList lines = QString::fromStdString(strings.text(StrAboutText)).split(QLatin1Char('\n'));
    // The first line of the text becomes the heading and the others the body: three lines give a
    // heading and two body lines.
    const QString title = lines.isEmpty() ? QString() : lines.takeFirst();
    // Each part is escaped before its line breaks become tags; the other way round the tags would
    // be shown as text.
    auto* text = new QLabel(QStringLiteral("<p style='font-size:14pt; font-weight:bold'>%1</p><p>%2</p>")
                                .arg(title.toHtmlEscaped(), lines.join(QStringLiteral("\n")).toHtmlEscaped().replace(
                                                               QLatin1Char('\n'), QStringLiteral("<br>"))),
                            this);
    text->setTextFormat(Qt::RichText);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QString::fromStdString(strings.text(StrButtonOk)), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::close);
    auto* row = new QHBoxLayout;
    row->addWidget(picture);
    row->addSpacing(12);
    row->addWidget(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

} // namespace dorvik
