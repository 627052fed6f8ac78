#pragma once
// The relay as the tests see it: a state (station, model, version, run flag, password,
// settings, clock, the stored program of either program, live states and values) and
// the answer to every frame of both programs, with the reply lengths of the command
// table. Frames to another station draw no answer. Faults can be injected per command;
// a silenced or refused frame is not carried out. Every received frame and sent reply
// is recorded.
//
// RelayDevice itself has no thread and no line: VirtualRelay runs it on a pseudo-
// terminal, a ScriptedSerialLine can run it in memory.
#include "relaylink/DeviceFrame.h"
#include "relaylink/SerialLine.h"

#include <array>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace relaytest {

using relaylink::Bytes;
using relaylink::Millis;

struct RelayClock {
    char status = '1';                  // '1' normal
    int weekday = 1, hour = 12, minute = 0, second = 0, year = 24, month = 1, day = 1;
};

struct RelayState {
    int station = 1;
    std::string modelCode = "04";       // two hex digits
    std::string version = "21";         // firmware version digits
    bool running = false;
    int password = 0;                   // 0: none
    bool unlocked = false;              // the right password was presented
    char language = '1';                // '1'..'7'
    std::string settings = "00000";     // edit mode digit ('0' ladder, '1' diagram) and four digits
    std::string expansion = "00";
    std::string errorDigits = "00";
    RelayClock clock;

    // Ladder program: the 39 line characters of each block of four lines, the record
    // text of each parameter record after kind and number ("T01" ...), analog scalings.
    std::array<std::string, 50> lineBlocks;
    std::map<std::string, std::string> paramRecords;
    std::array<std::string, 4> analogScaling;
    // Diagram program: block and item frames from their label on, user glyphs.
    std::map<std::string, std::string> blocks;     // "B01" -> "DW" parameters
    std::map<std::string, std::string> items;      // "Q01" -> "OW" parameters
    std::map<std::string, std::string> glyphs;     // "05" -> 64 hex digits
    std::map<std::string, std::string> presets;    // "T01" -> "PW" parameters after kind and number

    // Live states ('0'/'1' per item, 100 for 'B') and values.
    std::map<char, std::string> states;
    std::array<int, 15> timerValues{};
    std::array<int, 15> counterValues{};
    std::array<int, 15> counterGate{};  // -1: the counter has no gate time (16-byte reply)
    std::array<int, 8> analogValues{};
    char pwmPattern = '1';
    int pwmPhase = 0, pwmElapsed = 0;

    RelayState();
    void clearProgram();                // what "CL" does
    char editMode() const { return settings[0]; }
    bool locked() const { return password != 0 && !unlocked; }
    std::string paramRecord(char kind, int number) const;   // stored or the cleared record
    bool hasClock() const;              // the model code is one of the models with a clock
    // A "PW" preset put into the parameter record where "FR" hands it back.
    void storePreset(char kind, const std::string& index, const std::string& preset);
};

// The record text of a parameter record as a cleared relay holds it.
std::string clearedParamRecord(char kind);
// The 39 characters of an empty block of four ladder lines.
std::string blankLineBlock();

struct RelayFault {
    enum class Kind { Silence, Late, BadChecksum, LowerCaseChecksum, ShortReply, Refuse, HangUp, Pass };
    Kind kind = Kind::Silence;
    int times = 1;                      // how many frames it hits; -1 every frame
    char code = '1';                    // Refuse
    Millis delay{0};                    // Late: 0 holds the reply until released; Refuse: the refusal's delay
    bool untilAnother = false;          // Late: held until the relay hears another frame
    bool hold = false;                  // Late, Refuse: held until released (Late: and no sooner than its delay)

