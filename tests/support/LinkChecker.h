#pragma once
// An exhaustive checker of the relay link: both programs' exchange tasks (Selvan's three
// sends, Dorvik's three tries) on the in-memory line by its virtual clock, over every
// combination of fates for the first frames the relay hears (frames after them are
// answered at once), over short sequences of requests (the polls on a runner, each 400 ms
// after the request before it ended; the user's command run blocking, right after the
// poll before it ended or right after that poll wrote its frame, leaving it as the
// programs do), on a relay that piles the frames up, one that takes one frame at a time
// and a half-duplex one. Each reply carries a mark of the frame it answers (byte 4, which
// neither program reads), so that every reply a request takes is checked against the
// relay's record. Only the tasks' public interface is used: what was written, and what
// each request ended with.
//
// The checks, for every schedule:
//  1. OwnReplies: no request takes a reply the relay gave to a frame it did not ask (a
//     fence's, another request's, a refusal included), wherever every reply came within
//     4 s of its frame; the user's command of the very frame of the poll before it may
//     take that poll's accepted answer, never its refusal.
//  2. Ends: a request ends, with at most 3 frames written while it runs (whatever frame
//     the program writes meanwhile counts, a fence too) and within 4.14 s + 3 x 4.14 s; a
//     poll left for the user's command wrote at most 3 frames.
//  3. RefusedShownRefused: a request whose every frame the relay refused, each refusal in
//     before the request ended, ends refused (never "no reply", never answered). Dorvik's
//     value read while monitoring, skipped after its one try whatever it drew (nothing of
//     it is shown), has nothing to show.
//  4. NoFrameLost: on the relays that take one frame at a time no frame is lost but a
//     request's send again (its frame written again while it runs), or one written while
//     the relay still worked on a frame it answers late (1.5 s, 3.5 s: past its usual
//     time, which is all the rules can wait for without making every loss cost a try).
//  5. SilentRelayPace: on a relay silent from some frame on, a request that starts once
//     every earlier reply is in and whose every frame meets silence costs at most the
//     rules' three tries (2.4 s Selvan, 1.8 s Dorvik) and SilentMargin, where the relay
//     has not shown a reply later than that (it is then waited for as long as it took).
//  6. AfterFaults: the first request that starts once every faulted frame's reply is in
//     or lost costs at most 3 frames (one fence exchange and one send again), and the
//     request after it exactly one (nothing learnt; none when it is the user's command of
//     the very frame of the poll it left, which took that poll's answer).
#include "tests/support/RelayDevice.h"

#include "relaylink/SerialLine.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace relaytest {

// What the relay does with one frame it hears.
enum class FrameFate : std::uint8_t {
    Answered,    // answered at the relay's usual time (10 ms)
    Lost,        // carried out, its reply never comes
    Silent,      // not heard at all
    Refused1,    // refused '1' (frame error)
    Refused4,    // refused '4'
    Late1500,    // answered 1.5 s late (the replies behind it wait for it)
    Late3500,    // answered 3.5 s late
    Damaged,     // one byte of the reply changed on the way (bad checksum)
    TooLong,     // a reply 12 bytes too long, naming the station and command, good checksum
    InPieces,    // the reply in two pieces 150 ms apart
    CutShort,    // the reply without its ETX
};
inline constexpr std::array AllFrameFates{FrameFate::Answered, FrameFate::Lost,     FrameFate::Silent,
                                          FrameFate::Refused1, FrameFate::Refused4, FrameFate::Late1500,
                                          FrameFate::Late3500, FrameFate::Damaged,  FrameFate::TooLong,
                                          FrameFate::InPieces, FrameFate::CutShort};
std::string_view fateName(FrameFate fate);
std::string_view fateCode(FrameFate fate);   // the enumerator's name, for a replay line
// Fates as a replay line writes them: "Lost, Lost, Answered, 80 x Refused4" (the
// enumerators' names; std::invalid_argument for another).
std::vector<FrameFate> fatesOf(std::string_view text);

enum class LinkProgram : std::uint8_t { Selvan, Dorvik };
std::string_view programName(LinkProgram program);
std::string_view relayName(Takes relay);

// The requests of a sequence. The polls run on a runner, each 400 ms after the request
// before it ended; the user's command runs blocking (made while the user waits) right
// after the request before it.
enum class LinkRequest : std::uint8_t {
    Poll,            // "CR M", a state read
    SecondPoll,      // "CR T", a state read of the same shape (its reply as long)
    OtherRead,       // "BR T01", a value read
    UserStop,        // "ST"
    UserWrite,       // "CW M011", a state write
    UserSameFrame,   // the very frame of the poll before it
};
std::string_view requestCode(LinkRequest request);

