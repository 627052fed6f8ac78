// Writing the whole program into the relay. Every check comes first and the user
// confirms before the relay's program is erased; then the settings, the erase, the
// ladder lines and records that differ from their defaults, and the password.
#include "ladder/link/AnalogTransfer.h"
#include "ladder/link/DeviceOperations.h"
#include "ladder/link/DeviceReplies.h"
#include "ladder/link/DeviceTexts.h"
#include "ladder/link/LineBlockTransfer.h"
#include "ladder/link/ParamRecordTransfer.h"
#include "ladder/link/RefusalMessage.h"
#include "ladder/link/TransferPhases.h"

#include <memory>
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

DeviceResult DeviceOperations::refuseWrite(const DetailText& problem)
{
    report(DeviceText::WriteRefused, true, {FormatDetail(strings_, problem)});
    return DeviceResult::Stopped;
}

DeviceResult DeviceOperations::failAfterErase(const CommPg::Outcome& out)
{
    ui_.ProgressClose();
    if (!out.refused() && lineClosedUnderLink()) {
        endClosedLink(text(DeviceText::ErasedByWrite));
        return DeviceResult::NoReply;
    }
    platform::Message m;
    if (out.refused()) {
        m = RefusalMessage(out.errorCode());
    } else {
        m.textId = DeviceText::NoReply;
        m.captionId = DeviceText::DeviceCaption;
        m.icon = platform::MessageIcon::Information;
        m.beep = true;
    }
    m.appendedText = text(DeviceText::ErasedByWrite);
    const bool wasBusy = t_.Mode.Busy;
    t_.Mode.Busy = true;
    messages_.show(m);
    t_.Mode.Busy = wasBusy;
    return out.refused() ? DeviceResult::Refused : DeviceResult::NoReply;
}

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

    // Every frame is built and checked before the first one is sent: a value of the
    // program that no frame can carry, or that would not come back as it is, stops the
    // write while the relay still holds its old program.
    using relaylink::DeviceCommand;
    struct PhaseFrames {
        const TransferPhase* phase;
        std::vector<std::pair<DeviceCommand, std::string>> frames;   // empty text: skipped (default)
    };
    std::vector<PhaseFrames> plan;
    try {
        const auto& o = t_.DeviceOptions;
        if (t_.DeviceLanguage < 0 || t_.DeviceLanguage > 6)
            return refuseWrite(DetailText::text(DetailId::MenuLanguage, {DetailText::value(t_.DeviceLanguage)}));
        for (std::size_t i = 0; i < o.size(); ++i)
            if (o[i] < 0 || o[i] > 9)
                return refuseWrite(DetailText::text(DetailId::DeviceSetting, {DetailText::value(static_cast<int>(i + 1)),
                                                                              DetailText::value(o[i])}));
        if (t_.Mode.ProgramPasswordSet && (t_.ProgramPassword < 0 || t_.ProgramPassword > 9999))
            return refuseWrite(DetailText::text(DetailId::Password));
        comm_.LanguageIndex = t_.DeviceLanguage;
        comm_.SettingDigits = {0, o[1], o[0], o[3], o[2]};
        comm_.ExpansionDigits = {static_cast<std::uint32_t>(o[4]), static_cast<std::uint32_t>(o[5])};

        const auto scratch = std::make_unique<ProgramTables>(t_);
        for (const TransferPhase& phase : TransferPhases) {
            PhaseFrames pf{&phase, {}};
            for (int n = 1; n <= phase.count; ++n) {
                if (isDefault(t_, phase.kind, n)) {
                    pf.frames.emplace_back(DeviceCommand::CmdLinesWrite, std::string());
                    continue;
                }
                std::string params;
                TransferCheck check;
                DetailText name;
                if (phase.kind == 'B') {
                    params = EncodeLineBlock(t_, n);
                    check = CheckLineBlockCarried(t_, *scratch, n, params);
                    name = DetailText::text(DetailId::LadderLines, {DetailText::value(4 * n - 3), DetailText::value(4 * n)});
                    pf.frames.emplace_back(DeviceCommand::CmdLinesWrite, params);
                } else if (phase.kind == 'A') {
                    params = EncodeAnalogScaling(t_, n);
                    check = CheckAnalogScalingCarried(t_, *scratch, n, params);
                    name = DetailText::text(DetailId::AnalogScaling, {DetailText::value("A" + std::to_string(n))});
                    pf.frames.emplace_back(DeviceCommand::CmdAnalogWrite, params);
                } else {
                    params = EncodeParamRecord(t_, phase.kind, n);
                    check = CheckParamRecordCarried(t_, *scratch, phase.kind, n, params);
                    name = ParamRecordName(phase.kind, n);
                    pf.frames.emplace_back(DeviceCommand::CmdParamWrite, params);
                }
                if (!check) return refuseWrite(DetailText::text(DetailId::Where, {name, check.problem}));
            }
            plan.push_back(std::move(pf));
        }
    } catch (const std::out_of_range& e) {
        return refuseWrite(DetailOf(e));
    }

    // Nothing has changed in the relay so far; from here on its program is replaced.
    if (!ask(DeviceText::ConfirmWrite, DeviceText::Question, false)) return DeviceResult::Stopped;

    bool relock = false;
    link_.ClearInsteadChosen = false;
    if (const DeviceResult r = UnlockForWrite(model->passwordSet, relock); r != DeviceResult::Done) return r;
    // The user may have had the relay cleared in place of its password.
    const bool erased = link_.ClearInsteadChosen;
    const auto settingsOutcome = [&](const CommPg::Outcome& out) {
        return erased && !out.accepted() ? failAfterErase(out) : outcome(out);
    };

    t_.DeviceInitialMode = 0;
    if (const DeviceResult r = settingsOutcome(comm_.SendSystemWrite()); r != DeviceResult::Done) return r;
    if (const DeviceResult r = settingsOutcome(comm_.SendExpansionWrite()); r != DeviceResult::Done) return r;
    if (const DeviceResult r = settingsOutcome(comm_.SendClear()); r != DeviceResult::Done) return r;

    // From here on a failure leaves the relay erased or partly written. One progress box
    // for the whole write: each phase re-captions it and restarts its gauge.
    for (const PhaseFrames& pf : plan) {
        ui_.ProgressOpen(text(pf.phase->writeTextId), pf.phase->count);
        for (const auto& [command, parameters] : pf.frames) {
            ui_.ProgressStep();
            if (parameters.empty()) continue;
            const CommPg::Outcome out = comm_.SendFrame(command, parameters);
            if (!out.accepted()) {
                ui_.ProgressClose();
                return failAfterErase(out);
            }
        }
    }
    ui_.ProgressClose();

    if (relock || t_.Mode.ProgramPasswordSet) {
        if (t_.Mode.ProgramPasswordSet) comm_.PasswordToSend = t_.ProgramPassword;
        if (const CommPg::Outcome out = comm_.SendPassword(); !out.accepted()) return failAfterErase(out);
    }
    return DeviceResult::Done;
}

} // namespace selvan
