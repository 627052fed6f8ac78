#include "ladder/print/FilePrintTitleDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvan {

namespace {
QString text(const platform::StringTable& s, int id) { return QString::fromStdString(s.text(id)); }
} // namespace

FilePrintTitleDialog::FilePrintTitleDialog(ProgramTables& t, const platform::StringTable& strings, QWidget* parent)
    : QDialog(parent), t_(t)
{
    setObjectName(QStringLiteral("FilePrintTitleDialog"));
    setWindowTitle(text(strings, 18000));
    auto* form = new QFormLayout;
    for (int i = 0; i < PrintTitleCount; ++i) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("Edit%1").arg(EditIds[static_cast<std::size_t>(i)]));
        e->setMaxLength(PrintTitleCapacity[i] - 1);
        e->setText(QString::fromLatin1(t.PrintTitleFields[static_cast<std::size_t>(i)].view()));
        // Wide enough for the whole field.
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('M')) * std::min(PrintTitleCapacity[i], 40));
        edits_[static_cast<std::size_t>(i)] = e;
        form->addRow(text(strings, 18001 + i), e);
    }
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(text(strings, 18009), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(text(strings, 18010), QDialogButtonBox::RejectRole);
    ok->setObjectName(QStringLiteral("Button1"));
    cancel->setObjectName(QStringLiteral("Button2"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &FilePrintTitleDialog::CmOk);
    connect(cancel, &QPushButton::clicked, this, &FilePrintTitleDialog::CmCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void FilePrintTitleDialog::StoreFields()
{
    for (int i = 0; i < PrintTitleCount; ++i) {
        // Titles are stored as Latin-1 bytes; a character outside it becomes '?'.
        const QByteArray bytes = edits_[static_cast<std::size_t>(i)]->text().toLatin1();
        t_.setPrintTitle(i, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
}

void FilePrintTitleDialog::CmOk()
{
    StoreFields();
    done(1);
}

void FilePrintTitleDialog::CmCancel() { done(2); }

} // namespace selvan
