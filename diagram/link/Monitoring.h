#pragma once
// Monitoring a running relay: the diagram shows what the relay does. Monitor on reads
// the relay's settings and model, offers to read its program first, starts it, and
// after a second starts three polls from the link view's timers: the states of blocks
// and I/O items (timer 6, 400 ms), the analog inputs and the current values of timers
// and counters (timer 100, 800 ms) and the presets the relay uses (timer 101, 4000 ms).
// Every reply field is checked before anything is stored: a field out of range ends the
// poll until its next tick, and the blocks keep what they had. A failed poll of any kind
// is said once a monitoring session (see RunPoll). Timer 6 also reads the relay's clock while the link is up, which the
// clock switches of the simulation then follow.
#include "diagram/link/TransferPreambles.h"
#include "diagram/sim/DiagramSimulation.h"
#include "diagram/sim/SimClock.h"

#include <array>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include <string>
#include <string_view>

namespace dorvik {

class CModelInfo;

// The numbered timers of the link view that monitoring runs.
namespace MonitorTimer {
inline constexpr int RunFrame = 13;       // one-shot: "RU" after the upload
inline constexpr int Start = 15;          // one-shot: the polls begin
inline constexpr int Values = 100;
inline constexpr int Parameters = 101;
inline constexpr int RunFrameMs = 400;
inline constexpr int StartMs = 1000;
inline constexpr int ValuesMs = 800;
inline constexpr int ParametersMs = 4000;
} // namespace MonitorTimer

inline constexpr int StrReadFirst = 62147;   // read the relay's program before monitoring it?

// Monitoring ends when this many state polls in a row failed (about eight seconds of
// polls at 400 ms when the relay refuses them at once): a relay that does not report
// its states cannot be monitored. Value and preset reads that fail never end it: the
// states go on being shown.
inline constexpr int MonitorFailedPolls = 20;

// How a poll of monitoring failed.
enum class PollFailure {
    Refused,     // the relay refused a read
    NoAnswer,    // no reply, or none usable: late, short or with a bad checksum
    BadField,    // a reply whose field is out of range
};

// What monitoring needs of the diagram's window beyond the link and the transfer steps.
class MonitorHost {
public:
    virtual ~MonitorHost() = default;
    // The current model (its counts of data links, shift registers and PWM blocks).
    virtual const CModelInfo* Model() const = 0;
    // The top-level menus that monitoring greys (the file and simulation menus).
    virtual void EnableMonitorMenus(bool enabled) = 0;
    // Status pane 2: running (monitoring) or edit.
    virtual void ShowRunState(bool running) = 0;
    // The simulation I/O panel opens; the simulation panels close.
    virtual void OpenIoPanel() = 0;
    virtual void DestroySimPanels() = 0;
    // The monitor or run state changed: the view's flags, the commands, a repaint.
    virtual void MonitorStateChanged() = 0;
    virtual void Repaint() = 0;
    // A timer's tick whose exchanges ran on the link's runner has ended (see OnTimer);
    // `repaint` as OnTimer's result.
    virtual void TickEnded(int timerId, bool repaint)
    {
        (void)timerId;
        (void)repaint;
    }
    // Runs `f` from the event loop, once the code that asks for it has returned to it (by
    // default at once): where a note of the polls is said, so that the timers of the polls
    // and of the line go on while it is up.
    virtual void Later(std::function<void()> f) { f(); }
};

// Which kinds of reads of monitoring fail (the last read of each kind failed).
struct FailingReads {
    std::optional<PollFailure> states;   // the state poll's
    bool values = false;                 // the current values of timers, counters and analog inputs
    bool presets = false;                // the presets the relay uses
    bool any() const { return states || values || presets; }
};

// Reply rows of the state reads, by item kind; a row holds one '0'/'1' per item.
enum MonitorBitRow : int {
    RowX = 1, RowY = 2, RowQ = 3, RowI = 4, RowP = 5, RowM = 6, RowN = 7, RowH = 8, RowL = 9, RowS = 10,
    MonitorBitRows = 11,
};

// The number in a block's label as the relay numbers its items: a last character 'A'
// to 'F' gives 10 to 15, else the number of the last two characters; -1 when there is
// none.
int MonitorLabelNumber(std::string_view label);

// The 100 block bits of a "CRBFF" reply's 25 digits: digit k gives blocks 4k+1 to 4k+4
// from its bit 0 to bit 3; a character that is not a hex digit is passed over without
// using up block numbers. Element 0 is not used.
std::array<int, 101> DecodeBlockBits(std::string_view digits);

// The frames monitoring sends besides the link's own: a state read ("CR", kind, "FF";
// op 45 to 49), a value read ("BR", kind, '0', the number as one hex digit 1..15; op 38
// to 43 and 63) and the force of one bit ("CW", the label's first three characters,
// '1' or '0'; op 50).
LinkFrame BuildStateReadFrame(int station, char kind, int op);
LinkFrame BuildValueReadFrame(int station, char kind, int number, int op);
LinkFrame BuildForceFrame(int station, const std::string& label, int state);

class DiagramMonitor {
public:
    // `settings` are the diagram's own: the monitor talks to the relay only while the
    // link serves them.
    DiagramMonitor(LinkSession& session, const DiagramLinkSettings& settings, Diagram& diagram,
                   DiagramSimulation& sim, MonitorHost& host, TransferPreambleHost& steps);
    DiagramMonitor(const DiagramMonitor&) = delete;
    DiagramMonitor& operator=(const DiagramMonitor&) = delete;

