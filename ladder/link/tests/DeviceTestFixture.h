#pragma once
// A device-operation fixture: the program, run-time and panel tables, a relay on a
// scripted line with a virtual clock, a recording message sink and a DeviceUi that
// records what the windows were asked to do and answers the dialogs from its fields.
#include "ladder/link/DeviceOperations.h"
#include "LinkTestPrograms.h"
#include "tests/support/ScriptedSerialLine.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace selvan::linktest {

struct RecordingDeviceUi : DeviceUi {
    DeviceLinkState* link = nullptr;

    PortOpenResult openResult = PortOpenResult::Opened;
    int portDialog = 1;
    int idDialog = 2;
    IdDialogResult idResult;
    std::deque<std::optional<PasswordEntry>> passwords;
    std::vector<bool> passwordClearOffered;
    std::optional<NewPasswordEntry> newPassword;
    bool clockOk = false;
    std::optional<int> language;
    bool programOk = true;
    int cancelSearchAfterPumps = -1;      // Cancel in the search box after this many pumps
    std::function<void()> onPump;         // what else runs while queued input is let through
    std::function<void()> onProgressStep; // what runs while the progress box is stepped

    bool portOpen = false;
    std::vector<int> portsOpened;
    int newPrograms = 0;
    int adoptedModel = -1;
    int timerStops = 0;
    std::vector<std::pair<std::string, int>> progressBoxes;   // caption, steps
    int progressSteps = 0;
    int searchSteps = 0;
    int pumps = 0;
    std::vector<std::string> searchTexts;
    std::map<DevicePane, std::string> panes;
    std::vector<EditorCode> editorCodes;

    PortOpenResult OpenPort(int port, std::string& detail) override;
    std::string openDetail;
    void ClosePort() override { portOpen = false; }
    int RunPortDialog() override { return portDialog; }
    int RunIdDialog(IdDialogResult& r) override
    {
        r = idResult;
        return idDialog;
    }
    std::optional<PasswordEntry> RunPasswordDialog(bool clearOffered) override;
    std::optional<NewPasswordEntry> RunNewPasswordDialog(bool) override { return newPassword; }
    bool RunClockDialog() override
    {
        dialogUp = true;
        if (whileClockDialog) whileClockDialog();   // the user reads the dialog meanwhile
        dialogUp = false;
        return clockOk;
    }
    std::function<void()> whileClockDialog;
    bool dialogUp = false;
    bool DialogUp() const override { return dialogUp; }
    std::optional<int> RunLanguageDialog() override { return language; }
    void ShowConnecting(bool) override {}
    void ProgressOpen(const std::string& text, int steps) override { progressBoxes.emplace_back(text, steps); }
    void ProgressStep() override
    {
        ++progressSteps;
        if (onProgressStep) onProgressStep();
    }
    void ProgressClose() override {}
    void SearchOpen(const std::string&, int) override {}
    void SearchText(const std::string& text) override { searchTexts.push_back(text); }
    void SearchStep() override { ++searchSteps; }
    void SearchClose() override {}
    void PumpMessages() override;
    void ShowPane(DevicePane pane, const std::string& text) override { panes[pane] = text; }
    void AdoptModel(int model) override { adoptedModel = model; }
    void SendEditor(EditorCode code) override { editorCodes.push_back(code); }
    void ClosePreview() override { ++previewCloses; }
    int previewCloses = 0;
    bool CheckProgram() override { return programOk; }
    void NewProgramQuietly() override { ++newPrograms; }
    void StopSimulationTimers() override { ++timerStops; }

    bool sent(EditorCode code) const;
};

// The recording message sink, whose boxes may fail as they are shown: `onShow` runs
// first and may throw (the box is then not recorded).
struct RecordingMessages : platform::RecordingMessageSink {
    std::function<void(const platform::Message&)> onShow;
    platform::MessageAnswer show(const platform::Message& m) override
    {
        if (onShow) onShow(m);
        return RecordingMessageSink::show(m);
    }
};

// A failure of Selvan's own code while the monitor poll or the idle clock read runs:
// the box that asks about a silent relay throws as it is shown (after a wait on the
// line), or the station number is no two digits, so that no frame can be built (before
// any wait).
struct CodeFailure {
    std::string name;
    std::function<void()> boxThrows;   // null: the station number
    DetailText said;                   // what the failure's message names
};
const std::vector<CodeFailure>& CodeFailures();
void PrintTo(const CodeFailure& failure, std::ostream* out);
// The cases of the tests that meet each failure blocking on the line (the poll or read
// ends within the call that starts it) or on a runner (the box's failure ends it later,
// from the runner's wake; the station number's within that call).
using CodeFailureCase = std::tuple<CodeFailure, bool>;
std::string CodeFailureCaseName(const ::testing::TestParamInfo<CodeFailureCase>& info);

class DeviceTest : public ::testing::Test {
protected:
    DeviceTest();

    // Links Selvan to the relay at station 1 (the relay's default), as a connect would.
    void link();
    // Command letters the relay received since the last clear.
    std::vector<std::string> commands() const { return relay.receivedCommands(); }
    // Text ids of the messages shown.
    std::vector<int> shownTexts() const;
    // The parameters of the last frame with these letters.
    std::string lastParameters(std::string_view letters) const;

    std::unique_ptr<ProgramTables> tables = NewProgram();
    ProgramTables& t = *tables;
    RunTimeTables run;
    PanelState panel;
    EditorState editor;
    DeviceLinkState state;
    platform::StringTable strings;
    RecordingMessages messages;
    RecordingDeviceUi ui;
    relaytest::RelayDevice relay;
    relaytest::ScriptedSerialLine line{relaytest::ScriptedSerialLine::relay(relay)};
    DeviceOperations ops{DeviceContext{t, run, panel, editor, state, strings, messages, ui, line}};
};

} // namespace selvan::linktest
