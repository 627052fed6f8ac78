#pragma once
// Selvan's device operations: connecting with the station search, run, stop and
// monitoring, the monitor poll, reading and writing the whole program, the program
// password, the station number and settings, the clock, the menu language and the
// clearing of the relay. Each runs synchronously, one frame at a time, over the
// CommPg of the client, except the monitor poll and the idle clock read, which run on
// its runner; the windows around them are reached through DeviceUi.
#include "ladder/editor/EditorState.h"
#include "ladder/link/CommPg.h"
#include "ladder/link/DeviceLinkState.h"
#include "ladder/link/DeviceReplies.h"
#include "ladder/link/DeviceUi.h"
#include "ladder/program/MessageCodes.h"
#include "ladder/program/ProgramTables.h"
#include "ladder/sim/PanelState.h"
#include "ladder/sim/RunTimeTables.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"

#include <coroutine>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace selvan {

struct DeviceContext {
    ProgramTables& tables;
    RunTimeTables& run;
    PanelState& panel;
    EditorState& editor;             // the element whose information the ladder view shows
    DeviceLinkState& link;
    const platform::StringTable& strings;
    platform::MessageSink& messages;
    DeviceUi& ui;
    relaylink::SerialLine& line;
};

// How a device operation ended.
enum class DeviceResult { Done, NoReply, Refused, Stopped };

class DeviceOperations {
public:
    explicit DeviceOperations(const DeviceContext& context);

    CommPg& comm() { return comm_; }

    // True while a device operation runs. Its dialogs and boxes let timers and posted
    // requests run; the monitor poll and the editor's requests that arrive meanwhile are
    // left out, so that only one exchange is ever on the line.
    bool Exchanging() const { return depth_ > 0 || pollRunning_; }

    // ---- link (command 308) ----
    void CmLink();
    void Connect();
    void Disconnect();

    // ---- run, stop, monitor, simulation ----
    void CmMonitor();
    void DeviceRun();
    void DeviceStop();
    // "RU" (run) or "ST" (stop) for a simulation start or stop while linked; false when
    // the relay stayed silent (reported). A refusal is not reported and counts as sent.
    bool TellRelay(bool run);
    void CmEndMonitor();
    void EndMonitor();

    // ---- monitor poll and single reads ----
    // One poll. With a runner on the link (CommPg::Runner) it never waits on the relay:
    // it is a line coroutine whose exchanges run on the runner, one after another in the
    // order written; it ends later (PollUnderWay meanwhile). A command that needs the
    // line, or the end of monitoring, leaves a poll under way.
    // No poll starts while a message box or dialog is up. An exchange of the poll that
    // ends while one is up, or while another holds Busy or runs a device operation, holds
    // the poll where it is, saying nothing, until the window is free: the next tick then
    // goes on with it (ResumePoll), or drops it when monitoring or the link has ended
    // meanwhile or a command has used the line.
    // A failure of Selvan's own code in a poll (an exception) is said once, as a damaged
    // reply, and ends monitoring: it would come again at every tick.
    void PollMonitor();
    bool PollUnderWay() const { return pollUnderWay_; }
    void ResumePoll();
    DeviceResult ReadStates(int stateKind, int count);
    DeviceResult ReadBlockValue(int valueKind, int index);
    DeviceResult ReadDeviceError();
    void WriteBlockPreset();
    void ForceMarker();
    // The device requests of the editor; run and stop (3, 6, 9, 10) are the shell's.
    void EvEditorRequest(ClientRequest request);
    void ShowIdNumber();

    // ---- program transfers ----
    bool CheckDeviceSettings(bool forWrite);
    DeviceResult CmReadProgram();
    DeviceResult CmWriteProgram();

    // ---- password, station, settings, clock, language ----
    void CmDevicePassword();
    void CmDeviceId();
    void ScanIdNumber();
    void CmDeviceClock();
    void WriteDeviceClock();
    // The clock read of the editor's idle tick. With a runner on the link it never waits
    // on the relay: its exchange runs on the runner and what it read is taken when it ends
    // (ClockReadUnderWay meanwhile). It is passed over (the next tick tries again) while
    // a read is under way, a message or dialog is up, or it would wait for another
    // request's late replies. A command that needs the line, or the end of the link,
    // leaves it: its frame stays open for its late reply, which is never taken.
    // A failure of Selvan's own code in it (an exception) is said once, as a damaged
    // reply, and ends the link: it would come again at every idle tick.
    void ReadDeviceClock();
    bool ClockReadUnderWay() const { return clockReadUnderWay_; }
    void ClearDeviceProgram();
    void CmDeviceLanguage();

private:
    friend class ProgramReader;
    friend class ProgramWriter;

