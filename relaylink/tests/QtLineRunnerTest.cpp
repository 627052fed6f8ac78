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

#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <memory>
#include <poll.h>
#include <thread>
#include <unistd.h>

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

// A pseudo-terminal whose far end the test plays itself, to hand a reply over in the
// parts it chooses, when it chooses.
class PlayedRelay {
public:
    PlayedRelay()
    {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0)
            if (const char* name = ::ptsname(master_)) path_ = name;
    }
    ~PlayedRelay()
    {
        if (master_ >= 0) ::close(master_);
    }
    PlayedRelay(const PlayedRelay&) = delete;
    PlayedRelay& operator=(const PlayedRelay&) = delete;

    const std::string& devicePath() const { return path_; }
    // The frame the program wrote, read up to its ETX (empty after a second without it).
    Bytes heardFrame()
    {
        Bytes frame;
        pollfd p{master_, POLLIN, 0};
        while ((frame.empty() || frame.back() != ETX) && ::poll(&p, 1, 1000) > 0) {
            std::uint8_t byte = 0;
            if (::read(master_, &byte, 1) != 1) break;
            frame.push_back(byte);
        }
        return frame;
    }
    void send(std::span<const std::uint8_t> bytes)
    {
        if (::write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) ADD_FAILURE() << "not sent";
    }

private:
    int master_ = -1;
    std::string path_;
};

} // namespace

// A relay on a real line's timing hands its reply over byte by byte: the exchange is
// woken a few times a reply (once its STX and mark are in, then when the rest should be
// in), for both rules, not once a byte.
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
        // The write, the reply's STX and mark, the rest: about 3 a reply on the line's
        // pace, 4 or 5 on a slower relay's (the pace is learnt from
        // the reply's first bytes); room for wake-ups that find bytes still on their way
        // on a loaded machine, whose relay thread hands bytes over late. Before: one or
        // more a byte.
        EXPECT_LE(steps, Exchanges * (baud == 19200 ? 8 : 10)) << "a reply of " << replySize << " bytes";
    }
}

// A monitoring program makes exchange after exchange on the runner: each hands its frame
// to the device in one write and reads its reply in a few batches (its STX and mark, the
// rest), and the event loop is not made to wake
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