    // Whether monitor on may offer to read the relay's program first (the upload runs
    // from timer 11 where the program has one); without it the relay is monitored with
    // the diagram as it is.
    bool uploadAvailable = false;

    // Command 32786: monitor on, or off while monitoring.
    void OnDeviceMonitor();
    // Leaves monitor mode without stopping the relay (the link is gone, or command 32790).
    void OnDeviceMonitorLeave();
    // The relay branch of the stop command while connected: monitoring ends (with
    // "ST"), else "ST" alone. False when the relay did not acknowledge (already shown):
    // the caller then sets no status text.
    bool StopRelay();

    // A tick of one of the link view's timers (6, 13, 15, 100, 101); true when the
    // view is to be repainted. A tick that comes while a poll of this monitor is under
    // way (a message of the exchange runs its own event loop) is passed over.
    //
    // With a runner on the link (LinkSession::Runner), a poll's tick never waits on the
    // relay: its code is a coroutine that awaits each exchange on the runner, so its
    // exchanges are made one at a time in the order the code makes them; the tick then
    // ends later, told by MonitorHost::TickEnded. A poll tick that comes meanwhile runs
    // after it. A read that would have to wait first for an earlier frame's late reply is
    // not made that tick: the clock read, a value or preset read is passed over and the
    // poll goes on with its other reads; a state read ends the state poll for that tick,
    // uncounted, as the states are shown only from a whole poll. A command of the user's
    // that needs the line (monitor off, a forced bit, any other) leaves the tick where it
    // is: its exchange stays under way on the runner, and the rest of the tick is dropped.
    //
    // The polls never speak or run over the user's window: no tick starts while a modal
    // dialog or message is up (LinkHost::DialogUp) or a command of the user's holds the
    // monitor. A tick whose exchange ends meanwhile waits there, saying nothing and
    // sending nothing, and goes on at the first tick that finds the window free; it is
    // dropped then if monitoring or the link has ended meanwhile, or a command of the
    // user's used the line.
    //
    // The note of the polls' own (the first failure of a kind of read, see RunPoll) is not
    // such a message: it says that monitoring goes on reading, and so it does. On the
    // runner the note is said after the tick, from the event loop (MonitorHost::Later),
    // and the polls go on behind it while it is up, as long as nothing is up over it;
    // what they find meanwhile shows as it comes. A note of another kind of read waits
    // until it has closed; what ends monitoring or the link meanwhile is said over it, as
    // it would be without it, and a note still to be said then is not said.
    bool OnTimer(int id);
    // A tick's exchanges are under way on the runner.
    bool TickUnderWay() const { return tickUnderWay_.has_value(); }

