#pragma once
// The modeless progress dialog of the program download and upload: the caption of the
// step and a progress bar. It has no buttons: a transfer runs to its end or stops on a
// failed exchange.
#include "diagram/link/ProgramTransfer.h"
#include "platform/StringTable.h"

#include <QDialog>
#include <QElapsedTimer>

#include <chrono>

class QLabel;
class QProgressBar;

namespace dorvik {

class CTransferProgressDlg final : public QDialog, public TransferProgress {
    Q_OBJECT
public:
    // `view`: the window over whose lower third the dialog shows.
    CTransferProgressDlg(const platform::StringTable& strings, QWidget* view);

    void Show() override;
    void SetCaption(int textId) override;
    void SetRange(int low, int high) override;
    // Paints the step at once (the transfer holds the thread), at most every
    // RepaintInterval and whenever the range is full.
    void SetPos(int pos) override;
    static constexpr std::chrono::milliseconds RepaintInterval{100};
    void Hide() override { hide(); }

    QString caption() const;
    QProgressBar* bar() const { return bar_; }

private:
    const platform::StringTable& strings_;
    QWidget* view_;
    QLabel* caption_;
    QProgressBar* bar_;
    QElapsedTimer painted_;
};

} // namespace dorvik
