/*
 * Edits the program's print titles, one line edit per field. The constructor limits each edit to
 * its field's bytes and fills it with the stored text converted to UTF-8. OK runs StoreFields,
 * which writes all the fields back, and closes with 1; Cancel closes with 2 and writes nothing.
 */
#include "ladder/print/FilePrintTitleDialog.h"

#include "ladder/editor/ByteLimitedEdit.h"
#include "ladder/editor/TextFields.h"
#include "ladder/program/StoredText.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvan {

namespace {
constexpr int TitleText = 18000;      // the caption; 18001..18008 the fields' labels

QString text(const platform::StringTable& s, int id) { return QString::fromStdString(s.text(id)); }

// The bytes title field 0..7 holds.
std::size_t titleBytes(int field) { return static_cast<std::size_t>(PrintTitleCapacity[field] - 1); }
} // namespace

FilePrintTitleDialog::FilePrintTitleDialog(ProgramTables& t, const platform::StringTable& strings, QWidget* parent)
    : QDialog(parent), t_(t)
{
    setObjectName(QStringLiteral("FilePrintTitleDialog"));
    setWindowTitle(text(strings, TitleText));
    auto* form = new QFormLayout;
    for (int i = 0; i < PrintTitleCount; ++i) {
        auto* e = new QLineEdit(this);
        // The ids are not in field order: field 0 is Edit113 and field 1 is Edit111.
        e->setObjectName(QStringLiteral("Edit%1").arg(EditIds[static_cast<std::size_t>(i)]));
        LimitToBytes(e, titleBytes(i));
        ShowFieldText(e, QString::fromStdString(StoredTextToUtf8(t.PrintTitleFields[static_cast<std::size_t>(i)].view())));
        // Wide enough for the whole field.
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('M')) * std::min(PrintTitleCapacity[i], 40));
        edits_[static_cast<std::size_t>(i)] = e;
        // Labels follow the caption's id, so field 0 takes 18001 and field 7 takes 18008.
        form->addRow(text(strings, TitleText + 1 + i), e);
    }
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(text(strings, 18009), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(text(strings, 18010), QDialogButtonBox::RejectRole);
    ok->setObjectName(QStringLiteral("Button1"));
    cancel->setObjectName(QStringLiteral("Button2"));
    ok->setDefault(true);
    // The buttons are wired directly instead of through the box's accepted and rejected signals,
    // so the result codes come from CmOk and CmCancel.
    connect(ok, &QPushButton::clicked, this, &FilePrintTitleDialog::CmOk);
    connect(cancel, &QPushButton::clicked, this, &FilePrintTitleDialog::CmCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void FilePrintTitleDialog::StoreFields()
{
    for (int i = 0; i < PrintTitleCount; ++i) {
        const std::string shown = edits_[static_cast<std::size_t>(i)]->text().toStdString();
        // Takes its own copy of the old bytes, which FieldBytesToStore needs next to the shown
        // text, before setPrintTitle replaces them.
        const std::string stored(t_.PrintTitleFields[static_cast<std::size_t>(i)].view());
        t_.setPrintTitle(i, FieldBytesToStore(stored, shown, titleBytes(i)));
    }
}

void FilePrintTitleDialog::CmOk()
{
    StoreFields();
    done(1);
}

// 2 is not QDialog::Rejected, which is 0, so a caller has to compare with 1 and not test for
// non-zero.
void FilePrintTitleDialog::CmCancel() { done(2); }

} // namespace selvan
