// Reading the whole program from the relay. The read fills a copy of the program
// tables and hands it over only when every record has arrived and decoded: a read
// that fails on the way leaves the program as it was.
#include "ladder/link/AnalogTransfer.h"
#include "ladder/link/DeviceOperations.h"
#include "ladder/link/DeviceReplies.h"
#include "ladder/link/DeviceTexts.h"
#include "ladder/link/LineBlockTransfer.h"
#include "ladder/link/ParamRecordTransfer.h"
#include "ladder/link/TransferPhases.h"
#include "ladder/program/ModelGroups.h"
#include "ladder/program/TextScreenRender.h"

#include <cstdio>
#include <memory>

namespace selvan {

namespace {

// Pads to the two-digit record number the frames use: 3 gives "03". The remainder keeps larger
// numbers to two digits, so 100 would give "00".
std::string twoDigits(int n)
{
    char b[8];
    std::snprintf(b, sizeof b, "%02d", n % 100);
    return b;
}

// The program parts a read replaces, from the copy into the program.
void commitRead(ProgramTables& to, const ProgramTables& from)
{
    // Only what is listed here survives a read; the rest of the copy is dropped. A newly decoded
    // part of the tables has to be added to this list as well.
    to.LadderGrid = from.LadderGrid;
    to.LinkPlane = from.LinkPlane;
    to.BlockParamTable = from.BlockParamTable;
    to.PwmParams = from.PwmParams;
    to.TextScreens = from.TextScreens;
    to.DeviceLanguage = from.DeviceLanguage;
    to.DeviceOptions = from.DeviceOptions;
    to.DeviceInitialMode = from.DeviceInitialMode;
    to.ProgramPassword = from.ProgramPassword;
    to.Mode.ProgramPasswordSet = from.Mode.ProgramPasswordSet;
    to.setting(Setting::ModelCode) = from.ModelCode();
}

} // namespace

// Byte 8 of the system reply must be '0' for ladder mode. In another mode a read or monitoring
// stops with a message, while a write may go on if the user agrees. Nothing is switched here:
// CmWriteProgram does that later, by setting DeviceInitialMode to 0 before SendSystemWrite.
bool DeviceOperations::CheckDeviceSettings(bool forWrite)
{
    const CommPg::Outcome out = comm_.SendSystemRead();
    if (outcome(out) != DeviceResult::Done) return false;
    if (out.reply.at(8) == '0') return true;
    if (!forWrite) {
        report(DeviceText::NotLadderMode, false);
        return false;
    }
    return ask(DeviceText::SwitchToLadder, DeviceText::Question, false);
}

// Runs in a fixed order: mode check, password, model, clock, settings, records, and only then the
// commit. monitorEntry acts on the result: NoReply and Refused keep monitoring off, while Stopped
// does so only together with ReadAborted.
DeviceResult DeviceOperations::CmReadProgram()
{
    const Running running(*this);
    if (t_.Mode.PreviewOpen) ui_.ClosePreview();
    closeFind();
    if (!t_.Mode.Linked) {
        notLinked();
        return DeviceResult::Stopped;
    }
    // Starts as a full copy of the present program, which also gives UnlockForRead the stored
    // password to try first.
    auto copy = std::make_unique<ProgramTables>(t_);

    CommPg::Outcome out = comm_.SendSystemRead();
    if (const DeviceResult r = outcome(out); r != DeviceResult::Done) return r;
    if (out.reply.at(8) != '0') {
        report(DeviceText::NotLadderMode, false);
        // Without this flag monitorEntry would take the Stopped below for a cancelled password box
        // and start monitoring.
        link_.ReadAborted = true;
        return DeviceResult::Stopped;
    }
    copy->DeviceInitialMode = 0;

    out = comm_.SendModelRead();
    if (const DeviceResult r = outcome(out); r != DeviceResult::Done) return r;
    // The password flag is taken straight from byte 12 of the raw reply, because the unlock comes
    // before readModel decodes the model.
    if (const DeviceResult r = UnlockForRead(*copy, out.reply.at(12) != '0'); r != DeviceResult::Done) return r;

    std::optional<ModelReply> model;
    if (const DeviceResult r = readModel(model); r != DeviceResult::Done) return r;
    copy->setting(Setting::ModelCode) = model->modelCode;

    if (isKnownModel(model->modelCode)) {
        out = comm_.SendClockRead();
        if (const DeviceResult r = outcome(out); r != DeviceResult::Done) return r;
        const auto reading = DecodeClockReply(out.reply);
        if (!reading) {
            damaged(DetailText::value("BR R01"));
            // The relay did answer, but data that cannot be decoded counts as no reply, so callers
            // treat it as a failed read. The same holds for the later replies and records.
            return DeviceResult::NoReply;
        }
        // Clock and status go straight to the live tables and not into the copy, so they stay
        // updated even when a later step fails.
        link_.ClockStatus = reading->status;
        run_.Clock = reading->clock;
    }

    out = comm_.SendSystemRead();
    if (const DeviceResult r = outcome(out); r != DeviceResult::Done) return r;
    const auto system = DecodeSystemReply(out.reply);
    if (!system) {
        damaged(DetailText::value("SR"));
        return DeviceResult::NoReply;
    }
    copy->DeviceLanguage = system->language;
    copy->DeviceInitialMode = system->editMode;
    // Fills only places 0 to 3; places 4 and 5 come from the expansion reply below.
    for (std::size_t i = 0; i < 4; ++i) copy->DeviceOptions[i] = system->options[i];

    out = comm_.SendExpansionRead();
    if (const DeviceResult r = outcome(out); r != DeviceResult::Done) return r;
    const auto expansion = DecodeExpansionReply(out.reply);
    if (!expansion) {
        damaged(DetailText::value("XR"));
        return DeviceResult::NoReply;
    }
    // The pair is in the order of the reply, which is the reverse of the table: bytes '3' and '1'
    // arrive as {3, 1} and give DeviceOptions[5] = 3 and DeviceOptions[4] = 1.
    copy->DeviceOptions[5] = (*expansion)[0];
    copy->DeviceOptions[4] = (*expansion)[1];

    // One progress box for the whole read: each phase re-captions it and restarts its
    // gauge; it closes after the last phase, or before the message of a failure.
    for (const TransferPhase& phase : TransferPhases) {
        if (phase.kind == 'R' && isAnalogModel(model->modelCode)) {
            // The analog inputs, read between the comparators and the clock switches.
            if (const DeviceResult r = ReadBlockValue(ValueKindOf::G, 1); r != DeviceResult::Done) return r;
        }
        ui_.ProgressOpen(text(phase.readTextId), phase.count);
        // Records are numbered from 1, and the same n selects the record in the request and its
        // place in the decoder.
        for (int n = 1; n <= phase.count; ++n) {
            ui_.ProgressStep();
            if (phase.kind == 'B') out = comm_.SendFrame(relaylink::DeviceCommand::CmdLinesRead, twoDigits(n));
            else if (phase.kind == 'A') out = comm_.SendFrame(relaylink::DeviceCommand::CmdAnalogRead, AnalogReadParameters(n));
            else out = comm_.SendFrame(relaylink::DeviceCommand::CmdParamRead, ParamRecordTag(phase.kind, n));
            // The relay's refusal or silence is handled here, before the data is touched; the
            // check further down is for accepted replies with unusable content.
            if (!out.accepted()) {
                ui_.ProgressClose();
                return outcome(out, true);
            }
            const std::string_view data = out.reply.data();
            TransferCheck check;
            if (phase.kind == 'B') check = DecodeLineBlock(*copy, n, data);
            else if (phase.kind == 'A') check = DecodeAnalogScaling(*copy, n, data);
            else check = DecodeParamRecord(*copy, phase.kind, n, data);
            if (!check) {
                ui_.ProgressClose();
                // Names the failing record in the style of its frame for the message: the third
                // block of ladder lines becomes "LR03".
                const std::string what = phase.kind == 'B'   ? "LR" + twoDigits(n)
                                         : phase.kind == 'A' ? "AR" + AnalogReadParameters(n)
                                                             : "FR" + ParamRecordTag(phase.kind, n);
                damaged(DetailText::text(DetailId::Where, {DetailText::value(what), check.problem}));
                return DeviceResult::NoReply;
            }
        }
    }
    ui_.ProgressClose();

    // Must come before the calls below, since they work on t_: AdoptModel gets the model code just
    // committed, RenderTextScreens draws from the new text screens, and the editor rebuilds its
    // junctions on the new grid.
    commitRead(t_, *copy);
    ui_.AdoptModel(t_.ModelCode());
    RenderTextScreens(t_);
    t_.Mode.Modified = true;
    t_.Mode.ReadFromDevice = true;
    ui_.SendEditor(EditorCode::ecRebuildJunctions);
    return DeviceResult::Done;
}

} // namespace selvan
