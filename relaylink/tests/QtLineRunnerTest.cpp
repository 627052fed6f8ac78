// Line tasks on the program's runner (the event loop) over a real pseudo-terminal: the
// task is woken when the bytes it still expects are in, not at every byte a relay on a
// real line delivers; an exchange costs one write and a few reads, and the event loop
// does not wake itself for it; and a line that holds the program's output back holds up
// neither the start of a task nor the event loop.
#include "relaylink/DorvikExchange.h"
#include "relaylink/SelvanExchange.h"
#include "relaylink/qt/QtLineRunner.h"
#include "tests/support/VirtualRelay.h"

#include <gtest/gtest.h>

#include <string>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>

using namespace relaylink;
using namespace std::chrono_literals;

namespace {

const IdNumber Station = *IdNumber::fromInt(1);

// Counts the steps of the task it runs: each is a wake-up of the task by the runner.
class CountedTask final : public LineTask {
public:
    explicit CountedTask(std::shared_ptr<LineTask> inner) : inner_(std::move(inner)) {}
    std::optional<LineWait> step() override
    {
        ++steps;
        return inner_->step();
    }
    void abandon() override { inner_->abandon(); }
    int steps = 0;

private:
    std::shared_ptr<LineTask> inner_;
};

// Runs `task` on `runner` from the event loop until it is over (at most `limit`).
bool runToEnd(QtLineRunner& runner, std::shared_ptr<LineTask> task, std::chrono::milliseconds limit)
{
    bool over = false;
    runner.start(std::move(task), [&] { over = true; }, [] {});
    QElapsedTimer clock;
    clock.start();
    while (!over && clock.elapsed() < limit.count()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return over;
}

// The read and write calls this thread has made so far: a write to the event loop's own
// wake-up descriptor, and the loop's read of it, count too.
struct ThreadCalls {
    long long reads = 0;
    long long writes = 0;
};
ThreadCalls threadCalls()
{
    ThreadCalls c;
    std::ifstream io("/proc/thread-self/io");
    for (std::string line; std::getline(io, line);) {
        if (line.rfind("syscr:", 0) == 0) c.reads = std::atoll(line.c_str() + 6);
        if (line.rfind("syscw:", 0) == 0) c.writes = std::atoll(line.c_str() + 6);
    }
    return c;
}

} // namespace

// A relay on a real line's timing hands its reply over byte by byte: the exchange is
// woken a few times a reply (its first byte, then when the rest of the envelope and of
// the data should be in), for both rules, not once a byte.
// A relay that hands its bytes over slower than the line carries them (one that pauses
// between bytes) is the same: the rest of a reply is waited for, not watched byte by byte.
TEST(QtLineRunner, AReplyComingByteByByteWakesTheExchangeAFewTimesNotAtEveryByte)
{
    constexpr int Exchanges = 5;
    for (const int baud : {19200, 4800})
    for (const char* rule : {"Dorvik", "Selvan"}) {
        SCOPED_TRACE(std::string(rule) + " at " + std::to_string(baud) + " baud");
        relaytest::VirtualRelay relay;
        relay.setPacing(relaytest::LinePacing{baud});
        QtSerialLine line;
        ASSERT_TRUE(line.open(relay.devicePath(), "COM1"));
        QtLineRunner runner(line);
        int steps = 0;
        for (int i = 0; i < Exchanges; ++i) {
            // Dorvik: the model (16 bytes); Selvan: a block of ladder lines (52 bytes).
            const DeviceFrame mr(Station, DeviceCommand::CmdModelRead, "");
            const DeviceFrame lines(Station, DeviceCommand::CmdLinesRead, "01");
            std::shared_ptr<LineTask> inner;
            std::function<bool()> answered;
            if (rule[0] == 'D') {
                auto t = std::make_shared<DorvikExchangeTask>(line, mr, ExchangeOp::ModelRead, true, DorvikMaxTries);
                answered = [t] { return t->outcome().result == ExchangeResult::Answered; };
                inner = t;
            } else {
                auto t = std::make_shared<SelvanExchangeTask>(line, lines, SelvanMaxSends);
                answered = [t] { return t->outcome().accepted(); };
                inner = t;
            }
            auto counted = std::make_shared<CountedTask>(inner);
            ASSERT_TRUE(runToEnd(runner, counted, 5000ms));
            EXPECT_TRUE(answered());
            steps += counted->steps;
        }
        const std::size_t replySize = relay.sentReplies().back().size();
        std::printf("[ figure ] %s, relay at %d baud: %d wake-ups of the exchange for %d replies of %zu bytes\n", rule,
                    baud, steps, Exchanges, replySize);
        // The write, the first byte, the rest of the envelope, the rest of the data: about
        // 4 a reply on the line's pace, 7 on a slower relay's (the pace is learnt from
        // the reply's first bytes); room for wake-ups that find bytes still on their way
        // on a loaded machine, whose relay thread hands bytes over late. Before: one or
        // more a byte.
        EXPECT_LE(steps, Exchanges * (baud == 19200 ? 8 : 10)) << "a reply of " << replySize << " bytes";
    }
}

// A monitoring program makes exchange after exchange on the runner: each hands its frame
// to the device in one write and reads its reply in a few batches (its first byte, the
// rest of the envelope, the rest of the data), and the event loop is not made to wake
// itself on the way (each notifier switched off and on, and each timer set for at once,
// costs a write to its wake-up descriptor and a read of it), for both rules, on a relay
// that hands its replies over byte by byte as a real line does.
TEST(QtLineRunner, AnExchangeWritesItsFrameOnceAndReadsItsReplyInAFewBatches)
{
    constexpr int Exchanges = 10;
    for (const char* rule : {"Dorvik", "Selvan"}) {
        SCOPED_TRACE(rule);
        relaytest::VirtualRelay relay;
        relay.setPacing(relaytest::LinePacing{});
        QtSerialLine line;
        ASSERT_TRUE(line.open(relay.devicePath(), "COM1"));
        QtLineRunner runner(line);
        const DeviceFrame mr(Station, DeviceCommand::CmdModelRead, "");
        const DeviceFrame states(Station, DeviceCommand::CmdStateRead, "MFF");
        const ThreadCalls before = threadCalls();
        for (int i = 0; i < Exchanges; ++i) {
            std::shared_ptr<LineTask> task;
            std::function<bool()> answered;
            if (rule[0] == 'D') {
                auto t = std::make_shared<DorvikExchangeTask>(line, mr, ExchangeOp::ModelRead, true, DorvikMaxTries);
                answered = [t] { return t->outcome().result == ExchangeResult::Answered; };
                task = t;
            } else {
                auto t = std::make_shared<SelvanExchangeTask>(line, states, SelvanMaxSends);
                answered = [t] { return t->outcome().accepted(); };
                task = t;
            }
            ASSERT_TRUE(runToEnd(runner, task, 5000ms));
            EXPECT_TRUE(answered());
        }
        const ThreadCalls after = threadCalls();
        const long long writes = after.writes - before.writes, reads = after.reads - before.reads;
        std::printf("[ figure ] %s: %lld writes and %lld reads for %d exchanges\n", rule, writes, reads, Exchanges);
        EXPECT_EQ(writes, Exchanges) << "one write a frame, and none to wake the event loop";
        // Before: about 9 writes and 12 reads an exchange.
        EXPECT_LE(reads, Exchanges * 6);
    }
}

// The line holds the program's output back (a device that stops the flow): a task
// started on the runner returns at once (its write waits for nothing), the event loop
// runs on, and once the line lets the frame go the exchange gets its answer.
TEST(QtLineRunner, ALineThatHoldsTheOutputBackHoldsUpNeitherTheTasksStartNorTheEventLoop)
{
    for (const char* rule : {"Dorvik", "Selvan"}) {
        SCOPED_TRACE(rule);
        relaytest::VirtualRelay relay;
        QtSerialLine line;
        ASSERT_TRUE(line.open(relay.devicePath(), "COM1"));
        QtLineRunner runner(line);
        const DeviceFrame mr(Station, DeviceCommand::CmdModelRead, "");
        std::shared_ptr<LineTask> task;
        std::function<bool()> answered;
        if (rule[0] == 'D') {
            auto t = std::make_shared<DorvikExchangeTask>(line, mr, ExchangeOp::ModelRead, true, DorvikMaxTries);
            answered = [t] { return t->outcome().result == ExchangeResult::Answered; };
            task = t;
        } else {
            auto t = std::make_shared<SelvanExchangeTask>(line, mr, SelvanMaxSends);
            answered = [t] { return t->outcome().accepted(); };
            task = t;
        }
        relay.holdProgramOutput(true);
        bool over = false;
        QElapsedTimer clock;
        clock.start();
        runner.start(task, [&] { over = true; }, [] {});
        const qint64 startTook = clock.elapsed();
        // Generous: a write that waits takes its whole limit of 800 ms.
        EXPECT_LT(startTook, 400) << "the start waited for the held line";
        // The event loop turns while the line is held.
        int turns = 0;
        QElapsedTimer held;
        held.start();
        while (held.elapsed() < 200) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            ++turns;
        }
        EXPECT_GT(turns, 1);
        relay.holdProgramOutput(false);
        while (!over && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        ASSERT_TRUE(over);
        EXPECT_TRUE(answered());
        EXPECT_TRUE(line.isOpen());
    }
}
