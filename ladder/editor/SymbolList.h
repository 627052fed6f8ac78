#pragma once
// SymbolList: the symbol names of the operands, fifteen rows of one operand kind at a
// time, and how the ladder view shows operands and names. Edits a working copy; only OK
// (or Yes in the close box's question) writes SymbolTable and SymbolDisplayMode.
#include "ladder/editor/SymbolListModel.h"

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace platform {
class MessageSink;
class StringTable;
}

namespace selvan {

class SymbolList : public QDialog {
    Q_OBJECT
public:
    // Control ids (object names "Label150", "Edit113", "Radio102"...).
    static constexpr std::array<int, SymbolListRows> LabelIds{150, 151, 176, 177, 178, 179, 180, 181,
                                                              182, 183, 184, 185, 186, 187, 188};
    static constexpr std::array<int, SymbolListRows> EditIds{113, 114, 163, 164, 165, 166, 167, 168,
                                                             169, 170, 171, 172, 173, 174, 175};
    static constexpr std::array<int, SymbolListKindCount> KindIds{102, 103, 104, 105, 106, 107,
                                                                  108, 109, 116, 117, 118, 119};
    static constexpr std::array<int, 3> ModeIds{115, 111, 112};

    SymbolList(ProgramTables& tables, platform::MessageSink& messages, const platform::StringTable& strings,
               QWidget* parent = nullptr);

    const SymbolListModel& model() const { return model_; }
    QLabel* rowLabel(int row) const { return labels_.at(static_cast<std::size_t>(row)); }
    QLineEdit* rowEdit(int row) const { return edits_.at(static_cast<std::size_t>(row)); }
    QRadioButton* kindRadio(int kind) const { return kinds_.at(static_cast<std::size_t>(kind)); }
    QRadioButton* modeRadio(int mode) const { return modes_.at(static_cast<std::size_t>(mode)); }

    // A kind radio button: the visible names are kept, the kind's names are shown.
    void CmKind(int kind);
    // OK: every name and the display mode into the program; ends with 1 (Accepted).
    void CmOk();

protected:
    // The close box asks to save changes (Yes: as OK, No: ends with Cancel, Cancel:
    // the dialog stays).
    void closeEvent(QCloseEvent* event) override;

private:
    void SetupWindow();
    void FillRows();
    std::vector<std::string> visibleNames() const;

    SymbolListModel model_;
    platform::MessageSink& messages_;
    std::array<QLabel*, SymbolListRows> labels_{};
    std::array<QLineEdit*, SymbolListRows> edits_{};
    std::array<QRadioButton*, SymbolListKindCount> kinds_{};
    std::array<QRadioButton*, 3> modes_{};
};

} // namespace selvan
