#pragma once
// The hub with every collaborator faked: each call is recorded as a short text.
#include "ladder/app/ClientRequestQueue.h"
#include "ladder/editor/EditorCommandHub.h"
#include "ladder/program/DefaultParams.h"
#include "ladder/sim/SimSettings.h"

#include <memory>
#include <string>
#include <vector>

namespace selvan::test {

class HubRecorder : public EditorView, public EditorOperations, public FindReplace, public PanelRoutines,
                    public SimulationDialogs, public ScanSteps {
public:
    std::vector<std::string> calls;

    void clear() { calls.clear(); }
    int count(const std::string& call) const
    {
        int n = 0;
        for (const auto& c : calls) n += c == call ? 1 : 0;
        return n;
    }

    // EditorView
    void Repaint(bool erase) override { calls.push_back(erase ? "Repaint(erase)" : "Repaint"); }
    void RepaintChanges() override { calls.emplace_back("RepaintChanges"); }
    void SetScrollRange(int first, int last) override
    {
        calls.push_back("SetScrollRange(" + std::to_string(first) + "," + std::to_string(last) + ")");
    }
    void SetScrollPos(int position) override { calls.push_back("SetScrollPos(" + std::to_string(position) + ")"); }
    void CloseEditorWindow() override { calls.emplace_back("CloseEditorWindow"); }

    // EditorOperations
    void ApplyModelLayout() override { calls.emplace_back("ApplyModelLayout"); }
    void LoadDefaultParams() override { calls.push_back(std::string("LoadDefaultParams") + (loadedFromFile && *loadedFromFile ? "(loaded)" : "")); }
    void ApplyPairedTimers() override { calls.emplace_back("ApplyPairedTimers"); }
    void DeleteSelectedRows() override { calls.emplace_back("DeleteSelectedRows"); }
    void PresetCounters() override { calls.emplace_back("PresetCounters"); }
    void EvKeyDown(int key) override { calls.push_back("EvKeyDown(" + std::to_string(key) + (busy && *busy ? ",busy)" : ")")); }
    void EvKeyUp(int key) override { calls.push_back("EvKeyUp(" + std::to_string(key) + (busy && *busy ? ",busy)" : ")")); }
    void PanelEscape() override { calls.emplace_back("PanelEscape"); }

    // FindReplace
    void OpenFindDialog() override { calls.emplace_back("OpenFindDialog"); }
    void OpenReplaceDialog() override { calls.emplace_back("OpenReplaceDialog"); }
    void FindNext() override { calls.emplace_back("FindNext"); }
    void ReplaceOperand() override { calls.emplace_back("ReplaceOperand"); }
    void CloseFind() override { calls.emplace_back("CloseFind"); }
    void CloseReplace() override { calls.emplace_back("CloseReplace"); }

    // PanelRoutines
    void ShowPanelHomeScreen() override { calls.emplace_back("ShowPanelHomeScreen"); }
    void ShowInitialScreen() override { calls.emplace_back("ShowInitialScreen"); }
    void SetPanelRunStopWord() override { calls.emplace_back("SetPanelRunStopWord"); }
    void LoadDeviceLanguageTexts() override { calls.emplace_back("LoadDeviceLanguageTexts"); }
    void RenderTextScreen(int n) override { calls.push_back("RenderTextScreen(" + std::to_string(n) + ")"); }
    void FillTextScreenLiveValues(int n) override { calls.push_back("FillTextScreenLiveValues(" + std::to_string(n) + ")"); }

    // SimulationDialogs
    void Create(SimDialog d) override { calls.push_back("Create(" + std::to_string(static_cast<int>(d)) + ")"); }
    void MakeVisible(SimDialog d) override { calls.push_back("MakeVisible(" + std::to_string(static_cast<int>(d)) + ")"); }
    void Close(SimDialog d) override { calls.push_back("Close(" + std::to_string(static_cast<int>(d)) + ")"); }
    void ShowStates() override { calls.emplace_back("ShowStates"); }
    void ShowValues() override { calls.emplace_back("ShowValues"); }

    // ScanSteps: only what ran, by kind.
    void SimEvalComparator(ScanContext&) override { calls.emplace_back("G"); }
    void SimEvalRtc(ScanContext&) override { calls.emplace_back("R"); }
    void SimEvalTimer(ScanContext&) override { calls.emplace_back("T"); }
    void SimEvalCounter(ScanContext&) override { calls.emplace_back("C"); }
    void SimEvalPwm(ScanContext&) override { calls.emplace_back("PWM"); }
    void SimEvalTextDisplay(ScanContext&) override { calls.emplace_back("H"); }
    void SimEvalDataLink(ScanContext&) override { calls.emplace_back("L"); }
    void SimSolveRungs(ScanContext&) override { calls.emplace_back("rungs"); }

    const bool* busy = nullptr;
    const bool* loadedFromFile = nullptr;
};

struct HubFixture {
    std::unique_ptr<ProgramTables> t = std::make_unique<ProgramTables>();
    EditorState editor;
    RunTimeTables run;
    PanelState panel;
    HubRecorder rec;
    ClientRequestQueue requests;
    EditorCommandHub hub{HubState{*t, editor, run, panel},
                         HubCollaborators{rec, rec, rec, rec, rec, rec, requests}};

    HubFixture()
    {
        InitStartValues(*t);
        LoadDefaultParams(*t);
        t->setting(Setting::RowsPerPage) = 10;
        rec.busy = &t->Mode.Busy;
        rec.loadedFromFile = &t->Mode.LoadedFromFile;
    }

    int send(EditorCode code) { return hub.Send(code); }

    std::vector<ClientRequest> posted()
    {
        struct Collect : ClientRequestHandler {
            std::vector<ClientRequest> got;
            void EvEditorRequest(ClientRequest r) override { got.push_back(r); }
        } c;
        requests.RunPending(c);
        return c.got;
    }
};

} // namespace selvan::test