    // The reports and questions, shown with Busy set. Each closes the transfer progress
    // box first: no message stands over a gauge (a read may fail between two phases).
    platform::MessageAnswer show(int textId, int captionId, platform::MessageButtons buttons, bool beep,
                                 std::vector<std::string> args = {}, std::string appended = {});
    void report(int textId, bool beep = true, std::vector<std::string> args = {});
    bool ask(int textId, int captionId, bool beep);
    // A silent relay: OK keeps the link, Cancel drops it; true when kept. On a line that
    // closed itself the link ends instead (endClosedLink) and nothing is asked.
    bool askKeepLink(int textId);
    void noReply(bool beep = false);                  // the silent-relay box, or endClosedLink
    // The serial device went away under the link and the line closed itself: no relay
    // can answer on it, whatever the user chooses.
    bool lineClosedUnderLink() const;
    // Ends such a link: dropped first, so that the status bar says so while the one
    // message says why (with `appended` on a new line when given).
    void endClosedLink(std::string appended = {});
    void notLinked();                                 // beep and the connect-first box
    // Beep and the refusal text (with `appended` on a new line when given).
    void refused(char code, std::string appended = {});
    // A reply that cannot be used (with `appended` on a new line when given).
    void damaged(const DetailText& problem, std::string appended = {});
    // The outcome of an exchange as the operations treat it: no reply (box), refused
    // (its message) or accepted; `beep` before the silent-relay box.
    DeviceResult outcome(const CommPg::Outcome& o, bool beepOnSilence = false);
    // The silent-relay path of reads while monitoring: keep the link or drop it.
    void monitorNoReply();
    // The outcome of a value read: while monitoring a silent relay may drop the link.
    DeviceResult valueOutcome(const CommPg::Outcome& o);
    // "MR": the decoded reply, with the firmware version adopted and shown.
    DeviceResult readModel(std::optional<ModelReply>& model, SendRule rule = SendRule::ThreeSends);
    void DropLink();

    std::string text(int id) const { return strings_.text(id); }
    void showMode(bool running);
    void showVersion();
    void showStation();
    void closeFind();
    void resetPanelHome();

    // Connect helpers.
    // How a station search ended, and how many numbers it tried from the one it started
    // at upwards (past 99 on from 00).
    struct SearchEnd {
        enum class Kind { Answered, WholeRange, Cancelled, LineLost };
        Kind kind = Kind::WholeRange;
        int tried = 0;
    };
    SearchEnd StationSearch(CommPg::Outcome& last);
    // The numbers a search tried from `first`, as its messages name them ("station numbers
    // 98 to 99 and 00").
    std::string triedStations(int first, int count) const;
    // Why a connect found no usable reply at `reached`: what the search from `first`
    // tried, and how it ended.
    void reportNoRelay(const std::optional<SearchEnd>& search, int first, int reached, bool damagedReply,
                       bool lineLost);
    // A connect that failed: the old station number back (when `restore`), the port
    // closed, not linked, the connecting box closed.
    void failConnect(const std::array<char, 2>& oldStation, bool restore);
    bool searchBy(relaylink::DeviceCommand command, int captionId, CommPg::Outcome& out);
    void monitorEntry(bool fromRun);
    void leaveRun(bool stopForm);
    void hideSimulationPanels();

    // The write refused before anything reached the relay, with what to change.
    DeviceResult refuseWrite(const DetailText& problem);
    // A write that failed after the erase: the silent-relay or refusal message, saying
    // that the relay now holds an erased or partial program.
    DeviceResult failAfterErase(const CommPg::Outcome& out);

    // Password steps.
    DeviceResult UnlockForRead(ProgramTables& target, bool relayHasPassword);
    DeviceResult UnlockForWrite(bool relayHasPassword, bool& relock);

    // The idle clock read's coroutine: its steps, with what went wrong in them said
    // (clockReadFailed); what it does with the outcome of its exchange.
    relaylink::LineCoroutine<void> clockReadOnce();
    relaylink::LineCoroutine<void> clockReadSteps();
    void takeClock(const CommPg::Outcome& out);
    void clockReadFailed(const DetailText& problem);
    // Leaves the clock read under way (from outside its own code).
    void leaveClockRead();

