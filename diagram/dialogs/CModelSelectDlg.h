#pragma once
// The device model dialog: the list of model names, the chosen model's description and
// a picture of the relay. A new diagram lists every model; a model change lists only
// the models that can hold the diagram.
#include "diagram/model/ModelChoice.h"
#include "platform/StringTable.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QDialogButtonBox;

namespace dorvik {

class CModelSelectDlg : public QDialog {
    Q_OBJECT
public:
    CModelSelectDlg(ModelChoice choice, const platform::StringTable& strings, QWidget* parent = nullptr);

    // The model index of the chosen list entry after OK; nothing after cancel or when the
    // list is empty.
    std::optional<int> SelectedModel() const { return selected_; }
    QComboBox* modelList() const { return combo_; }
    QString descriptionText() const;

    void accept() override;

private:
    void OnSelChangeModel(int position);

    ModelChoice choice_;
    QComboBox* combo_;
    QPlainTextEdit* description_;
    QLabel* picture_;
    QDialogButtonBox* buttons_;
    std::optional<int> selected_;
};

} // namespace dorvik