    // The three polls; false when the poll ended early (a failed or bad read).
    bool PollBitStates();
    bool PollAnalogValues();
    bool PollBlockValues();
    // Forces one marker or input on the relay ("CW"); true when the relay took it.
    bool ForceBit(const std::string& label, int state);

    bool Monitoring() const { return m_bMonitoring; }
    bool DeviceRun() const { return m_bDeviceRun; }
    // How the polls fail while monitoring (the last read of a kind failed), states
    // first: the status shows it; nullopt while every kind of read reads well.
    std::optional<PollFailure> ReadsFailing() const;
    bool ReadsRefused() const { return ReadsFailing() == PollFailure::Refused; }
    // Which kinds of reads fail, for the status.
    FailingReads Failing() const;
    // The relay's clock as the last good reading gave it; what the clock switches of
    // the simulation read while the link is up.
    const ClockReading& RelayClock() const { return relayClock_; }
    bool HasRelayClock() const { return hasRelayClock_; }
    // The state reads' rows ('0'/'1' per item; empty until read).
    const std::array<std::string, MonitorBitRows>& Rows() const { return m_monitorBits; }

private:
    void MonitorOn();
    void MonitorOff();
    // Steps of monitor off shared with leave monitor: the menus, flags, timers, panels
    // and I/O arrays.
    void EndMonitorState();
    // The blocks' and wires' run-time values back to rest, and their normal pictures.
    void ClearRunValues();
    void SetPictures(int simulating, int monitoring);
    void SetMonitoring(bool on);
    // Code whose exchanges run the way `way` says (see OnTimer), and a coroutine of it.
    using Way = relaylink::LineWay;
    template <class T = void>
    using Co = relaylink::LineCoroutine<T>;

    // The code of a poll's tick (timers 6, 100 and 101); true when the view is to be
    // repainted.
    Co<bool> PollTick(Way way, int id);
    Co<bool> OnlineStep(Way way);
    Co<> ReadClock(Way way);

    // The code of a timer's tick, blocking.
    bool Tick(int id);
    // Starts a poll's tick on the runner; true when it ended within the call (then its
    // repaint is in `repaint`).
    bool StartTick(int id, bool& repaint);
    // The tick under way ended (from the runner): the host is told, the due ticks run.
    void TickOver();
    // The tick under way ended: its result, and the tick is gone.
    bool EndTick();
    // The tick under way was left (its exchange abandoned): the timers as after it.
    void TickLeft();
    // A command of the user's takes the line: the tick under way is left.
    void LeaveTick();
    // The tick held after an exchange goes on if the window is free, or is dropped if
    // what it read no longer counts.
    void ResumeTick();
    // Holds the tick under way after an exchange while the window is not the polls'.
    struct Turn final : ExchangeTurn {
        DiagramMonitor& m;
        explicit Turn(DiagramMonitor& monitor) : m(monitor) {}
        bool MustWait() const override;
        void Hold(std::coroutine_handle<> code) override;
    };
    bool WindowTaken() const;
    void RunDueTicks();

    // The three kinds of reads, each polled by its own poll: states (with the relay's
    // run state), current values, presets.
    enum PollKind : std::size_t { StatePoll, ValuePoll, ParameterPoll, PollKinds };
    static PollKind KindOfRead(const LinkFrame& frame);
    // Runs one poll. A poll runs by itself, so the exchange raises no box over its
    // failures (a link found lost still ends monitoring as the exchange ends it): the
    // first failure of each kind of read in a monitoring session is said, after the poll
    // (see OnTimer; blocking, at its end), the others only show in the status, and a run
    // of failed state polls ends monitoring.
    Co<bool> RunPoll(Way way, PollKind kind);
    // The polls themselves.
    Co<bool> ReadBitStates(Way way);
    Co<bool> ReadAnalogValues(Way way);
    Co<bool> ReadBlockValues(Way way);
    // An exchange of a poll; a failure is noted for its kind of read. Nothing when it was
    // not made, as it would have to wait for an earlier frame's late reply (on the
    // runner only; blocking, the exchange waits).
    Co<std::optional<LinkOutcome>> PollExchange(Way way, LinkFrame frame);
    void Note(PollKind kind, PollFailure failure, char code = '\0');
    // The first failure of a kind of read, as a poll noted it, to be said.
    struct DueNote {
        PollKind kind;
        PollFailure failure;
        char code;           // a refusal's
        std::string field;   // a field out of range
    };
    void SayFailure(const DueNote& note);
    // The notes due are said from the event loop (MonitorHost::Later), one at a time, while
    // monitoring lasts and the window is free; the polls go on behind each.
    void SayNotesLater();
    void SayNotes();
    // Monitoring ends without "ST" after a run of failed polls, with one message.
    void LeaveFailing();

