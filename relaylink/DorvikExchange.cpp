#include "relaylink/DorvikExchange.h"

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

Bytes DorvikExchange::readFixed(std::size_t count)
{
    Bytes buffer(count);
    std::size_t got = 0;
    const Millis deadline = line_.now() + DorvikReadTotal;
    while (got < count) {
        const Millis left = deadline - line_.now();
        if (left <= Millis{0}) break;
        // Before the first byte only the total limit counts; then the gap between bytes.
        const Millis wait = got == 0 ? left : std::min(left, DorvikByteGap);
        const std::size_t n = line_.read(std::span(buffer).subspan(got), wait);
        if (n == 0) break;
        got += n;
    }
    buffer.resize(got);
    return buffer;
}

DorvikOutcome DorvikExchange::exchange(const DeviceFrame& frame, int op, bool monitoring)
{
    const ExchangeOpLengths lengths = exchangeOpLengths(op);
    if (!lengths.used || lengths.frame != frame.size())
        throw std::invalid_argument("frame does not fit its exchange op");

    const bool counterValue = isValueRead(frame) && frame.parameters().starts_with('C');
    DorvikOutcome out;
    for (out.tries = 1; out.tries <= DorvikMaxTries; ++out.tries) {
        line_.purgeInput();
        Bytes received;
        if (line_.write(frame.bytes(), DorvikWriteTimeout)) received = readFixed(bytesToRead(frame, op));

        const auto cut = DeviceReply::cut(received);
        if (frame.command() == DeviceCommand::CmdBlockRead && cut && cut->size() >= 13
            && (*cut)[1] == AcceptedMark && (*cut)[5] == 'D' && (*cut)[6] == 'R'
            && (*cut)[10] == '0' && (*cut)[11] == '0') {
            // An empty slot: the relay's answer is taken without its checksum.
            out.reply = DeviceReply::parse(received, frame.command(), LengthSet::any());
            out.result = ExchangeResult::EmptySlot;
            return out;
        }
        LengthSet allowed{lengths.reply};
        if (frame.command() == DeviceCommand::CmdBlockRead && cut)
            allowed = LengthSet{exchangeOpLengths(blockReadReplyOp(*cut)).reply};
        else if (counterValue && monitoring)
            allowed = LengthSet{16, 20};
        out.reply = DeviceReply::parse(received, frame.command(), allowed);

        if (out.reply.accepted()) {
            out.result = ExchangeResult::Answered;
            return out;
        }
        if (monitoring && isValueRead(frame)) {
            out.result = ExchangeResult::Skipped;
            return out;
        }
        if (frame.command() == DeviceCommand::CmdPresetWrite) {
            out.result = ExchangeResult::Failed;
            return out;
        }
    }
    out.tries = DorvikMaxTries;
    out.result = ExchangeResult::Failed;
    return out;
}

} // namespace relaylink
