#pragma once
// What the write and read commands check and send before the download or upload starts:
// the relay's model, run state, edit mode and password, and, for a read, the diagram
// saved and emptied. The transfers themselves run from the link view's timers (12 the
// download, 11 the upload), which these steps start. What they need of the diagram and
// its view beyond the link settings is reached through TransferPreambleHost.
#include "diagram/link/DeviceCommands.h"

namespace dorvik {

namespace LinkTimerMore {
inline constexpr int LcdBlink = 10;      // the panel's LCD blink, paused around a write's start
inline constexpr int UploadStartMs = 200;
inline constexpr int DownloadStartMs = 400;
inline constexpr int LcdBlinkMs = 400;
} // namespace LinkTimerMore

class TransferPreambleHost {
public:
    virtual ~TransferPreambleHost() = default;
    // Every block has its required inputs linked.
    virtual bool CheckAllLinked() = 0;
    // The whole program can go into the relay (every frame built and checked); false
    // stops the write, reported, before anything reaches the relay.
    virtual bool ProgramFits() { return true; }
    // The view shows the emulated panel.
    virtual bool PanelShown() const = 0;
    virtual bool Simulating() const = 0;
    virtual void StopSimulation() = 0;
    // Monitoring of the running relay begins.
    virtual void MonitorOn() = 0;
    virtual bool DiagramModified() const = 0;
    // Save As; false when it was cancelled or failed.
    virtual bool SaveAs() = 0;
    // Every block, wire and comment deleted; the empty diagram is the undo history's
    // only step.
    virtual void ClearDiagram() = 0;
    // The diagram's model and station number.
    virtual void SetDocumentModel(int modelIndex, int station) = 0;
    // The password prompt; true when the relay accepted the typed password (or, for a
    // write, the user chose to go on without it).
    virtual bool PromptPassword(PasswordPromptMode mode) = 0;
};

// The write command up to the download: true when the download was started (the
// relay's program cleared, timer 12 running).
bool PrepareProgramWrite(LinkSession& session, TransferPreambleHost& host);
// The read command up to the upload: true when the upload was started (the diagram
// emptied, timer 11 running). A relay in RUN is monitored instead.
bool PrepareProgramRead(LinkSession& session, TransferPreambleHost& host);

} // namespace dorvik
