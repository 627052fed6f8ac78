#pragma once
// The device operations' windows on Qt: the serial port on a QSerialPort, the modal
// device dialogs, the modeless progress, search and connecting boxes, and the hooks
// into the main window (status bar, model, editor, program check, timers).
#include "ladder/link/DeviceLinkState.h"
#include "ladder/link/DeviceUi.h"
#include "ladder/link/ProgressDialogs.h"
#include "ladder/sim/LocalClock.h"
#include "ladder/sim/RunTimeTables.h"
#include "platform/Messages.h"
#include "platform/SettingsStore.h"
#include "platform/StringTable.h"
#include "relaylink/qt/QtSerialLine.h"

#include <QPointer>

#include <functional>
#include <memory>

class QWidget;

namespace selvan {

struct DeviceShellHooks {
    std::function<void(DevicePane, const std::string&)> showPane;
    std::function<void(int)> adoptModel;
    std::function<void(EditorCode)> sendEditor;
    std::function<void()> closePreview;
    std::function<bool()> checkProgram;
    std::function<void()> newProgram;
    std::function<void()> stopSimulationTimers;
};

struct QtDeviceContext {
    QWidget* parent;
    ProgramTables& tables;
    RunTimeTables& run;
    DeviceLinkState& link;
    const platform::StringTable& strings;
    platform::MessageSink& messages;
    platform::SettingsStore& settings;
    relaylink::QtSerialLine& line;
};

class QtDeviceUi final : public DeviceUi {
public:
    QtDeviceUi(const QtDeviceContext& context, DeviceShellHooks hooks);
    ~QtDeviceUi() override;

    PortOpenResult OpenPort(int portNumber, std::string& detail) override;
    void ClosePort() override;
    int RunPortDialog() override;
    int RunIdDialog(IdDialogResult& result) override;
    std::optional<PasswordEntry> RunPasswordDialog(bool clearOffered) override;
    std::optional<NewPasswordEntry> RunNewPasswordDialog(bool relayHasPassword) override;
    bool RunClockDialog() override;
    std::optional<int> RunLanguageDialog() override;
    void ShowConnecting(bool shown) override;
    void ProgressOpen(const std::string& text, int steps) override;
    void ProgressStep() override;
    void ProgressClose() override;
    void SearchOpen(const std::string& caption, int steps) override;
    void SearchText(const std::string& text) override;
    void SearchStep() override;
    void SearchClose() override;
    void PumpMessages() override;
    void ShowPane(DevicePane pane, const std::string& text) override { hooks_.showPane(pane, text); }
    void AdoptModel(int model) override { hooks_.adoptModel(model); }
    void SendEditor(EditorCode code) override { hooks_.sendEditor(code); }
    void ClosePreview() override { hooks_.closePreview(); }
    bool CheckProgram() override { return hooks_.checkProgram(); }
    void NewProgramQuietly() override { hooks_.newProgram(); }
    void StopSimulationTimers() override { hooks_.stopSimulationTimers(); }
    bool DialogUp() const override;

private:
    void showNow();

    QtDeviceContext c_;
    DeviceShellHooks hooks_;
    SystemLocalClock localClock_;
    std::unique_ptr<SPEEDDialog> progress_;
    std::unique_ptr<SPEED2Dialog> search_;
    std::unique_ptr<SPEEDDialog> connecting_;
};

} // namespace selvan
