#include "ladder/print/FilePrintTitleDialog.h"

#include "ladder/print/PageDrawing.h"
#include "ladder/print/PrintTitleText.h"
#include "ladder/program/StoredText.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvan {

namespace {
constexpr int TitleText = 18000;      // the caption; 18001..18008 the fields' labels
constexpr int TooLongText = 18011;    // "%s": the field, "%d": its bytes, "%d": the text's
constexpr int LineBreakText = 18012;  // "%s": the field

QString text(const platform::StringTable& s, int id) { return QString::fromStdString(s.text(id)); }

// A field's label as a message names it: without the colon that ends it in the dialog.
std::string fieldName(const platform::StringTable& s, int field)
{
    QString label = text(s, TitleText + 1 + field).trimmed();
    while (label.endsWith(QLatin1Char(':')) || label.endsWith(QChar(0xFF1A))) label.chop(1);
    return label.toStdString();
}
} // namespace

FilePrintTitleDialog::FilePrintTitleDialog(ProgramTables& t, const platform::StringTable& strings,
                                           platform::MessageSink& messages, QWidget* parent)
    : QDialog(parent), t_(t), strings_(strings), messages_(messages)
{
    setObjectName(QStringLiteral("FilePrintTitleDialog"));
    setWindowTitle(text(strings, TitleText));
    auto* form = new QFormLayout;
    for (int i = 0; i < PrintTitleCount; ++i) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("Edit%1").arg(EditIds[static_cast<std::size_t>(i)]));
        e->setMaxLength(PrintTitleCapacity[i] - 1);
        e->setText(QString::fromStdString(StoredTextToUtf8(t.PrintTitleFields[static_cast<std::size_t>(i)].view())));
        // Wide enough for the whole field.
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('M')) * std::min(PrintTitleCapacity[i], 40));
        edits_[static_cast<std::size_t>(i)] = e;
        form->addRow(text(strings, TitleText + 1 + i), e);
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

QByteArray FilePrintTitleDialog::fieldText(int field) const
{
    return edits_[static_cast<std::size_t>(field)]->text().toUtf8();
}

bool FilePrintTitleDialog::FieldsFit()
{
    for (int i = 0; i < PrintTitleCount; ++i) {
        const QByteArray bytes = fieldText(i);
        const TitleFit fit = PrintTitleFit(i, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        if (fit == TitleFit::Fits) continue;
        platform::Message m;
        m.captionId = TitleText;
        m.icon = platform::MessageIcon::Warning;
        m.beep = true;
        if (fit == TitleFit::TooLong) {
            m.textId = TooLongText;
            m.args = {fieldName(strings_, i), std::to_string(PrintTitleBytes(i)), std::to_string(bytes.size())};
        } else {
            m.textId = LineBreakText;
            m.args = {fieldName(strings_, i)};
        }
        messages_.show(m);
        QLineEdit* edit = edits_[static_cast<std::size_t>(i)];
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    return true;
}

void FilePrintTitleDialog::StoreFields()
{
    for (int i = 0; i < PrintTitleCount; ++i) {
        const QByteArray bytes = fieldText(i);
        const std::string_view utf8(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        if (PrintTitleFit(i, utf8) == TitleFit::Fits) t_.setPrintTitle(i, utf8);
    }
}

void FilePrintTitleDialog::CmOk()
{
    if (!FieldsFit()) return;
    StoreFields();
    done(1);
}

void FilePrintTitleDialog::CmCancel() { done(2); }

} // namespace selvan
