/*
 * Builds the form for one comment row and moves text between its edit fields and the model. The
 * constructor creates and limits the fields, then SetupWindow fills them; on OK, CmOk hands the
 * texts back before the dialog closes. The program tables are not touched here, so the caller of
 * RunCommentDialog has to store the model when it returns true.
 */
#include "ladder/editor/CommentDialog.h"

#include "ladder/editor/ByteLimitedEdit.h"
#include "ladder/program/ShellText.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvan {

namespace {
constexpr int TitleText = 21000;                 // the dialog's texts: 21000 + control id
} // namespace

CommentDialog::CommentDialog(CommentDialogModel& model, const platform::StringTable& strings, QWidget* parent)
    : QDialog(parent), model_(model)
{
    setObjectName(QStringLiteral("CommentDialog"));
    setWindowTitle(shellText(strings, TitleText));
    auto* form = new QFormLayout;
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Line%1").arg(LineIds[i]));
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 40);
        LimitToBytes(edit, static_cast<std::size_t>(CommentLineMaxLength));
        // The label's text id is derived from the control id: 21000 + 101 = 21101 for the first
        // line.
        form->addRow(shellText(strings, TitleText + LineIds[i]), edit);
        edits_[i] = edit;
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Goes to CmOk rather than straight to accept, which would close the dialog without filling
    // the model.
    connect(buttons, &QDialogButtonBox::accepted, this, &CommentDialog::CmOk);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Comes last because it needs all the fields to exist and to have their byte limit.
    SetupWindow();
}

void CommentDialog::SetupWindow()
{
    for (std::size_t i = 0; i < edits_.size(); ++i)
        ShowFieldText(edits_[i], QString::fromStdString(model_.Line(static_cast<int>(i))));
    edits_[0]->setFocus();
}

void CommentDialog::CmOk()
{
    for (std::size_t i = 0; i < edits_.size(); ++i) model_.SetLine(static_cast<int>(i), edits_[i]->text().toStdString());
    accept();
}

bool RunCommentDialog(CommentDialogModel& model, const platform::StringTable& strings, QWidget* parent)
{
    CommentDialog dialog(model, strings, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace selvan
