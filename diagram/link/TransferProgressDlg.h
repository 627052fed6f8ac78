#pragma once
// The modeless progress dialog of the program download and upload: the caption of the
// step and a progress bar. It has no buttons: a transfer runs to its end or stops on a
// failed exchange. The transfer holds the thread, so the dialog puts itself on the screen
// and draws its steps itself (through the link's WindowUpkeep).
#include "diagram/link/ProgramTransfer.h"
#include "diagram/link/WindowUpkeep.h"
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
    CTransferProgressDlg(const platform::StringTable& strings, QWidget* view, WindowUpkeep& upkeep);

    // The dialog comes up with the first position set after it (with the caption and
    // range set before that position), so that it shows them from its first moment; it
    // is on the screen, drawn, before that position's frame goes.
    void Show() override;
    void SetCaption(int textId) override;
    void SetRange(int low, int high) override;
    // Paints the step at once (the transfer holds the thread), at most every
    // RepaintInterval and whenever the range is full; only what changed since the dialog
    // last drew it.
    void SetPos(int pos) override;
    static constexpr std::chrono::milliseconds RepaintInterval{100};
    void Hide() override;

    QString caption() const;
    QProgressBar* bar() const { return bar_; }

private:
    const platform::StringTable& strings_;
    QWidget* view_;
    WindowUpkeep& upkeep_;
    bool showing_ = false;   // shown, and comes up with the next position
    QLabel* caption_;
    QProgressBar* bar_;
    QElapsedTimer painted_;
    // What the dialog last drew: its caption and the bar's position in its range.
    struct Shown {
        QString caption;
        int pos = 0, low = 0, high = 0;
    };
    Shown shown_;
};

} // namespace dorvik
