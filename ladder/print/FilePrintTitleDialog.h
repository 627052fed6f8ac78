#pragma once
// The print-title dialog: the eight title fields that the title block of every printed
// page shows, each edit limited to its field's capacity. A title is stored as the program
// file stores its other texts; one that its field cannot hold is refused with a message
// and the dialog stays open.
#include "ladder/program/ProgramTables.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"

#include <QDialog>

#include <array>

class QLineEdit;

namespace selvan {

class FilePrintTitleDialog : public QDialog {
    Q_OBJECT
public:
    // Edit ids of title fields 1..8.
    static constexpr std::array<int, PrintTitleCount> EditIds = {113, 111, 103, 115, 105, 112, 117, 107};

    FilePrintTitleDialog(ProgramTables& t, const platform::StringTable& strings, platform::MessageSink& messages,
                         QWidget* parent = nullptr);

    QLineEdit* edit(int field) const { return edits_.at(static_cast<std::size_t>(field)); }

    void CmOk();       // StoreFields, result 1; a field that cannot be stored: said, nothing stored
    void CmCancel();   // result 2, nothing stored
    // Each field whose edit's text it can hold takes that text; the others are left as
    // they were.
    void StoreFields();

protected:
    void reject() override { CmCancel(); }   // Escape and the close box cancel

private:
    // False after the first field whose text cannot be stored has been said and focused.
    bool FieldsFit();
    QByteArray fieldText(int field) const;

    ProgramTables& t_;
    const platform::StringTable& strings_;
    platform::MessageSink& messages_;
    std::array<QLineEdit*, PrintTitleCount> edits_{};
};

} // namespace selvan