    // One state read into its row: true when read and good.
    Co<bool> ReadRow(Way way, char kind, int op, int row, std::size_t items);
    Co<std::optional<std::string>> ReadRowData(Way way, char kind, int op, std::size_t items);
    // The blocks and the I/O arrays from the rows and block bits.
    void ApplyBitStates(const std::array<int, 101>& blockBits, std::optional<int> pwmSetting);

    // A value read while monitoring: Good with its data; Skip when the relay refused it
    // or its reply was bad (noted), or it was not made this tick (it would wait for a
    // late reply); End when it got no reply (noted: the poll leaves the line to the
    // others) or the link failed.
    enum class Read { Good, Skip, End };
    struct ValueRead {
        Read read = Read::Skip;
        std::string data;
    };
    Co<ValueRead> ReadValue(Way way, char kind, int number, int op);
    Co<ValueRead> ReadBlock(Way way, const CItemBase& block, int mode);
    // The current values of one block (false: the poll stops there).
    Co<bool> ReadTimerValues(Way way, CTimer& t);
    Co<bool> ReadCounterValue(Way way, CCounter& c);
    Co<bool> PollTimerPresets(Way way, CTimer& t);
    Co<bool> PollCounterPresets(Way way, CCounter& c);
    Co<bool> PollClockSwitch(Way way, CRTC& r);
    Co<bool> PollComparatorRef(Way way, CComparator& g);
    bool Bad(const std::string& field);

    bool Served() const { return s_.BoundTo(settings_) && s_.Bound(); }

    LinkSession& s_;
    const DiagramLinkSettings& settings_;
    Diagram& diagram_;
    DiagramSimulation& sim_;
    MonitorHost& host_;
    TransferPreambleHost& steps_;

    bool m_bMonitoring = false;
    bool m_bDeviceRun = false;
    std::array<std::string, MonitorBitRows> m_monitorBits;
    std::array<std::string, MonitorBitRows> rows_;   // the state poll's rows as read
    ClockReading relayClock_;
    bool hasRelayClock_ = false;
    bool busy_ = false;
    // The failures of the reads in this monitoring session, by kind of read.
    struct Failures {
        std::array<bool, PollKinds> said{};                        // the first was said
        std::array<std::optional<PollFailure>, PollKinds> current; // the first in the poll under way
        std::array<char, PollKinds> code{};                        // its refusal code
        std::array<std::string, PollKinds> field;                  // its field out of range
        std::array<bool, PollKinds> read{};                        // the poll under way read the kind
        std::array<std::optional<PollFailure>, PollKinds> last;    // the last read of each kind failed so
        int statesInRow = 0;                                       // state polls failed in a row
    };
    Failures failures_;
    std::vector<DueNote> notesDue_;
    bool notesAsked_ = false;   // SayNotes is asked for from the event loop
    bool noteUp_ = false;       // a note is being said
    PollKind lastRead_ = StatePoll;   // the kind of the poll's last read
    bool firstRead_ = false;          // the poll under way has made no read yet
    bool statesPassedOver_ = false;   // the state poll under way was not made this tick

    // The tick whose exchanges are under way on the runner, and the ticks due after it.
    std::optional<int> tickUnderWay_;
    std::vector<int> due_;
    Turn turn_{*this};
    // The tick under way waits after an exchange (see OnTimer); what stood when it began to.
    std::coroutine_handle<> held_;
    bool heldMonitoring_ = false;
    std::uint64_t heldLineUses_ = 0;
    // Last: destroyed first, while what its code uses is still there.
    Co<bool> tick_;
};

} // namespace dorvik
