#pragma once
// The Relay menu's Write and Read: the checks before a transfer, then the download or
// upload from the link view's one-shot timers (12 and 11), with the progress dialog.
// The program to write is built and checked before the relay is cleared; a read
// replaces the diagram only when the whole program was read (until then the diagram,
// its model and its undo history stay as they are).
#include "diagram/link/DocumentLinkSettings.h"
#include "diagram/link/ProgramDownload.h"
#include "diagram/link/RelayLink.h"
#include "diagram/link/TransferProgressDlg.h"

#include <QPointer>
#include <QTimer>

#include <functional>
#include <map>
#include <optional>

namespace dorvik {

class DiagramWindow;
class DorvikApplication;
class MainWindow;

class ProgramTransfers {
public:
    ProgramTransfers(MainWindow& frame, DorvikApplication& app, RelayLink& link);
    ~ProgramTransfers();
    ProgramTransfers(const ProgramTransfers&) = delete;
    ProgramTransfers& operator=(const ProgramTransfers&) = delete;

    void OnDeviceWrite(DiagramWindow& child, DocumentLinkSettings& settings);
    void OnDeviceRead(DiagramWindow& child, DocumentLinkSettings& settings);

    // The link view's transfer timers and progress dialog, as the link drives them;
    // other timer numbers are not handled here.
    void SetTimer(DiagramWindow& child, int id, int ms);
    void KillTimer(DiagramWindow& child, int id);
    void HideProgress(DiagramWindow& child);
    CTransferProgressDlg* Progress(DiagramWindow& child);

    // Monitoring of a running relay, which a read turns on instead of reading; without
    // it the read says that the relay runs.
    std::function<void(DiagramWindow&)> monitorOn;
    // A transfer started or ended: the view's flags and the frame's commands follow.
    std::function<void(DiagramWindow&)> changed;
    // A read replaced the diagram with the relay's program.
    std::function<void(DiagramWindow&)> programRead;

private:
    struct State {
        QPointer<QTimer> upload;
        QPointer<QTimer> download;
        QPointer<CTransferProgressDlg> progress;
        std::optional<DownloadPlan> plan;      // built and checked before the relay was cleared
        std::optional<int> readModel;          // the relay's model, taken when the read completes
        QMetaObject::Connection closed;
    };
    class PreambleHost;
    State& stateOf(DiagramWindow& child);
    void onDownloadTimer(DiagramWindow& child);
    void onUploadTimer(DiagramWindow& child);

    MainWindow& frame_;
    DorvikApplication& app_;
    RelayLink& link_;
    std::map<const DiagramWindow*, State> states_;
};

} // namespace dorvik
