// The program password: the unlock steps of the program read and write, and the
// password command that sets, changes or removes the relay's password. A password is
// never shown or logged; it travels only in the "PA" frame.
#include "ladder/link/DeviceOperations.h"
#include "ladder/link/DeviceReplies.h"
#include "ladder/link/DeviceTexts.h"

namespace selvan {

namespace {
// The dialogs, the stored program password and the "PA" frame share this range of 0 to 9999; 0
// doubles as "no password" in CmDevicePassword.
constexpr int MaxPassword = 9999;
// A value outside the range becomes 0 and is not cut to the nearest limit: 9999 stays 9999, while
// 10000 and -1 both give 0.
int sendable(int password) { return (password >= 0 && password <= MaxPassword) ? password : 0; }
// Looks only at byte 7, so outcome() must have returned Done for the same reply first. A wrong
// password is not a failed frame: it arrives in an accepted reply with another character here.
bool acceptedPassword(const CommPg::Outcome& out) { return out.reply.at(7) == '0'; }
} // namespace

// Tries the password stored in the program before it bothers the user, and opens the dialog only
// when that one is turned down. Results go into target, which for CmReadProgram is the working
// copy, so a read that fails later does not change the program's password.
DeviceResult DeviceOperations::UnlockForRead(ProgramTables& target, bool relayHasPassword)
{
    if (!relayHasPassword) {
        target.Mode.ProgramPasswordSet = false;
        return DeviceResult::Done;
    }
    // SendPassword takes no argument: the value must be in PasswordToSend before each call.
    comm_.PasswordToSend = sendable(target.ProgramPassword);
    CommPg::Outcome out = comm_.SendPassword();
    if (const DeviceResult r = outcome(out); r != DeviceResult::Done) return r;
    if (acceptedPassword(out)) {
        target.Mode.ProgramPasswordSet = false;
        return DeviceResult::Done;
    }
    link_.ClearInsteadChosen = false;
    const auto entry = ui_.RunPasswordDialog(false);
    if (!entry) return DeviceResult::Stopped;
    comm_.PasswordToSend = sendable(entry->password);
    out = comm_.SendPassword();
    if (const DeviceResult r = outcome(out); r != DeviceResult::Done) return r;
    if (!acceptedPassword(out)) {
        report(DeviceText::WrongPassword, true);
        // Tells a wrong password from a cancelled dialog, as both return Stopped: monitorEntry
        // gives up when this flag is set but goes on after a cancel.
        link_.ReadAborted = true;
        return DeviceResult::Stopped;
    }
    target.Mode.ProgramPasswordSet = true;
    // Keeps the value that was really sent, after sendable(), and not the raw entry.
    target.ProgramPassword = comm_.PasswordToSend;
    return DeviceResult::Done;
}

// When relock comes back true, CmWriteProgram sends a password again after the last record. If the
// program has none of its own, it sends what is still in PasswordToSend, so nothing in between may
// overwrite that field.
DeviceResult DeviceOperations::UnlockForWrite(bool relayHasPassword, bool& relock)
{
    relock = false;
    if (!relayHasPassword) return DeviceResult::Done;
    relock = true;
    comm_.PasswordToSend = sendable(t_.ProgramPassword);
    CommPg::Outcome out = comm_.SendPassword();
    if (const DeviceResult r = outcome(out); r != DeviceResult::Done) return r;
    if (acceptedPassword(out)) {
        relock = false;
        return DeviceResult::Done;
    }
    link_.ClearInsteadChosen = false;
    const auto entry = ui_.RunPasswordDialog(true);
    if (!entry) return DeviceResult::Stopped;
    // CmWriteProgram reads this flag after the unlock: once the relay has been cleared here, a
    // failing settings frame must already be reported as leaving it erased.
    link_.ClearInsteadChosen = entry->clearInstead;
    // With clearing chosen, 0 goes out in place of a password, and byte 7 of the answer is not
    // examined; the frame only has to be accepted before the clear follows.
    comm_.PasswordToSend = entry->clearInstead ? 0 : sendable(entry->password);
    out = comm_.SendPassword();
    if (const DeviceResult r = outcome(out); r != DeviceResult::Done) return r;
    if (!entry->clearInstead) {
        if (!acceptedPassword(out)) {
            report(DeviceText::WrongPassword, true);
            return DeviceResult::Stopped;
        }
        return DeviceResult::Done;   // the typed password goes back in at the end of the write
    }
    if (const DeviceResult r = outcome(comm_.SendClear()); r != DeviceResult::Done) return r;
    // With the flag, the password and relock all reset, the last step of CmWriteProgram sends no
    // password to the cleared relay.
    t_.Mode.ProgramPasswordSet = false;
    t_.ProgramPassword = 0;
    relock = false;
    return DeviceResult::Done;
}

// Asks the relay itself whether it has a password, and does not rely on the program's flag.
// Without one, the new password is sent at once; with one, the current password must be accepted
// before a new one can follow.
void DeviceOperations::CmDevicePassword()
{
    const Running running(*this);
    closeFind();
    if (!t_.Mode.Linked) {
        notLinked();
        return;
    }
    std::optional<ModelReply> model;
    if (readModel(model) != DeviceResult::Done) return;

    if (!model->passwordSet) {
        const auto entry = ui_.RunNewPasswordDialog(false);
        if (!entry || entry->fresh == 0) return;
        comm_.PasswordToSend = sendable(entry->fresh);
        if (outcome(comm_.SendPassword()) != DeviceResult::Done) return;
        t_.Mode.ProgramPasswordSet = true;
        t_.ProgramPassword = comm_.PasswordToSend;
        t_.Mode.Modified = true;
        return;
    }
    const auto entry = ui_.RunNewPasswordDialog(true);
    if (!entry) return;
    comm_.PasswordToSend = sendable(entry->current);
    CommPg::Outcome out = comm_.SendPassword();
    if (outcome(out) != DeviceResult::Done) return;
    if (!acceptedPassword(out)) {
        report(DeviceText::WrongPassword, true);
        return;
    }
    // Recorded before the second frame goes out, so if that one fails the program still matches a
    // relay whose old password is gone.
    t_.Mode.ProgramPasswordSet = false;
    t_.ProgramPassword = 0;
    t_.Mode.Modified = true;
    // A new password of 0 means removal only, and that is complete at this point.
    if (entry->fresh == 0) return;
    comm_.PasswordToSend = sendable(entry->fresh);
    out = comm_.SendPassword();
    if (outcome(out) != DeviceResult::Done) return;
    // The test is reversed here: after a new password is sent, '0' in byte 7 means it was not set.
    if (acceptedPassword(out)) {
        report(DeviceText::WrongPassword, true);
        return;
    }
    t_.Mode.ProgramPasswordSet = true;
    t_.ProgramPassword = comm_.PasswordToSend;
}

} // namespace selvan