enum class LinkCheck : std::uint8_t { OwnReplies, Ends, RefusedShownRefused, NoFrameLost, SilentRelayPace, AfterFaults };
inline constexpr std::size_t LinkCheckCount = 6;
std::string_view checkName(LinkCheck check);

// The bounds the checks hold the requests to.
constexpr relaylink::Millis LateLimit{4000};          // check 1 applies where every reply came within it
constexpr int RequestFrameBudget = 3;                  // check 2
constexpr relaylink::Millis RequestTimeBudget{4140 + 3 * 4140};   // check 2
// Check 5: beyond the three tries' waits, one wait for a reply that may still be on its way
// (150 ms after its frame for a relay whose times are not known yet) and the frames' time
// on the wire.
constexpr relaylink::Millis SilentMargin{200};

struct CheckTally {
    std::array<long long, LinkCheckCount> checked{};
    std::array<long long, LinkCheckCount> violated{};
    long long schedules = 0;
    void add(const CheckTally& other);
    long long violations() const;
};

// One schedule: the program, the relay, the requests in order, and the fates of the first
// frames the relay hears (those after them are answered at once).
struct LinkSchedule {
    LinkProgram program = LinkProgram::Selvan;
    Takes relay = Takes::Piles;
    std::vector<LinkRequest> requests;
    std::vector<FrameFate> fates;
    // The user's command comes right after the poll before it wrote its frame, which is
    // left (as the programs leave a poll for the user's command); else right after that
    // poll ended.
    bool userLeavesPoll = false;
};

struct LinkSequence {
    std::vector<LinkRequest> requests;
    bool userLeavesPoll = false;
};

struct ScheduleCheck {
    CheckTally tally;
    // Each violation: its check and what broke it.
    std::vector<std::pair<LinkCheck, std::string>> violations;
    // The schedule as a test case: the requests, the fate of each frame, what was written
    // and what each request ended with, and the replay line.
    std::string text;
    // How many of the fates the relay heard (those after took no part).
    std::size_t fatesHeard = 0;
    // What each request ended with: "accepted", "refused", "no reply", "unfinished", or
    // "left for the user's command".
    std::vector<std::string> ended;
    // Frames written while each request ran, and how long it took.
    std::vector<std::size_t> frames;
    std::vector<relaylink::Millis> took;
    // Its sends (Selvan) or tries (Dorvik), as the program counts them.
    std::vector<int> sends;
    // Each frame written: the request that wrote it, whether it asks that request's own
    // question (else a fence), and the fate the relay gave it (none: not heard, or heard
    // damaged on a half-duplex line).
    struct Written {
        std::size_t request = 0;
        bool own = false;
        std::optional<FrameFate> fate;
    };
    std::vector<Written> written;
};

// Runs one schedule and checks it.
ScheduleCheck checkSchedule(const LinkSchedule& schedule);

struct LinkCheckOptions {
    std::vector<FrameFate> fates{AllFrameFates.begin(), AllFrameFates.end()};
    int depth = 3;   // the frames whose fates are enumerated
    std::vector<LinkProgram> programs{LinkProgram::Selvan, LinkProgram::Dorvik};
    std::vector<Takes> relays{Takes::Piles, Takes::OneFrame, Takes::HalfDuplex};
    std::vector<LinkSequence> sequences = defaultSequences();
    int threads = 1;
    // How many violating schedules of each check are printed (to `out`, null: none).
    int printPerCheck = 2;
    std::FILE* out = stdout;

    // A poll, a second poll of the same shape, and the user's command while that poll
    // runs; or a poll, a second poll, a read of another shape, and the user's command once
    // it ended; the user's command a Stop, a write or the very frame of the poll before it.
    static std::vector<LinkSequence> defaultSequences();
};

struct LinkCheckReport {
    CheckTally total;
    // By program and relay: [program][relay].
    std::array<std::array<CheckTally, 3>, 2> by{};
    // The violating schedules printed, each with the check it broke first.
    std::vector<std::string> printed;
};

// Runs every schedule the options make. A schedule whose requests ended before the relay
// heard all its fates stands for every schedule that differs only in the fates not heard:
// it is run once.
LinkCheckReport runLinkCheck(const LinkCheckOptions& options);

// The counts as a table.
void printReport(const LinkCheckReport& report, std::FILE* out);

} // namespace relaytest