    static RelayFault silence(int times = 1) { return {Kind::Silence, times}; }
    static RelayFault late(Millis delay, int times = 1) { return {Kind::Late, times, '1', delay}; }
    static RelayFault held(int times = 1) { return {Kind::Late, times, '1', Millis{0}}; }
    // Late until the program has given up on the frame, however long it waits: the reply
    // comes just before the answer to the next frame that is not the same frame again (a
    // try of it), and the replies behind it right after.
    static RelayFault givenUp(int times = 1) { return {Kind::Late, times, '1', Millis{0}, true}; }
    // Late by `delay`, and held until the test releases it (VirtualRelay::releaseLateReplies):
    // a reply that comes after the program's tries are over, however late the program ran.
    static RelayFault lateAndHeld(Millis delay, int times = 1) { return {Kind::Late, times, '1', delay, false, true}; }
    static RelayFault badChecksum(int times = 1) { return {Kind::BadChecksum, times}; }
    static RelayFault lowerCaseChecksum(int times = 1) { return {Kind::LowerCaseChecksum, times}; }
    static RelayFault shortReply(int times = 1) { return {Kind::ShortReply, times}; }
    static RelayFault refuse(char code, int times = 1) { return {Kind::Refuse, times, code}; }
    // The refusal comes `delay` after the frame.
    static RelayFault refuseLate(char code, Millis delay, int times = 1) { return {Kind::Refuse, times, code, delay}; }
    // The refusal is held until the test releases it (VirtualRelay::releaseLateReplies).
    static RelayFault refuseHeld(char code, int times = 1) { return {Kind::Refuse, times, code, Millis{0}, false, true}; }
    // The device goes away (a cable pulled, a USB adapter unplugged) as the frame comes.
    static RelayFault hangUp() { return {Kind::HangUp, 1}; }
    // No fault: injected before another fault of the same command, it lets that many
    // frames through untouched first.
    static RelayFault pass(int times) { return {Kind::Pass, times}; }
};

// How a relay takes the frames it hears: each one, queued behind the one it works on
// (Piles); or one at a time, as a small relay with one frame buffer does: a frame that
// comes while it works on another or sends a reply is lost whole (OneFrame), and on a
// half-duplex line one that meets its reply on the wire reaches it damaged and is refused
// with '1' once that reply is out (HalfDuplex).
enum class Takes { Piles, OneFrame, HalfDuplex };

// What the relay does with one frame.
struct RelayAnswer {
    std::optional<Bytes> reply;         // nullopt: silence
    Millis delay{0};                    // a late reply
    bool held = false;                  // a late reply kept until released
    bool untilAnother = false;          // a late reply kept until another frame comes
    bool hangUp = false;                // no reply: the relay's side of the line closes
};

class RelayDevice {
public:
    RelayState state;

    // A fault for the frames with these command letters ("" for every command), and
    // these parameters after them when given ("BRT01": the read of timer 1's value).
    void injectFault(std::string_view letters, RelayFault fault);
    void clearFaults()
    {
        faults_.clear();
        hangUpAt_ = 0;
    }
    // The device goes away as the `n`-th frame (from 1) of the recording comes, whatever
    // its command; 0: never.
    void hangUpAt(std::size_t n) { hangUpAt_ = n; }

    // Records the frame and answers it.
    RelayAnswer receive(std::span<const std::uint8_t> frame);
    void recordSent(const Bytes& reply) { sent_.push_back(reply); }

    const std::vector<Bytes>& receivedFrames() const { return received_; }
    // When each received frame came, in the same order.
    const std::vector<std::chrono::steady_clock::time_point>& receivedTimes() const { return receivedAt_; }
    const std::vector<Bytes>& sentReplies() const { return sent_; }
    // Command letters of the received frames in order, e.g. {"MR", "MR", "SR"}.
    std::vector<std::string> receivedCommands() const;
    void clearRecording();

private:
    Bytes execute(relaylink::DeviceCommand command, const std::string& p);
    std::optional<RelayFault> takeFault(std::string_view request);

    std::vector<std::pair<std::string, RelayFault>> faults_;
    std::size_t hangUpAt_ = 0;
    std::vector<Bytes> received_;
    std::vector<std::chrono::steady_clock::time_point> receivedAt_;
    std::vector<Bytes> sent_;
};

// The answer to a "DR" request as the relay rebuilds it from a stored "DW" frame.
std::string blockReadData(const std::string& label, const std::string* stored);

} // namespace relaytest
