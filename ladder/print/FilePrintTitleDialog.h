#pragma once
// The print-title dialog: the eight title fields that the title block of every printed
// page shows. A title is kept as the program file keeps its other texts: each edit takes
// while typed only what its field's bytes hold, and a title left as it was shown keeps
// its stored bytes, an older file's included.
#include "ladder/program/ProgramTables.h"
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

    FilePrintTitleDialog(ProgramTables& t, const platform::StringTable& strings, QWidget* parent = nullptr);

    QLineEdit* edit(int field) const { return edits_.at(static_cast<std::size_t>(field)); }

    void CmOk();       // StoreFields, result 1
    void CmCancel();   // result 2, nothing stored
    // Each field takes its edit's text.
    void StoreFields();

protected:
    void reject() override { CmCancel(); }   // Escape and the close box cancel

private:
    ProgramTables& t_;
    std::array<QLineEdit*, PrintTitleCount> edits_{};
};

} // namespace selvan
