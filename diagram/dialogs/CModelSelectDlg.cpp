/*
 * Lets the user pick a device model and shows its description and picture while browsing. A combo
 * box row is a position in choice_, which ModelAt turns into a model index; the two numbers must
 * not be mixed. Each change of row runs OnSelChangeModel, and OK stores the model index for the
 * caller to read after the dialog closes.
 */
#include "diagram/dialogs/CModelSelectDlg.h"

#include "diagram/model/DorvikPictures.h"
#include "diagram/model/QtMessageDialogs.h"
#include "diagram/model/StringIds.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dorvik {

namespace {
constexpr int PictureWidth = 260;
}

CModelSelectDlg::CModelSelectDlg(ModelChoice choice, const platform::StringTable& strings, QWidget* parent)
    : QDialog(parent), choice_(std::move(choice))
{
    // The string table is used only while the dialog is built; no reference to it is stored.
    auto text = [&](int id) { return QString::fromStdString(strings.text(id)); };
    setWindowTitle(text(StrModelTitle));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    combo_ = new QComboBox(this);
    for (int p = 0; p < choice_.Count(); ++p) combo_->addItem(QString::fromStdString(choice_.NameAt(p)));
    auto* label = new QLabel(text(StrModelLabel), this);
    label->setBuddy(combo_);

    description_ = new QPlainTextEdit(this);
    description_->setReadOnly(true);
    description_->setFont(MessageFont());
    description_->setLineWrapMode(QPlainTextEdit::NoWrap);
    const QFontMetrics fm(description_->font());
    // Room for eleven lines of 42 characters.
    description_->setMinimumSize(fm.horizontalAdvance(QString(46, QLatin1Char('M'))) + 2 * description_->frameWidth(),
                                 fm.lineSpacing() * 12 + 2 * description_->frameWidth() + 8);
    // With wrapping and both scroll bars off, a description is seen whole only if it fits the box,
    // so the minimum size above has to suit the longest one.
    description_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    description_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* descBox = new QGroupBox(text(StrModelDescription), this);
    auto* descLayout = new QVBoxLayout(descBox);
    descLayout->addWidget(description_);

    picture_ = new QLabel(this);
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setMinimumSize(PictureWidth + 16, 200);
    picture_->setFrameShape(QFrame::StyledPanel);
    picture_->setAutoFillBackground(true);
    QPalette pal = picture_->palette();
    pal.setColor(QPalette::Window, QColor(248, 249, 251));
    picture_->setPalette(pal);

    buttons_ = new QDialogButtonBox(this);
    buttons_->addButton(text(StrButtonOk), QDialogButtonBox::AcceptRole);
    buttons_->addButton(text(StrButtonCancel), QDialogButtonBox::RejectRole);
    connect(buttons_, &QDialogButtonBox::accepted, this, &CModelSelectDlg::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &CModelSelectDlg::reject);

    auto* grid = new QGridLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(combo_, 1);
    grid->addLayout(top, 0, 0);
    grid->addWidget(descBox, 1, 0);
    grid->addWidget(picture_, 0, 1, 2, 1);
    grid->addWidget(buttons_, 2, 0, 1, 2);

    // Connected only now, because the first addItem already changes the current index, at a time
    // when description_ and picture_ did not exist yet.
    connect(combo_, &QComboBox::currentIndexChanged, this, &CModelSelectDlg::OnSelChangeModel);
    if (choice_.Count() > 0) {
        combo_->setCurrentIndex(choice_.Preselected());
        // setCurrentIndex sends no signal if the row is already current, as row 0 is after
        // filling, so the first display is made by this direct call.
        OnSelChangeModel(choice_.Preselected());
    } else {
        // Nothing to choose: OK cannot give a model.
        buttons_->buttons().front()->setEnabled(false);
    }
}

QString CModelSelectDlg::descriptionText() const { return description_->toPlainText(); }

void CModelSelectDlg::OnSelChangeModel(int position)
{
    QString text = QString::fromStdString(choice_.DescriptionAt(position));
    // A final line feed would show as an extra empty line.
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    description_->setPlainText(text);
    const auto index = choice_.ModelAt(position);
    if (!index) {
        picture_->clear();
        return;
    }
    picture_->setPixmap(DevicePicture(*choice_.ModelInfoAt(position), GetModelCode(*index), PictureWidth));
}

// selected_ is written only here, so cancelling a new dialog leaves it empty. With an empty list
// the current index is -1 and the dialog stays open.
void CModelSelectDlg::accept()
{
    selected_ = choice_.ModelAt(combo_->currentIndex());
    if (!selected_) return; // an empty list gives no model
    QDialog::accept();
}

} // namespace dorvik