// A reply's first byte alone does not wake the exchange: what it can do with it is wait
// for the mark, which tells how long the reply is. Once the mark is in, the reply is
// handled as soon as it is whole; a last byte that comes alone, long after the others,
// still ends it; and a read that waits afterwards takes a lone byte as it comes.
TEST(QtLineRunner, AReplysFirstByteAloneDoesNotWakeTheExchange)
{
    const DeviceFrame frame(Station, DeviceCommand::CmdModelRead, "");
    const Bytes reply = assembleEnvelope(AcceptedMark, Station, 'M', 'R', "1234");
    struct Case {
        const char* what;
        std::size_t first;   // the bytes handed over at once
        int maxSteps;        // the write, and each wake-up of the exchange
    };
    for (const Case& c : {Case{"the first byte alone", 1, 2}, Case{"all but the last byte", reply.size() - 1, 0}}) {
        SCOPED_TRACE(c.what);
        PlayedRelay relay;
        QtSerialLine line;
        ASSERT_TRUE(line.open(relay.devicePath(), "COM1"));
        QtLineRunner runner(line);
        TryReading reading;
        reading.total = Millis{1000};
        reading.capacity = 64;
        reading.lengths = LengthSet{static_cast<int>(reply.size())};
        auto exchange = std::make_shared<ReplyTry>(line, frame, line.lateReplies().newRequest(), reading, Millis{1000});
        auto counted = std::make_shared<CountedTask>(exchange);
        bool over = false;
        runner.start(counted, [&] { over = true; }, [] {});
        ASSERT_EQ(relay.heardFrame(), Bytes(frame.bytes().begin(), frame.bytes().end()));
        const std::span<const std::uint8_t> bytes(reply);
        relay.send(bytes.first(c.first));
        QTimer::singleShot(40, [&] { relay.send(bytes.subspan(c.first)); });
        QElapsedTimer clock;
        clock.start();
        while (!over && clock.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        ASSERT_TRUE(over);
        EXPECT_TRUE(exchange->whole());
        EXPECT_EQ(exchange->received(), reply);
        if (c.maxSteps > 0) {
            EXPECT_LE(counted->steps, c.maxSteps);
        }

        // A byte that comes alone while a read waits for input.
        std::thread late([&] {
            std::this_thread::sleep_for(50ms);
            const std::uint8_t lone = 'x';
            relay.send(std::span(&lone, 1));
        });
        std::array<std::uint8_t, 4> into{};
        EXPECT_EQ(line.read(into, Millis{3000}), 1u);
        late.join();
    }
}

// A relay that begins its replies at a steady time has each read once it should be whole,
// without a wake-up for its first bytes. What does not come at that time is still taken as
// it comes: a refusal (shorter), a reply begun later, one begun sooner (read at the time
// the relay had kept), a device pulled while the reply is awaited; and the line goes on
// reading the replies after each.
TEST(QtLineRunner, RepliesReadOnceTheyShouldBeWholeAreTakenWhateverTheRelayDoes)
{
    for (const char* rule : {"Dorvik", "Selvan"}) {
        SCOPED_TRACE(rule);
        relaytest::VirtualRelay relay;
        relay.setPacing(relaytest::LinePacing{});
        QtSerialLine line;
        ASSERT_TRUE(line.open(relay.devicePath(), "COM1"));
        QtLineRunner runner(line);
        // Dorvik: the model read (16 bytes); Selvan: a state read (25 bytes).
        const DeviceFrame frame = rule[0] == 'D' ? DeviceFrame(Station, DeviceCommand::CmdModelRead, "")
                                                 : DeviceFrame(Station, DeviceCommand::CmdStateRead, "MFF");
        const std::string letters = rule[0] == 'D' ? "MR" : "CR";
        struct Outcome {
            bool answered = false;
            bool refused = false;
            int tries = 0;
        };
        const auto exchange = [&]() -> Outcome {
            Outcome o;
            if (rule[0] == 'D') {
                auto t = std::make_shared<DorvikExchangeTask>(line, frame, ExchangeOp::ModelRead, true, DorvikMaxTries);
                if (!runToEnd(runner, t, 5000ms)) return o;
                o.answered = t->outcome().result == ExchangeResult::Answered;
                o.tries = t->outcome().tries;
            } else {
                auto t = std::make_shared<SelvanExchangeTask>(line, frame, SelvanMaxSends);
                if (!runToEnd(runner, t, 5000ms)) return o;
                o.answered = t->outcome().accepted();
                o.refused = t->outcome().refused();
                o.tries = t->outcome().sends;
            }
            return o;
        };
        const auto steadily = [&](int exchanges) {
            for (int i = 0; i < exchanges; ++i) {
                const Outcome o = exchange();
                EXPECT_TRUE(o.answered);
                EXPECT_EQ(o.tries, 1);
            }
        };
        steadily(12);

        relay.injectFault(letters, relaytest::RelayFault::refuse('1'));
        const Outcome refused = exchange();
        if (rule[0] == 'D') {
            EXPECT_TRUE(refused.answered) << "a refusal is a failed try, the next is answered";
            EXPECT_EQ(refused.tries, 2);
        } else {
            EXPECT_TRUE(refused.refused);
            EXPECT_EQ(refused.tries, 1);
        }
        steadily(10);

        relay.setPacing(relaytest::LinePacing{19200, Millis{0}});
        SCOPED_TRACE("the relay answers sooner");
        steadily(20);

        relay.injectFault(letters, relaytest::RelayFault::late(Millis{40}));
        const Outcome later = exchange();
        EXPECT_TRUE(later.answered) << "a reply begun 40 ms later than the others";
        EXPECT_EQ(later.tries, 1);
        steadily(10);

        relay.injectFault(letters, relaytest::RelayFault::hangUp());
        const Outcome pulled = exchange();
        EXPECT_FALSE(pulled.answered);
        EXPECT_FALSE(line.isOpen()) << "the device pulled while its reply was awaited";
    }
}
