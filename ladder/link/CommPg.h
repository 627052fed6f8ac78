#pragma once
// Selvan's side of the link: builds the frames of its commands from the program tables and
// the values it carries, and sends them by the three-send rule (or once, where an
// operation says so) over a serial line.
#include "ladder/program/ProgramTables.h"
#include "relaylink/LineCoroutine.h"
#include "relaylink/LineRunner.h"
#include "relaylink/SelvanExchange.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace selvan {

// Scratch entries of SettingsTable that carry the parameters of "BR", "CR" and "CW".
namespace LinkSetting {
constexpr int Kind = 220;    // ValueKind 1..6 ("BR") or StateKind 0..11 ("CR", "CW")
constexpr int Index = 221;   // item index ("BR", "CW"); for "CR" the item count
constexpr int State = 223;   // 0 or 1 ("CW")
} // namespace LinkSetting

// Kind letters of "BR" (ValueKind 1..6) and of "CR"/"CW" (StateKind 0..11).
constexpr std::string_view ValueKindLetters = "TCRGPL";
constexpr std::string_view StateKindLetters = "IQMRCTGHXYPL";

// Once: one send, a new request. Again: one more send of the last request when the frame
// is the same as its (a retry is the same request: a late reply of the earlier sends
// answers it, and it does not wait for them; see relaylink::LateReplies), else as Once.
// On the runner (Exchange...) Again continues the last request of the same frame that
// went unanswered, whatever was sent in between.
// Probe: one send of a station search, which does not wait for other requests' late
// replies.
enum class SendRule { ThreeSends, Once, Probe, Again };

// The clock as "BW" sends it.
struct RelayClockFields {
    int weekday = 0;     // 0..6
    int hour = 0, minute = 0, year = 0, month = 1, day = 1;
};

class CommPg {
public:
    CommPg(ProgramTables& tables, relaylink::SerialLine& line) : t_(tables), exchange_(line) {}

    // Values the builders send (each checked when a frame is built).
    std::uint8_t NewIdNumber = 0;                     // "IW": 0..99
    std::int32_t LanguageIndex = 0;                   // "SW": 0..6, sent as '1'..'7'
    std::array<std::int32_t, 5> SettingDigits{};      // "SW": edit mode digit and four more
    std::array<std::uint32_t, 2> ExpansionDigits{};   // "XW": stored second digit first
    std::int32_t PasswordToSend = 0;                  // "PA": 0..9999

    using Outcome = relaylink::SelvanOutcome;
    Outcome SendModelRead(SendRule rule = SendRule::ThreeSends);
    Outcome SendRun(SendRule rule = SendRule::ThreeSends);
    Outcome SendStop(SendRule rule = SendRule::ThreeSends);
    Outcome SendClear(SendRule rule = SendRule::ThreeSends);
    Outcome SendErrorRead(SendRule rule = SendRule::ThreeSends);
    Outcome SendIdWrite(SendRule rule = SendRule::ThreeSends);
    Outcome SendSystemRead(SendRule rule = SendRule::ThreeSends);
    Outcome SendSystemWrite(SendRule rule = SendRule::ThreeSends);
    Outcome SendExpansionRead(SendRule rule = SendRule::ThreeSends);
    Outcome SendExpansionWrite(SendRule rule = SendRule::ThreeSends);
    Outcome SendPassword(SendRule rule = SendRule::ThreeSends);
    Outcome SendValueRead(SendRule rule = SendRule::ThreeSends);      // kind and index from LinkSetting
    Outcome SendClockRead(SendRule rule = SendRule::ThreeSends);
    Outcome SendClockWrite(const RelayClockFields& clock, SendRule rule = SendRule::ThreeSends);
    Outcome SendStateReadAll(SendRule rule = SendRule::ThreeSends);   // kind from LinkSetting
    Outcome SendStateWrite(SendRule rule = SendRule::ThreeSends);     // kind, index, state from LinkSetting

    // Any frame, for the program transfers that fill their frames themselves.
    Outcome SendFrame(relaylink::DeviceCommand command, std::string_view parameters,
                      SendRule rule = SendRule::ThreeSends);
    // The frame to the station in StationId (std::invalid_argument when it is not two digits).
    relaylink::DeviceFrame Frame(relaylink::DeviceCommand command, std::string_view parameters) const;

    // The runner on which the monitor poll's exchanges run without holding the window
    // (the program's event loop); none: every exchange runs blocking (tests, fuzz targets).
    void SetRunner(std::shared_ptr<relaylink::LineRunner> runner) { runner_ = std::move(runner); }
    const std::shared_ptr<relaylink::LineRunner>& Runner() const { return runner_; }
    // Called before an exchange of the blocking kind (Send...) takes the line, so that an
    // owner of exchanges on the runner (the monitor poll) leaves what it has under way.
    void SetOnLineTaken(std::function<void()> f) { onLineTaken_ = std::move(f); }

    // The same frames as steps of a line coroutine: on the runner when there is one (the
    // coroutine waits there, the window does not), else blocking where awaited.
    using Exchanging = relaylink::LineCoroutine<Outcome>;
    Exchanging ExchangeFrame(relaylink::DeviceCommand command, std::string parameters, SendRule rule);
    // The exchange would wait, before its first send, for the late replies of another
    // request of its station and command (see relaylink::LateReplies).
    bool WouldWait(relaylink::DeviceCommand command, std::string_view parameters, SendRule rule);
    std::string ValueReadParameters() const { return valueReadParameters(); }
    Exchanging ExchangeStateReadAll(SendRule rule = SendRule::ThreeSends);   // kind from LinkSetting
    Exchanging ExchangeStateWrite(SendRule rule = SendRule::ThreeSends);     // kind, index, state from LinkSetting
    Exchanging ExchangeValueRead(SendRule rule = SendRule::ThreeSends);      // kind and index from LinkSetting

private:
    // The request an exchange on the runner continues (0: a new one), see SendRule::Again.
    relaylink::RequestId continuedRequest(const relaylink::Bytes& frame, SendRule rule);
    std::string stateReadParameters() const;
    std::string stateWriteParameters() const;
    std::string valueReadParameters() const;

    ProgramTables& t_;
    relaylink::SelvanExchange exchange_;
    std::shared_ptr<relaylink::LineRunner> runner_;
    std::function<void()> onLineTaken_;
    // The last request sent and its frame, which SendRule::Again continues.
    relaylink::RequestId lastRequest_ = 0;
    relaylink::Bytes lastFrame_;
    // The requests of the runner's exchanges that went unanswered, by frame, which
    // SendRule::Again continues there (a read that fails poll after poll is one request).
    std::map<relaylink::Bytes, relaylink::RequestId> unanswered_;
};

} // namespace selvan
