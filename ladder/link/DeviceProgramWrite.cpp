// Writing the whole program into the relay. Every check comes first and the user
// confirms before the relay's program is erased; then the settings, the erase, the
// ladder lines and records that differ from their defaults, and the password.
#include "ladder/link/AnalogTransfer.h"
#include "ladder/link/DeviceOperations.h"
#include "ladder/link/DeviceReplies.h"
#include "ladder/link/DeviceTexts.h"
#include "ladder/link/LineBlockTransfer.h"
#include "ladder/link/ParamRecordTransfer.h"
#include "ladder/link/TransferPhases.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace selvan {

namespace {

bool isDefault(const ProgramTables& t, char kind, int n)
{
    if (kind == 'B') return LineBlockIsBlank(t, n);
    if (kind == 'A') return AnalogScalingIsDefault(t, n);
    return ParamRecordIsDefault(t, kind, n);
}

} // namespace

DeviceResult DeviceOperations::CmWriteProgram()
{
    const Running running(*this);
    closeFind();
    if (!t_.Mode.Linked) {
        notLinked();
        return DeviceResult::Stopped;
    }
    if (!ui_.CheckProgram()) return DeviceResult::Stopped;

    std::optional<ModelReply> model;
    if (const DeviceResult r = readModel(model); r != DeviceResult::Done) return r;
    if (model->running.value_or(false)) {
        report(DeviceText::RelayRunning, false);
        return DeviceResult::Stopped;
    }
    if (model->modelCode != t_.ModelCode()) {
        report(DeviceText::OtherModel, false);
        return DeviceResult::Stopped;
    }
    if (!CheckDeviceSettings(true)) return DeviceResult::Stopped;

    // Nothing has changed in the relay so far; from here on its program is replaced.
    if (!ask(DeviceText::ConfirmWrite, DeviceText::Question, false)) return DeviceResult::Stopped;

    bool relock = false;
    if (const DeviceResult r = UnlockForWrite(model->passwordSet, relock); r != DeviceResult::Done) return r;

    // Every frame is built before the first one is sent: a value of the program that no
    // frame can carry stops the write while the relay still holds its old program.
    using relaylink::DeviceCommand;
    struct PhaseFrames {
        const TransferPhase* phase;
        std::vector<std::pair<DeviceCommand, std::string>> frames;   // empty text: skipped (default)
    };
    std::vector<PhaseFrames> plan;
    try {
        const auto& o = t_.DeviceOptions;
        comm_.LanguageIndex = t_.DeviceLanguage;
        comm_.SettingDigits = {0, o[1], o[0], o[3], o[2]};
        comm_.ExpansionDigits = {static_cast<std::uint32_t>(o[4]), static_cast<std::uint32_t>(o[5])};
        for (const TransferPhase& phase : TransferPhases) {
            PhaseFrames pf{&phase, {}};
            for (int n = 1; n <= phase.count; ++n) {
                if (isDefault(t_, phase.kind, n)) pf.frames.emplace_back(DeviceCommand::CmdLinesWrite, std::string());
                else if (phase.kind == 'B') pf.frames.emplace_back(DeviceCommand::CmdLinesWrite, EncodeLineBlock(t_, n));
                else if (phase.kind == 'A') pf.frames.emplace_back(DeviceCommand::CmdAnalogWrite, EncodeAnalogScaling(t_, n));
                else pf.frames.emplace_back(DeviceCommand::CmdParamWrite, EncodeParamRecord(t_, phase.kind, n));
            }
            plan.push_back(std::move(pf));
        }
        if (t_.DeviceLanguage < 0 || t_.DeviceLanguage > 6) throw std::out_of_range("language out of range");
        for (int v : o)
            if (v < 0 || v > 9) throw std::out_of_range("device option out of range");
        if (t_.Mode.ProgramPasswordSet && (t_.ProgramPassword < 0 || t_.ProgramPassword > 9999))
            throw std::out_of_range("program password out of range");
    } catch (const std::out_of_range& e) {
        damaged(e.what());
        return DeviceResult::Stopped;
    }

    t_.DeviceInitialMode = 0;
    if (const DeviceResult r = outcome(comm_.SendSystemWrite()); r != DeviceResult::Done) return r;
    if (const DeviceResult r = outcome(comm_.SendExpansionWrite()); r != DeviceResult::Done) return r;
    if (const DeviceResult r = outcome(comm_.SendClear()); r != DeviceResult::Done) return r;

    for (const PhaseFrames& pf : plan) {
        ui_.ProgressOpen(text(pf.phase->writeTextId), pf.phase->count);
        for (const auto& [command, parameters] : pf.frames) {
            ui_.ProgressStep();
            if (parameters.empty()) continue;
            const CommPg::Outcome out = comm_.SendFrame(command, parameters);
            if (!out.accepted()) {
                ui_.ProgressClose();
                return outcome(out, true);
            }
        }
        ui_.ProgressClose();
    }

    if (relock || t_.Mode.ProgramPasswordSet) {
        if (t_.Mode.ProgramPasswordSet) comm_.PasswordToSend = t_.ProgramPassword;
        if (const DeviceResult r = outcome(comm_.SendPassword()); r != DeviceResult::Done) return r;
    }
    return DeviceResult::Done;
}

} // namespace selvan
