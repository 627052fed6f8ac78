/*
 * Carries the program of a diagram window to the relay and back, each transfer in two stages. The
 * write and read commands first run the preamble checks through PreambleHost, which leaves its
 * result, a download plan or a model index, in the window's State. The transfer itself runs on a
 * later tick of that window's one-shot download or upload timer, and only if the session's
 * downloading or uploading flag is still set by then. Each tick uses up the stored result and
 * clears the flag, so another transfer has to pass the checks again.
 */
#include "diagram/app/ProgramTransfers.h"

#include "diagram/app/DorvikApplication.h"
#include "diagram/app/MainWindow.h"
#include "diagram/app/SimulationController.h"
#include "diagram/editor/LinkChecks.h"
#include "diagram/link/LinkTexts.h"
#include "diagram/link/ProgramUpload.h"
#include "diagram/link/TransferPreambles.h"
#include "diagram/view/DiagramWindow.h"

namespace dorvik {

// What the write and read checks need of the diagram window.
class ProgramTransfers::PreambleHost final : public TransferPreambleHost {
public:
    PreambleHost(ProgramTransfers& t, DiagramWindow& child, State& state) : t_(t), child_(child), state_(state) {}

    bool CheckAllLinked() override { return editor::CheckAllLinked(child_.Document().m_diagram); }
    bool ProgramFits() override
    {
        DownloadPlanResult r = BuildDownloadPlan(child_.Document().m_diagram, child_.Document().Model());
        if (!r.plan) {
            t_.link_.session().ShowMessage(StrCannotWrite, {r.problem});
            return false;
        }
        // The plan built for this check is kept, and onDownloadTimer sends exactly this one; it is
        // not built again at the tick.
        state_.plan = std::move(r.plan);
        return true;
    }
    bool PanelShown() const override { return child_.Modes().panelView; }
    bool Simulating() const override { return child_.Modes().simulating; }
    void StopSimulation() override
    {
        if (SimulationController* sim = t_.frame_.Simulation(child_)) sim->OnStop();
    }
    void MonitorOn() override
    {
        if (t_.monitorOn) t_.monitorOn(child_);
        else t_.link_.session().ShowMessage(StrRelayRunning);
    }
    bool DiagramModified() const override { return child_.Document().m_bModified; }
    bool SaveAs() override { return t_.app_.OnFileSaveAs(child_); }
    // The diagram is replaced when the program was read whole; until then it stays.
    void ClearDiagram() override {}
    // Only the index is noted, and the station is not used here; the document keeps its own model
    // until onUploadTimer installs the program.
    void SetDocumentModel(int modelIndex, int) override { state_.readModel = modelIndex; }
    bool PromptPassword(PasswordPromptMode mode) override { return t_.link_.PromptPassword(&child_.View(), mode); }

private:
    ProgramTransfers& t_;
    DiagramWindow& child_;
    // The host lives on the stack of one OnDeviceWrite or OnDeviceRead call, so what it stores
    // must go into the State, which lasts until the timer ticks.
    State& state_;
};

ProgramTransfers::ProgramTransfers(MainWindow& frame, DorvikApplication& app, RelayLink& link)
    : frame_(frame), app_(app), link_(link)
{
}

ProgramTransfers::~ProgramTransfers()
{
    // These connections have the main window as context and would outlive this object; a diagram
    // window closed later would then erase from a map that is gone.
    for (auto& [child, s] : states_) QObject::disconnect(s.closed);
}

ProgramTransfers::State& ProgramTransfers::stateOf(DiagramWindow& child)
{
    const auto it = states_.find(&child);
    if (it != states_.end()) return it->second;
    State& s = states_[&child];
    DiagramView* view = &child.View();
    s.upload = new QTimer(view);
    s.download = new QTimer(view);
    for (QTimer* t : {s.upload.data(), s.download.data()}) t->setSingleShot(true);
    QObject::connect(s.upload, &QTimer::timeout, view, [this, &child] { onUploadTimer(child); });
    QObject::connect(s.download, &QTimer::timeout, view, [this, &child] { onDownloadTimer(child); });
    s.progress = new CTransferProgressDlg(app_.strings(), view, link_.upkeep());
    // By the time destroyed is emitted the DiagramWindow part no longer exists, so the pointer
    // serves only as the map key and is not dereferenced.
    s.closed = QObject::connect(&child, &QObject::destroyed, &frame_, [this, c = &child] { states_.erase(c); });
    return s;
}

CTransferProgressDlg* ProgramTransfers::Progress(DiagramWindow& child) { return stateOf(child).progress; }

void ProgramTransfers::SetTimer(DiagramWindow& child, int id, int ms)
{
    // Ids other than the two transfer timers are ignored. Starting a timer that already runs
    // restarts its wait.
    if (id != LinkTimer::Upload && id != LinkTimer::Download) return;
    State& s = stateOf(child);
    (id == LinkTimer::Upload ? s.upload : s.download)->start(ms);
}

void ProgramTransfers::KillTimer(DiagramWindow& child, int id)
{
    if (id != LinkTimer::Upload && id != LinkTimer::Download) return;
    // Looked up without stateOf, so that stopping a timer does not create timers and a progress
    // dialog for a window that had none.
    const auto it = states_.find(&child);
    if (it == states_.end()) return;
    if (QTimer* t = id == LinkTimer::Upload ? it->second.upload : it->second.download) t->stop();
}

void ProgramTransfers::HideProgress(DiagramWindow& child)
{
    const auto it = states_.find(&child);
    if (it != states_.end() && it->second.progress) it->second.progress->Hide();
}

void ProgramTransfers::OnDeviceWrite(DiagramWindow& child, DocumentLinkSettings& settings)
{
    if (!link_.Connected(settings)) return;
    State& s = stateOf(child);
    s.plan.reset();
    PreambleHost host(*this, child, s);
    // The checks can still fail after ProgramFits has stored a plan, so a refusal drops it as
    // well.
    if (!PrepareProgramWrite(link_.session(), host)) s.plan.reset();
    if (changed) changed(child);
}

void ProgramTransfers::OnDeviceRead(DiagramWindow& child, DocumentLinkSettings& settings)
{
    if (!link_.Connected(settings)) return;
    State& s = stateOf(child);
    s.readModel.reset();
    PreambleHost host(*this, child, s);
    if (!PrepareProgramRead(link_.session(), host)) s.readModel.reset();
    if (changed) changed(child);
}

void ProgramTransfers::onDownloadTimer(DiagramWindow& child)
{
    State& s = stateOf(child);
    s.download->stop();
    LinkSession& session = link_.session();
    // Needs both the plan and the flag; whatever the outcome, both are cleared below.
    if (s.plan && session.flags.m_bDownloading) RunDownload(session, *s.plan, *s.progress);
    session.flags.m_bDownloading = false;
    s.plan.reset();
    child.View().viewport()->update();
    if (changed) changed(child);
}

void ProgramTransfers::onUploadTimer(DiagramWindow& child)
{
    State& s = stateOf(child);
    s.upload->stop();
    LinkSession& session = link_.session();
    CMirelPCDoc& doc = child.Document();
    int index = s.readModel.value_or(doc.m_nModelIndex);
    // An index outside the model table falls back to the document's own: with 5 models, a noted 7
    // gives way to the document's 2. If that one is out of range too, the next check skips the
    // read.
    if (index < 0 || index >= doc.ModelCount()) index = doc.m_nModelIndex;
    s.readModel.reset();
    if (session.flags.m_bUploading && index >= 0 && index < doc.ModelCount()) {
        const CModelInfo model = doc.Tables().models[static_cast<std::size_t>(index)];
        // An empty result leaves the document and its run state as they were.
        if (std::optional<UploadedProgram> read = UploadProgram(session, model, *s.progress)) {
            InstallUploadedProgram(doc, index, std::move(*read), session.Messages());
            // The blocks read start with nothing of the old diagram's run; read at the
            // start of monitoring, they show the relay's states.
            DiagramRunState& run = child.View().RunState();
            run.Reset();
            if (child.Modes().monitoring) run.SetModes(0, 1);
            s.progress->Hide();
            child.View().OnDiagramReplaced();
            // Comes after the document, run state and view have all taken over the new program, so
            // the handler finds them in step.
            if (programRead) programRead(child);
        }
    }
    session.flags.m_bUploading = false;
    child.View().viewport()->update();
    if (changed) changed(child);
}

} // namespace dorvik
