#include "relaylink/DorvikExchange.h"

#include <algorithm>
#include <stdexcept>

namespace relaylink {

namespace {

bool isValueRead(const DeviceFrame& f) { return f.command() == DeviceCommand::CmdValueRead; }
bool isCounterValueRead(const DeviceFrame& f) { return isValueRead(f) && f.parameters().starts_with('C'); }

std::size_t bytesToRead(const DeviceFrame& frame, int op)
{
    if (op == ExchangeOp::BlockRead) return DorvikBlockReadBytes;
    if (isCounterValueRead(frame)) return 20;
    return static_cast<std::size_t>(exchangeOpLengths(op).reply);
}

TryReading readingOf(const DeviceFrame& frame, int op)
{
    TryReading r;
    r.total = DorvikReadTotal;
    r.gap = DorvikByteGap;
    r.capacity = bytesToRead(frame, op);
    // The lengths an accepted reply can have, for waiting on the rest of a begun reply
    // (a counter value has a short and a long form; a block read's is known once its
    // type and mode have come).
    r.lengths = isCounterValueRead(frame) ? LengthSet{16, 20} : LengthSet{exchangeOpLengths(op).reply};
    if (op == ExchangeOp::BlockRead)
        r.lengthsOfBegun = [](std::span<const std::uint8_t> begun) {
            return begun.size() >= 13 ? LengthSet{exchangeOpLengths(DorvikExchange::blockReadReplyOp(begun)).reply}
                                      : LengthSet{exchangeOpLengths(ExchangeOp::BlockRead).reply};
        };
    return r;
}

// What one try got: its result, and whether the exchange ends with it.
DorvikOutcome classify(const DeviceFrame& frame, int op, bool monitoring, const Bytes& received, bool& final)
{
    DorvikOutcome out;
    out.tries = 1;
    final = false;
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
    LengthSet allowed{exchangeOpLengths(op).reply};
    if (frame.command() == DeviceCommand::CmdBlockRead && cut)
        allowed = LengthSet{exchangeOpLengths(DorvikExchange::blockReadReplyOp(*cut)).reply};
    else if (isCounterValueRead(frame) && monitoring)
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

DorvikExchangeTask::DorvikExchangeTask(SerialLine& line, const DeviceFrame& frame, int op, bool monitoring, int tries,
                                       bool probe, RequestId continues, bool userWaits)
    : line_(line), frame_(frame), op_(op), monitoring_(monitoring), maxTries_(std::clamp(tries, 1, DorvikMaxTries)),
      probe_(probe), userWaits_(userWaits), request_(continues != 0 ? continues : line.lateReplies().newRequest())
{
    const ExchangeOpLengths lengths = exchangeOpLengths(op);
    if (!lengths.used || lengths.frame != frame.size()) throw std::invalid_argument("frame does not fit its exchange op");
}

std::optional<LineWait> DorvikExchangeTask::step()
{
    for (;;) {
        if (!try_) {
            if (fence_) {
                try_.emplace(ReplyTry::fence(line_, *fence_, request_, DorvikReadTotal, DorvikWriteTimeout));
            } else {
                TryReading reading = readingOf(frame_, op_);
                reading.sameFrameAnswers = userWaits_;
                reading.mayFence = !probe_ && maxTries_ - out_.tries >= 2;
                try_.emplace(line_, frame_, request_, reading, DorvikWriteTimeout, probe_);
            }
        }
        if (const std::optional<LineWait> wait = try_->step()) return wait;

        if (try_->fenceFirst()) {
            fence_ = try_->fenceFirst();
            try_.reset();
            continue;
        }
        if (fence_ && !try_->forRequestAnswer()) {
            // The fence's try is one of the request's: it puts the line back in step for
            // the request's own try after it.
            noteFence(line_, *fence_, *try_);
            fence_.reset();
            ++out_.tries;
            frames_.count(*try_, true);
            out_.lateReplies += try_->lateDropped();
            try_.reset();
            if (out_.tries >= maxTries_ || line_.closedItself()) {
                out_.result = ExchangeResult::Failed;
                return std::nullopt;
            }
            continue;
        }
        // The try is over (or the fence's that brought the request's answer): classify it.
        fence_.reset();
        const int tries = out_.tries + 1;
        const int late = out_.lateReplies + try_->lateDropped();
        frames_.count(*try_, false);
        bool final = false;
        out_ = classify(frame_, op_, monitoring_, try_->received(), final);
        out_.tries = tries;
        out_.lateReplies = late;
        out_.uncertain = try_->uncertain();
        out_.request = request_;
        if (!probe_) fence_ = fenceBetweenTries(line_, request_, frame_, *try_, maxTries_ - out_.tries);
        // A line whose device went away takes no more tries.
        const bool over = final || out_.tries >= maxTries_ || line_.closedItself();
        if (over && out_.result != ExchangeResult::Answered && out_.result != ExchangeResult::EmptySlot) {
            if (!final) out_.result = ExchangeResult::Failed;
            // The relay refused the last try, and no answer came behind that refusal: it
            // was the request's own, whatever the order gave it to.
            if (!out_.reply.refused() && refusedInTheEnd(*try_, frames_)) {
                out_.reply = DeviceReply::parse(try_->droppedRefusal(), frame_.command(), LengthSet::any());
                }
        }
        try_.reset();
        if (over) return std::nullopt;
    }
}

DorvikOutcome DorvikExchange::exchange(const DeviceFrame& frame, int op, bool monitoring, int tries, bool probe,
                                       RequestId continues)
{
    DorvikExchangeTask task(line_, frame, op, monitoring, tries, probe, continues);
    runBlocking(line_, task);
    return task.outcome();
}

DorvikOutcome DorvikExchange::exchangeOnce(const DeviceFrame& frame, int op)
{
    return exchange(frame, op, false, 1);
}

} // namespace relaylink
