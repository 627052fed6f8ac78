#pragma once
// The print dialog: the five print options, the print range, and Print, Preview and
// Cancel. Print closes the dialog with 1 and runs the print job before the dialog's modal
// loop returns; Preview applies the choice and closes with 110; Cancel closes with 2 and
// applies nothing.
#include "ladder/print/PagePlan.h"
#include "ladder/print/PrintDocument.h"
#include "ladder/print/PrintLabels.h"
#include "ladder/program/ProgramTables.h"
#include "ladder/sim/SimClock.h"
#include "platform/StringTable.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPrinter;

namespace lcd {
class LcdGlyphPictures;
}

namespace selvan {

// The printer choice of a job (the system print dialog); false when it is cancelled.
using PrinterChooser = std::function<bool(QPrinter& printer, QWidget* parent)>;
// The system print dialog, without the choice of printing a selection.
bool ChoosePrinterWithDialog(QPrinter& printer, QWidget* parent);

class FilePrintDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int ResultPrint = 1;
    static constexpr int ResultCancel = 2;
    static constexpr int ResultPreview = 110;

    FilePrintDialog(ProgramTables& t, const SimClock& clock, const platform::StringTable& strings,
                    const lcd::LcdGlyphPictures& pictures, PrinterChooser chooser, QWidget* parent = nullptr);

    // Controls by id: edits 108 (first row), 109 (last row); boxes 101..104 and 106.
    QLineEdit* firstEdit() const { return first_; }
    QLineEdit* lastEdit() const { return last_; }
    QCheckBox* box(int id) const;
    const PrintOptionFlags& optionCopy() const { return options_; }
    int LastUsedRow() const { return lastUsedRow_; }

    void CmFewerRungs();
    void CmSymbols();
    void CmComments();
    void CmBlockParams();
    void CmTextScreens();
    void CmPreview();
    void CmOk();
    void CmCancel();
    // Writes the options and the range into the program-wide settings.
    void ApplyOptions();
    // The print job; returns the number of pages sent. A job that fails keeps why in
    // printResult() for the caller to report.
    int PrintJob();
    int pagesSent() const { return pagesSent_; }
    const PrintResult& printResult() const { return printResult_; }

protected:
    void reject() override { CmCancel(); }

private:
    void SetupWindow();
    static void invert(std::uint8_t& option) { option = option == 0 ? 1 : 0; }

    ProgramTables& t_;
    const SimClock& clock_;
    const lcd::LcdGlyphPictures& pictures_;
    PrinterChooser chooser_;
    const platform::StringTable& strings_;
    int lastUsedRow_ = 0;
    PrintOptionFlags options_{};
    PrintLabels labels_;
    QLineEdit* first_ = nullptr;
    QLineEdit* last_ = nullptr;
    QCheckBox* fewerRungs_ = nullptr;
    QCheckBox* symbols_ = nullptr;
    QCheckBox* comments_ = nullptr;
    QCheckBox* blockParams_ = nullptr;
    QCheckBox* textScreens_ = nullptr;
    int pagesSent_ = 0;
    PrintResult printResult_;
};

} // namespace selvan
