#include "relaylink/DorvikExchange.h"

#include "relaylink/ReplyWait.h"

#include <algorithm>
#include <stdexcept>

namespace relaylink {

namespace {

bool isValueRead(const DeviceFrame& f) { return f.command() == DeviceCommand::CmdValueRead; }

std::size_t bytesToRead(const DeviceFrame& frame, int op)
{
    if (op == ExchangeOp::BlockRead) return DorvikBlockReadBytes;
    const std::string_view p = frame.parameters();
    if (isValueRead(frame) && !p.empty() && p[0] == 'C') return 20;
    return exchangeOpLengths(op).reply;
}

// The lengths an accepted reply can have, for waiting on the rest of a begun reply (a
// counter value has a short and a long form).
LengthSet expectedLengths(const DeviceFrame& frame, int op)
{
    const std::string_view p = frame.parameters();
    if (isValueRead(frame) && !p.empty() && p[0] == 'C') return LengthSet{16, 20};
    return LengthSet{exchangeOpLengths(op).reply};
}

} // namespace

int DorvikExchange::blockReadReplyOp(std::span<const std::uint8_t> r)
{
    if (r.size() < 13 || r[10] != '1') return ExchangeOp::BlockRead;
    const std::uint8_t mode = r[12];
    switch (r[11]) {
    case 'T': return mode == '7' ? ExchangeOp::BlockReadTimerPair : ExchangeOp::BlockReadTimer;
    case 'C':
        if (mode == '7') return ExchangeOp::BlockReadCounterPair;
        if (mode == '8') return ExchangeOp::BlockReadCounterWindow;
        return ExchangeOp::BlockReadCounter;
    case 'R': return ExchangeOp::BlockReadClock;
    case 'G': return ExchangeOp::BlockReadComparator;
    default: return ExchangeOp::BlockRead;
    }
}

Bytes DorvikExchange::readReply(std::size_t count, const LengthSet& lengths, bool blockRead)
{
    Bytes buffer(count);
    std::size_t got = 0;
    const Millis deadline = line_.now() + DorvikReadTotal;
    Millis lastBytes{};
    while (got < count) {
        // Before the first byte only the total limit counts; then the gap between bytes.
        // A read at a limit still takes what came before it.
        const Millis now = line_.now();
        Millis wait = std::max(deadline - now, Millis{0});
        if (got > 0) wait = std::min(wait, std::max(lastBytes + DorvikByteGap - now, Millis{0}));
        const std::size_t n = line_.read(std::span(buffer).subspan(got), wait);
        if (n == 0) break;
        got += n;
        lastBytes = line_.now();
        // The reply's end: an ETX after an STX, looked for among the bytes that came.
        const auto received = std::span<const std::uint8_t>(buffer).first(got);
        const auto stx = std::find(received.begin(), received.end(), STX);
        if (stx != received.end() && std::find(stx, received.end(), ETX) != received.end()) break;
        if (lastBytes >= deadline) break;
        // The rest of a begun reply is waited for in one go, not byte by byte; a block
        // read's length is known once its type and mode have come.
        LengthSet expected = lengths;
        if (blockRead) {
            const auto begun = received.subspan(static_cast<std::size_t>(stx - received.begin()));
            expected = begun.size() >= 13 ? LengthSet{exchangeOpLengths(blockReadReplyOp(begun)).reply}
                                          : LengthSet{exchangeOpLengths(ExchangeOp::BlockRead).reply};
        }
        if (const std::size_t more = bytesStillExpected(received, expected))
            line_.awaitBytes(std::min(more, count - got),
                             std::min(deadline, lastBytes + DorvikByteGap) - line_.now());
    }
    buffer.resize(got);
    return buffer;
}

DorvikOutcome DorvikExchange::tryOnce(const DeviceFrame& frame, int op, bool monitoring, bool& final)
{
    const ExchangeOpLengths lengths = exchangeOpLengths(op);
    if (!lengths.used || lengths.frame != frame.size())
        throw std::invalid_argument("frame does not fit its exchange op");

    DorvikOutcome out;
    out.tries = 1;
    final = false;
    line_.purgeInput();
    Bytes received;
    if (line_.write(frame.bytes(), DorvikWriteTimeout))
        received = readReply(bytesToRead(frame, op), expectedLengths(frame, op), op == ExchangeOp::BlockRead);

    const auto cut = DeviceReply::cut(received);
    if (frame.command() == DeviceCommand::CmdBlockRead && cut && cut->size() >= 13
        && (*cut)[1] == AcceptedMark && (*cut)[5] == 'D' && (*cut)[6] == 'R'
        && (*cut)[10] == '0' && (*cut)[11] == '0') {
        // An empty slot: the relay's answer is taken without its checksum.
        out.reply = DeviceReply::parse(received, frame.command(), LengthSet::any());
        out.result = ExchangeResult::EmptySlot;
        final = true;
        return out;
    }
    LengthSet allowed{lengths.reply};
    if (frame.command() == DeviceCommand::CmdBlockRead && cut)
        allowed = LengthSet{exchangeOpLengths(blockReadReplyOp(*cut)).reply};
    else if (isValueRead(frame) && frame.parameters().starts_with('C') && monitoring)
        allowed = LengthSet{16, 20};
    out.reply = DeviceReply::parse(received, frame.command(), allowed);

    if (out.reply.accepted()) {
        out.result = ExchangeResult::Answered;
        final = true;
    } else if (monitoring && isValueRead(frame)) {
        out.result = ExchangeResult::Skipped;
        final = true;
    } else if (frame.command() == DeviceCommand::CmdPresetWrite) {
        final = true;
    }
    return out;
}

DorvikOutcome DorvikExchange::exchangeOnce(const DeviceFrame& frame, int op)
{
    bool final = false;
    return tryOnce(frame, op, false, final);
}

DorvikOutcome DorvikExchange::exchange(const DeviceFrame& frame, int op, bool monitoring, int maxTries)
{
    DorvikOutcome out;
    maxTries = std::clamp(maxTries, 1, DorvikMaxTries);
    for (int tries = 1; tries <= maxTries; ++tries) {
        bool final = false;
        out = tryOnce(frame, op, monitoring, final);
        out.tries = tries;
        if (final) return out;
    }
    out.result = ExchangeResult::Failed;
    return out;
}

} // namespace relaylink
