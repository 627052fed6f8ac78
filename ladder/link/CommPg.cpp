/*
 * Builds the programming commands for the relay from the link settings and member values, checks
 * their ranges and sends them. The Send methods go through SendFrame, which takes the line and
 * returns the outcome directly; the Exchange methods go through the coroutine ExchangeFrame, which
 * waits on the runner. Both let a repeated frame continue an unanswered request instead of
 * starting a new one. SendFrame remembers just the last frame for this, ExchangeFrame one request
 * for each unanswered frame.
 */
#include "ladder/link/CommPg.h"

#include "ladder/link/DetailText.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace selvan {

namespace {

using relaylink::DeviceCommand;

// A value that no frame can carry stops the operation before the frame is sent; the
// message names the value (`what`, a text number).
int checked(int value, int min, int max, int what)
{
    // Both limits are allowed values.
    if (value < min || value > max)
        throw DetailError(DetailText::text(DetailId::OutOfRange, {DetailText::text(what)}));
    return value;
}

char digit(int value, int what) { return static_cast<char>('0' + checked(value, 0, 9, what)); }

std::string decimal(int value, int width)
{
    char text[16];
    // The width is a minimum: 7 with width 2 gives "07", but 123 would keep its three digits.
    // Callers check the range first, so that the field length stays right.
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

std::string twoHex(int value)
{
    // Takes the low eight bits, high digit first: 10 gives "0A".
    return {relaylink::hexDigit(value >> 4 & 0x0F), relaylink::hexDigit(value & 0x0F)};
}

} // namespace

relaylink::DeviceFrame CommPg::Frame(DeviceCommand command, std::string_view parameters) const
{
    // Read from the tables for each frame, so a changed station number counts from the next
    // command on.
    const auto station = relaylink::IdNumber::fromDigits(t_.StationId[0], t_.StationId[1]);
    if (!station) throw std::invalid_argument("the station number is not two digits");
    return relaylink::DeviceFrame(*station, command, parameters);
}

CommPg::Outcome CommPg::SendFrame(DeviceCommand command, std::string_view parameters, SendRule rule)
{
    const relaylink::DeviceFrame frame = Frame(command, parameters);
    // The four-iterator form also compares lengths, so the empty lastFrame_ of a new object
    // matches no frame.
    const bool same = std::equal(frame.bytes().begin(), frame.bytes().end(), lastFrame_.begin(), lastFrame_.end());
    // 0 stands for no request to continue. Sending the same bytes is not enough; the caller must
    // also ask for it with SendRule::Again.
    const relaylink::RequestId continues = rule == SendRule::Again && same ? lastRequest_ : 0;
    // Both ways of sending pass through here, so a later Again can refer to either.
    const auto remember = [&](const Outcome& out) {
        lastRequest_ = out.request;
        lastFrame_.assign(frame.bytes().begin(), frame.bytes().end());
        return out;
    };
    const int sends = rule == SendRule::ThreeSends ? relaylink::SelvanMaxSends : 1;
    const bool probe = rule == SendRule::Probe;
    // One task on the line at a time: what the poll has under way is left.
    if (onLineTaken_) onLineTaken_();
    if (runner_ && runner_->busy()) runner_->abandon();
    // The user waits on these: an earlier request of the very same frame holds none up.
    if (sends == 1) return remember(exchange_.sendFrame(frame, probe, continues, true));
    // This call takes no request to continue; none is lost, since `continues` is 0 under
    // ThreeSends.
    return remember(exchange_.exchange(frame, true));
}

CommPg::Outcome CommPg::SendModelRead(SendRule r) { return SendFrame(DeviceCommand::CmdModelRead, "", r); }
CommPg::Outcome CommPg::SendRun(SendRule r) { return SendFrame(DeviceCommand::CmdRun, "", r); }
CommPg::Outcome CommPg::SendStop(SendRule r) { return SendFrame(DeviceCommand::CmdStop, "", r); }
CommPg::Outcome CommPg::SendClear(SendRule r) { return SendFrame(DeviceCommand::CmdClear, "", r); }
CommPg::Outcome CommPg::SendErrorRead(SendRule r) { return SendFrame(DeviceCommand::CmdErrorRead, "", r); }
CommPg::Outcome CommPg::SendSystemRead(SendRule r) { return SendFrame(DeviceCommand::CmdSystemRead, "", r); }
CommPg::Outcome CommPg::SendExpansionRead(SendRule r) { return SendFrame(DeviceCommand::CmdExpansionRead, "", r); }
CommPg::Outcome CommPg::SendClockRead(SendRule r) { return SendFrame(DeviceCommand::CmdValueRead, "R01", r); }

CommPg::Outcome CommPg::SendIdWrite(SendRule r)
{
    return SendFrame(DeviceCommand::CmdIdWrite, decimal(checked(NewIdNumber, 0, 99, DetailId::StationNumber), 2), r);
}

CommPg::Outcome CommPg::SendSystemWrite(SendRule r)
{
    // The language index 0 to 6 travels as the digit 1 to 7.
    std::string p(1, static_cast<char>('1' + checked(LanguageIndex, 0, 6, DetailId::Language)));
    for (int d : SettingDigits) p += digit(d, DetailId::SettingDigit);
    return SendFrame(DeviceCommand::CmdSystemWrite, p, r);
}

CommPg::Outcome CommPg::SendExpansionWrite(SendRule r)
{
    // Element 1 is sent in front of element 0.
    const std::string p = {digit(static_cast<int>(ExpansionDigits[1]), DetailId::ExpansionDigit),
                           digit(static_cast<int>(ExpansionDigits[0]), DetailId::ExpansionDigit)};
    return SendFrame(DeviceCommand::CmdExpansionWrite, p, r);
}

CommPg::Outcome CommPg::SendPassword(SendRule r)
{
    // Leading zeros are kept, so 42 is sent as "0042".
    return SendFrame(DeviceCommand::CmdPassword, decimal(checked(PasswordToSend, 0, 9999, DetailId::PasswordField), 4), r);
}

std::string CommPg::valueReadParameters() const
{
    const int kind = checked(t_.setting(LinkSetting::Kind), 1, 6, DetailId::ValueKind);
    const int index = checked(t_.setting(LinkSetting::Index), 1, 15, DetailId::ValueIndex);
    // Kinds count from 1 here, hence the step down to the letter table. The index is sent in hex:
    // 15 becomes "0F".
    return ValueKindLetters[static_cast<std::size_t>(kind - 1)] + twoHex(index);
}

CommPg::Outcome CommPg::SendValueRead(SendRule r) { return SendFrame(DeviceCommand::CmdValueRead, valueReadParameters(), r); }

CommPg::Outcome CommPg::SendClockWrite(const RelayClockFields& c, SendRule r)
{
    // Weekday 3, 14:05, year 24, month 2, day 9 gives "R0103140500240209"; a fixed "00" follows
    // the minute. The std::string around "0" makes the additions join text instead of moving a
    // pointer. The day is checked against 31 whatever the month.
    const std::string p = "R01" + std::string("0") + static_cast<char>('0' + checked(c.weekday, 0, 6, DetailId::Weekday)) + decimal(checked(c.hour, 0, 23, DetailId::Hour), 2)
        + decimal(checked(c.minute, 0, 59, DetailId::Minute), 2) + "00" + decimal(checked(c.year, 0, 99, DetailId::Year), 2)
        + decimal(checked(c.month, 1, 12, DetailId::Month), 2) + decimal(checked(c.day, 1, 31, DetailId::Day), 2);
    return SendFrame(DeviceCommand::CmdValueWrite, p, r);
}

std::string CommPg::stateReadParameters() const
{
    // State kinds count from 0, unlike the value kinds, so the setting is the table index itself.
    // "FF" stands where a write puts the index of a single element.
    const int kind = checked(t_.setting(LinkSetting::Kind), 0, 11, DetailId::StateKind);
    return std::string(1, StateKindLetters[static_cast<std::size_t>(kind)]) + "FF";
}

std::string CommPg::stateWriteParameters() const
{
    const int kind = checked(t_.setting(LinkSetting::Kind), 0, 11, DetailId::StateKind);
    const int index = checked(t_.setting(LinkSetting::Index), 1, 15, DetailId::StateIndex);
    const int state = checked(t_.setting(LinkSetting::State), 0, 1, DetailId::State);
    // A letter, two hex digits and the state: index 10 switched on ends in "0A1".
    return StateKindLetters[static_cast<std::size_t>(kind)] + twoHex(index) + static_cast<char>('0' + state);
}

CommPg::Outcome CommPg::SendStateReadAll(SendRule r) { return SendFrame(DeviceCommand::CmdStateRead, stateReadParameters(), r); }
CommPg::Outcome CommPg::SendStateWrite(SendRule r) { return SendFrame(DeviceCommand::CmdStateWrite, stateWriteParameters(), r); }

// A coroutine, so `parameters` is taken by value: a view could outlive its text while the exchange
// waits. Unlike SendFrame, it does not itself call onLineTaken_ or abandon the runner's task.
CommPg::Exchanging CommPg::ExchangeFrame(DeviceCommand command, std::string parameters, SendRule rule)
{
    // The frame is built before the first wait, from the values as they are now.
    const relaylink::DeviceFrame frame = Frame(command, parameters);
    const relaylink::Bytes bytes(frame.bytes().begin(), frame.bytes().end());
    relaylink::SerialLine& line = exchange_.line();
    const int sends = rule == SendRule::ThreeSends ? relaylink::SelvanMaxSends : 1;
    // Must come before the erase on the next line, which removes the entry that this lookup needs.
    const relaylink::RequestId continues = continuedRequest(bytes, rule);
    unanswered_.erase(bytes);
    const auto task = co_await relaylink::exchangeOn(
        runner_, line, std::make_shared<relaylink::SelvanExchangeTask>(line, frame, sends, rule == SendRule::Probe, continues));
    const Outcome out = task->outcome();
    // Only a request that got a number and no reply is kept, for a later Again with the same
    // bytes. Any other outcome leaves the entry erased.
    if (out.noReply() && out.request != 0) unanswered_[bytes] = out.request;
    co_return out;
}

relaylink::RequestId CommPg::continuedRequest(const relaylink::Bytes& frame, SendRule rule)
{
    const auto it = unanswered_.find(frame);
    if (rule != SendRule::Again || it == unanswered_.end()) return 0;
    // The line has the last word: a request it no longer holds open for a late reply is not
    // continued, and the frame goes out as a new one.
    return exchange_.line().lateReplies().isOpen(it->second) ? it->second : 0;
}

// Tells whether the line would hold this frame back at the moment. It looks up the continued
// request just as ExchangeFrame does, so both judge alike, but it sends nothing and leaves
// unanswered_ unchanged.
bool CommPg::WouldWait(DeviceCommand command, std::string_view parameters, SendRule rule)
{
    const relaylink::DeviceFrame frame = Frame(command, parameters);
    const relaylink::Bytes bytes(frame.bytes().begin(), frame.bytes().end());
    relaylink::LateReplies& late = exchange_.line().lateReplies();
    return late.heldUntil(frame, continuedRequest(bytes, rule), exchange_.line().now()).has_value();
}

CommPg::Exchanging CommPg::ExchangeStateReadAll(SendRule r)
{
    // The parameters are built in this plain function before the coroutine is called, so a setting
    // out of range throws straight to the caller. The other two Exchange methods below work the
    // same way.
    return ExchangeFrame(DeviceCommand::CmdStateRead, stateReadParameters(), r);
}

CommPg::Exchanging CommPg::ExchangeStateWrite(SendRule r)
{
    return ExchangeFrame(DeviceCommand::CmdStateWrite, stateWriteParameters(), r);
}

CommPg::Exchanging CommPg::ExchangeValueRead(SendRule r)
{
    return ExchangeFrame(DeviceCommand::CmdValueRead, valueReadParameters(), r);
}

} // namespace selvan
