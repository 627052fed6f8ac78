/*
 * Builds a modest dialog from numbered strings in the table it is given: a picture beside a column
 * of labels, with a button row below. The constructor does all the layout and wires the two
 * buttons to their handlers. The string table is kept by reference because the web address is
 * looked up only on the click, so the table must outlive the dialog.
 */
#include "ladder/app/AboutDialog.h"

#include "ladder/app/ShellPictures.h"
#include "ladder/program/ShellText.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvan {

namespace {
constexpr int TitleText = 22000;
constexpr int NameText = 22001;
constexpr int PurposeText = 22002;
constexpr int VersionText = 22003;
constexpr int CopyrightText = 22004;
constexpr int WebButtonText = 22102;
constexpr int WebAddressText = 8001;
// Limit in QString characters; a longer address is cut to its first 199, not refused.
constexpr int WebAddressCapacity = 199;

} // namespace

AboutDialog::AboutDialog(const platform::StringTable& strings, UrlOpener openUrl, QWidget* parent)
    : QDialog(parent), strings_(strings), openUrl_(std::move(openUrl)), webButton_(new QPushButton(this))
{
    setObjectName(QStringLiteral("AboutDialog"));
    setWindowTitle(shellText(strings_, TitleText));

    auto* picture = new QLabel(this);
    picture->setPixmap(applicationIcon().pixmap(64, 64));
    picture->setAlignment(Qt::AlignTop);

    auto* name = new QLabel(shellText(strings_, NameText), this);
    QFont big = name->font();
    // Scales from the label's own font, so a 10 point default gives a 16 point name.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    name->setFont(big);
    auto* purpose = new QLabel(shellText(strings_, PurposeText), this);
    purpose->setWordWrap(true);
    auto* version = new QLabel(shellText(strings_, VersionText), this);
    auto* copyright = new QLabel(shellText(strings_, CopyrightText), this);
    copyright->setWordWrap(true);

    auto* texts = new QVBoxLayout;
    texts->addWidget(name);
    texts->addWidget(purpose);
    texts->addSpacing(6);
    texts->addWidget(version);
    texts->addWidget(copyright);
    texts->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addSpacing(12);
    top->addLayout(texts, 1);

    webButton_->setObjectName(QStringLiteral("WebPageButton"));
    webButton_->setText(shellText(strings_, WebButtonText));
    // Without this, Enter would press this button while it has the focus; now Enter goes to Ok.
    webButton_->setAutoDefault(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // ActionRole emits neither accepted nor rejected, so the button needs its own clicked
    // connection below.
    buttons->addButton(webButton_, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &AboutDialog::CmOk);
    connect(webButton_, &QPushButton::clicked, this, &AboutDialog::CmWebPage);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    setMinimumWidth(420);
}

void AboutDialog::CmOk() { accept(); }

void AboutDialog::CmWebPage()
{
    const QString address = shellText(strings_, WebAddressText).left(WebAddressCapacity);
    // A bare host name gets the http scheme here, while an absolute file path becomes a file URL,
    // which the scheme test then drops.
    const QUrl url = QUrl::fromUserInput(address);
    // Only a web address is handed to the desktop; the text comes from a resource file.
    if (url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) && openUrl_)
        openUrl_(url);
}

} // namespace selvan