    // Poll helpers: the steps of the poll's coroutine.
    using PollStep = relaylink::LineCoroutine<bool>;
    relaylink::LineCoroutine<void> pollOnce();
    relaylink::LineCoroutine<void> pollSteps();
    // One exchange of the poll: after it the poll goes on only while the window is free
    // (see PollMonitor), else it waits for ResumePoll.
    relaylink::LineCoroutine<CommPg::Outcome> pollExchange(CommPg::Exchanging exchange);
    struct PollTurn;
    bool pollMustWait() const;
    // Leaves the poll under way (from outside its own code).
    void leavePoll();
    void pollEnded();
    // An exception ended the poll's steps: monitoring ends and the message says why.
    void pollFailed(const DetailText& problem);
    // The outcome of a state read: stored, or (no reply) the question whether to keep the
    // link.
    DeviceResult takeStates(int stateKind, int count, const CommPg::Outcome& out);
    PollStep pollStates(int stateKind, int count);
    // The value reads of the poll ("BR", "ER"): what they read is stored; one that fails
    // is noted (see PollValues) and the poll goes on with the states.
    PollStep pollValue(int valueKind, int index);
    PollStep pollDeviceError();
    void notePollValue(const CommPg::Outcome& out, bool stored);
    // The poll got the relay's closing answer: how its value reads went is said (once a
    // monitoring) and shown in the mode pane.
    void settleValueReads();
    // What a value read stores of an accepted reply; false when a field is no number.
    bool storeValue(int valueKind, int index, const relaylink::DeviceReply& reply);
    PollStep pollRef(std::uint8_t ref, bool followAnalog);
    PollStep pollForcedInputs();
    PollStep pollLadderView();
    PollStep pollElementInfo();
    PollStep pollPanelView();
    PollStep pollBlockScreen();
    PollStep pollTextDisplay();

    // Marks a device operation as running for its lifetime.
    class Running {
    public:
        explicit Running(DeviceOperations& d) : d_(d) { ++d_.depth_; }
        ~Running() { --d_.depth_; }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        DeviceOperations& d_;
    };

    // Sets a flag for its lifetime and gives it back as it was, however the scope ends.
    class FlagHeld {
    public:
        explicit FlagHeld(bool& flag) : flag_(flag), was_(std::exchange(flag, true)) {}
        ~FlagHeld() { flag_ = was_; }
        FlagHeld(const FlagHeld&) = delete;
        FlagHeld& operator=(const FlagHeld&) = delete;

    private:
        bool& flag_;
        bool was_;
    };

    int depth_ = 0;
    // The poll under way on the runner.
    bool pollUnderWay_ = false;
    bool pollRunning_ = false;     // the poll's own code runs (not waiting)
    bool pollTickTurn_ = false;    // ... within a tick, which holds Busy for it
    std::coroutine_handle<> pollHeld_;   // the poll waits for the window to be free
    // The value reads of monitoring. They fail on their own (a relay with a program
    // password refuses them, or leaves them unanswered) while the states read: that is
    // said once a monitoring, the mode pane shows it while they fail, and the states go
    // on being read. While they fail each is sent once: the next poll is its next try, of
    // the same request (a late reply of its earlier sends answers it; it waits for none).
    struct PollValues {
        bool read = false;       // this poll made value reads
        bool failed = false;     // one of them failed
        char refusal = '\0';     // the first failure's refusal code ('\0': no usable reply)
    };
    PollValues pollValues_;
    bool valuesFailing_ = false;   // the last poll that read values: one failed
    bool valuesSaid_ = false;      // said in this monitoring
    // The idle clock read under way on the runner, and whether its own code runs (it
    // takes what it read).
    bool clockReadUnderWay_ = false;
    bool clockReadRunning_ = false;
    ProgramTables& t_;
    RunTimeTables& run_;
    PanelState& panel_;
    EditorState& editor_;
    DeviceLinkState& link_;
    const platform::StringTable& strings_;
    platform::MessageSink& messages_;
    DeviceUi& ui_;
    relaylink::SerialLine& line_;
    CommPg comm_;
    // Last, so that they go first: what they have under way on the line is left.
    relaylink::LineCoroutine<void> poll_;
    relaylink::LineCoroutine<void> clockRead_;
};

// The state kinds of "CR"/"CW" (StateKind) and value kinds of "BR" (ValueKind).
namespace StateKindOf {
constexpr int I = 0, Q = 1, M = 2, R = 3, C = 4, T = 5, G = 6, H = 7, X = 8, Y = 9, P = 10, L = 11;
}
namespace ValueKindOf {
constexpr int T = 1, C = 2, R = 3, G = 4, P = 5, L = 6;
}

} // namespace selvan
