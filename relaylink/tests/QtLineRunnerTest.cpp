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
#include <QEventLoop>

#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <poll.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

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
// still ends it; and a read that waits afterwards takes a lone byte (no reply's end) once
// its time is up.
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
        std::size_t got = 0;
        for (int i = 0; i < 10 && got == 0; ++i) got = line.read(into, Millis{300});
        EXPECT_EQ(got, 1u);
        late.join();
    }
}

// A relay that answers steadily, then not as it did: each reply is still taken as it
// comes, a refusal (shorter than the answer), a reply begun later, replies begun sooner, a
// device pulled while the reply is awaited; and the line goes on reading the replies
// after each.
TEST(QtLineRunner, RepliesAreTakenWhateverTheRelayDoes)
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

// A relay that answers the polls at once, then is busy 2.7 s over the first frame of a
// state read ("CR M") and answers the frames written meanwhile right behind it, in order:
// the read's tries fail (until the line has learnt how late the relay can be), and the
// state read that follows at once ("CR T", whose answer has the same length) takes its own
// answer, never one of "CR M"'s, through the real line and each program's exchange task on
// the runner, round after round. (Before, "CR T" went out as soon as "CR M"'s tries were
// over and took the first reply of the pile.)
TEST(QtLineRunner, AStateReadBehindAPileOfAnotherReadsRepliesTakesItsOwn)
{
    for (const char* rule : {"Selvan", "Dorvik"}) {
        SCOPED_TRACE(rule);
        relaytest::VirtualRelay relay;
        relay.with([](relaytest::RelayDevice& d) {
            d.state.states['M'] = "111111111111111";
            d.state.states['T'] = "010000000000000";
            d.state.states['I'] = "000000000000";
            d.state.states['Q'] = "00000000";
        });
        QtSerialLine line;
        ASSERT_TRUE(line.open(relay.devicePath(), "COM1"));
        QtLineRunner runner(line);
        // The states of a read, or nothing when it got no answer.
        const auto read = [&](const char* kind, int op) -> std::optional<std::string> {
            const DeviceFrame frame(Station, DeviceCommand::CmdStateRead, std::string(kind) + "FF");
            if (rule[0] == 'D') {
                auto t = std::make_shared<DorvikExchangeTask>(line, frame, op, true, DorvikMaxTries);
                if (!runToEnd(runner, t, 10000ms)) return std::nullopt;
                if (t->outcome().result != ExchangeResult::Answered) return std::nullopt;
                return std::string(t->outcome().reply.data());
            }
            auto t = std::make_shared<SelvanExchangeTask>(line, frame, SelvanMaxSends);
            if (!runToEnd(runner, t, 10000ms)) return std::nullopt;
            if (!t->outcome().accepted()) return std::nullopt;
            return std::string(t->outcome().reply.data());
        };
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE("round " + std::to_string(round + 1));
            for (int i = 0; i < 5; ++i) ASSERT_TRUE(read(i % 2 ? "I" : "Q", i % 2 ? ExchangeOp::StateRead12 : ExchangeOp::StateRead8));
            relay.injectFault("CRMFF", relaytest::RelayFault::late(2700ms));
            // Its tries fail, or, once the line has learnt how late the relay can be, wait
            // for its answer.
            const std::optional<std::string> markers = read("M", ExchangeOp::StateRead15);
            if (markers) {
                EXPECT_EQ(*markers, "111111111111111");
            }
            const std::optional<std::string> timers = read("T", ExchangeOp::StateRead15);
            ASSERT_TRUE(timers.has_value());
            EXPECT_EQ(*timers, "010000000000000") << "the timers' read took the markers' states";
        }
    }
}

namespace {

// How a relay's replies reach the program in one case of the test below.
struct HandOverRow {
    const char* name;
    relaytest::HandOver handOver;
    Millis relayTimeFirst;  // the relay's time for the first exchanges
    int promptFrom;         // from this exchange on the relay's time is 3 ms
};

void PrintTo(const HandOverRow& r, std::ostream* os) { *os << r.name; }

struct HandedOver : ::testing::TestWithParam<HandOverRow> {};

// When the relay's `count`-th reply since its recording was cleared ended (its last byte
// on the terminal): the relay's thread notes it just after the write.
std::optional<std::chrono::steady_clock::time_point> replyEnd(relaytest::VirtualRelay& relay, std::size_t count)
{
    for (int i = 0; i < 100; ++i) {
        const auto ends = relay.replyEnds();
        if (ends.size() >= count) return ends[count - 1];
        std::this_thread::sleep_for(10ms);
    }
    return std::nullopt;
}

// One try of a long read (Selvan: a PWM parameter record, 103 bytes; Dorvik: a PWM item,
// 106 bytes) by `rule`'s exchange, and whether it was answered.
std::pair<std::shared_ptr<LineTask>, std::function<bool()>> longRead(const char* rule, QtSerialLine& line)
{
    if (rule[0] == 'D') {
        auto t = std::make_shared<DorvikExchangeTask>(line, DeviceFrame(Station, DeviceCommand::CmdItemRead, "P01"),
                                                      ExchangeOp::ItemReadP, true, 1);
        return {t, [t] { return t->outcome().result == ExchangeResult::Answered; }};
    }
    auto t = std::make_shared<SelvanExchangeTask>(line, DeviceFrame(Station, DeviceCommand::CmdParamRead, "P01"), 1);
    return {t, [t] { return t->outcome().accepted(); }};
}

} // namespace

// A long reply (Selvan: a PWM parameter record, 103 bytes; Dorvik: a PWM item, 106 bytes)
// handed over whole, as a USB serial adapter hands over what it gathered, or in parts some
// time apart (its latency timer, a relay that pauses): the exchange takes it as soon as its
// last byte is in, for both rules, on the runner and blocking, whatever the relay's lead,
// and it is woken once a reply (once its end is in). Dorvik's try ends at a pause of 60 ms
// between a reply's bytes, so its rows are those whose parts come closer together (a
// reply paused longer is its next try's: see DorvikTryEndsAtAPauseInAReplyWhoseEndNeverComes). Before
// the minimum count, a reply on the runner was read at an estimate of when it would be
// whole: one in parts was woken at estimates that came too soon and read at one too late (35 ms
// after its last byte for parts 50 ms apart, 230 ms for 200 ms), and a relay that had
// answered late was read at its old lead once it was prompt again.
TEST_P(HandedOver, AReplyIsTakenAsSoonAsItsLastByteIsIn)
{
    using Clock = std::chrono::steady_clock;
    const HandOverRow& row = GetParam();
    constexpr int Exchanges = 12;
    for (const bool onRunner : {true, false})
    for (const char* rule : {"Dorvik", "Selvan"}) {
        if (rule[0] == 'D' && row.handOver.apart > DorvikByteGap) continue;
        SCOPED_TRACE(std::string(rule) + (onRunner ? " on the runner" : " blocking"));
        relaytest::VirtualRelay relay;
        if (rule[0] == 'D') relay.with([](relaytest::RelayDevice& d) { d.state.settings = "10000"; });
        relaytest::LinePacing pacing{19200, row.relayTimeFirst, row.handOver};
        relay.setPacing(pacing);
        QtSerialLine line;
        ASSERT_TRUE(line.open(relay.devicePath(), "COM1"));
        QtLineRunner runner(line);
        const Millis tryTime = rule[0] == 'D' ? DorvikReadTotal : SelvanReplyWait;
        std::vector<long long> delays;   // us from the reply's last byte to the exchange's end
        int steps = 0;
        for (int i = 0; i < Exchanges; ++i) {
            if (i == row.promptFrom) {
                pacing.relayTime = 3ms;
                relay.setPacing(pacing);
            }
            relay.clearRecording();
            const auto [task, answered] = longRead(rule, line);
            auto counted = std::make_shared<CountedTask>(task);
            Clock::time_point over{};
            const Clock::time_point start = Clock::now();
            if (onRunner) {
                bool done = false;
                runner.start(counted, [&] {
                    over = Clock::now();
                    done = true;
                }, [] {});
                QElapsedTimer clock;
                clock.start();
                while (!done && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
                ASSERT_TRUE(done);
            } else {
                runBlocking(line, *counted);
                over = Clock::now();
            }
            const auto end = replyEnd(relay, 1);
            ASSERT_TRUE(end);
            ASSERT_GE(relay.sentReplies().front().size(), 100u);
            if (!answered()) {
                // The exchange's one try began after `start`: a reply whole well before the
                // try's time from then (the relay notes its end just before it writes the
                // last byte: 50 ms for that write) was in before the try was over, and is
                // taken. One that a busy machine's relay thread ended later is the machine's
                // doing: said, and the line's memory of it cleared for the next exchange.
                ASSERT_GE(*end - start, tryTime - 50ms) << "exchange " << i << ": a reply in before the try's time was not taken";
                std::printf("[ observed ] %s, %s: exchange %d's reply ended %lld ms after it began (the try's time %lld "
                            "ms): the relay's thread was held up\n",
                            rule, onRunner ? "runner" : "blocking", i,
                            static_cast<long long>(std::chrono::duration_cast<Millis>(*end - start).count()),
                            static_cast<long long>(tryTime.count()));
                line.lateReplies().clear();
                continue;
            }
            delays.push_back(std::chrono::duration_cast<std::chrono::microseconds>(over - *end).count());
            steps += counted->steps;
        }
        ASSERT_FALSE(delays.empty()) << "no exchange's reply came within its try's time";
        std::sort(delays.begin(), delays.end());
        std::printf("[ figure ] %s, %s, %s: a reply taken %.1f ms (median), %.1f ms (worst) after its last byte; %.1f "
                    "wake-ups a reply\n",
                    row.name, rule, onRunner ? "runner" : "blocking", delays[delays.size() / 2] / 1000.0,
                    delays.back() / 1000.0, static_cast<double>(steps) / static_cast<double>(delays.size()) - 1.0);
        // Bounded by the protocol alone, so that a loaded machine keeps it (the benchmark
        // has the figures): no reply waited for until its try's time.
        EXPECT_LT(delays.back(), std::chrono::duration_cast<std::chrono::microseconds>(tryTime).count());
        // The write, then the reply once it is whole (room for one more).
        EXPECT_LE(steps, static_cast<int>(delays.size()) * 3);
    }
}

INSTANTIATE_TEST_SUITE_P(
    QtLineRunner, HandedOver,
    ::testing::Values(HandOverRow{"Whole", relaytest::HandOver{1}, 3ms, 0},
                      HandOverRow{"WholeFromARelayPromptAfterALead", relaytest::HandOver{1}, 100ms, 9},
                      HandOverRow{"TwoParts16msApart", relaytest::HandOver{2, 16ms}, 3ms, 0},
                      HandOverRow{"TwoParts50msApart", relaytest::HandOver{2, 50ms}, 3ms, 0},
                      HandOverRow{"TwoUnevenParts40msApartWithJitter", relaytest::HandOver{2, 40ms, true, 15ms},
                                  3ms, 0},
                      HandOverRow{"TwoParts200msApart", relaytest::HandOver{2, 200ms}, 3ms, 0}),
    [](const ::testing::TestParamInfo<HandOverRow>& i) { return std::string(i.param.name); });

// The thread that waits for a reply coming byte by byte (a UART without a receive FIFO)
// is not woken at each byte, on the runner and blocking, for both rules: the kernel wakes
// a thread that waits on the terminal whenever bytes come, to check the terminal's count.
// Long replies (Selvan: a PWM parameter record, 103 bytes; Dorvik: a PWM item, 106 bytes),
// each still taken whole at the first try and as soon as its last byte is in. Counted
// from the thread itself, the times it went to sleep (a loaded machine adds switches it
// did not ask for); the median of the exchanges, so that the first, while the line learns
// how its device hands bytes over, and a few slowed by the machine count for little.
TEST(QtLineRunner, AReplyComingByteByByteDoesNotWakeTheWaitingThreadAtEveryByte)
{
    constexpr int Exchanges = 9;
    const auto sleeps = [] {
        rusage u{};
        ::getrusage(RUSAGE_THREAD, &u);
        return static_cast<long>(u.ru_nvcsw);
    };
    for (const bool onRunner : {true, false})
    for (const char* rule : {"Dorvik", "Selvan"}) {
        SCOPED_TRACE(std::string(rule) + (onRunner ? " on the runner" : " blocking"));
        relaytest::VirtualRelay relay;
        if (rule[0] == 'D') relay.with([](relaytest::RelayDevice& d) { d.state.settings = "10000"; });
        relay.setPacing(relaytest::LinePacing{});
        QtSerialLine line;
        ASSERT_TRUE(line.open(relay.devicePath(), "COM1"));
        QtLineRunner runner(line);
        std::vector<long> perReply;
        std::vector<long long> delays;   // us from the reply's last byte to the exchange's end
        for (int i = 0; i < Exchanges; ++i) {
            relay.clearRecording();
            const auto [task, answered] = longRead(rule, line);
            const long before = sleeps();
            if (onRunner) {
                // The event loop sleeps until the runner wakes the task.
                QEventLoop loop;
                bool over = false;
                QTimer::singleShot(5000, &loop, &QEventLoop::quit);
                runner.start(task, [&] {
                    over = true;
                    loop.quit();
                }, [&] { loop.quit(); });
                if (!over) loop.exec();
                ASSERT_TRUE(over);
            } else {
                runBlocking(line, *task);
            }
            const auto taken = std::chrono::steady_clock::now();
            perReply.push_back(sleeps() - before);
            ASSERT_TRUE(answered()) << "exchange " << i;
            const auto end = replyEnd(relay, 1);
            ASSERT_TRUE(end);
            delays.push_back(std::chrono::duration_cast<std::chrono::microseconds>(taken - *end).count());
        }
        ASSERT_GE(relay.sentReplies().back().size(), 100u);
        std::sort(perReply.begin(), perReply.end());
        std::sort(delays.begin(), delays.end());
        const long median = perReply[perReply.size() / 2];
        std::printf("[ figure ] %s, %s: the waiting thread slept %ld times a reply (median), %ld at most; a reply "
                    "taken %.1f ms (median), %.1f ms (worst) after its last byte\n",
                    rule, onRunner ? "runner" : "blocking", median, perReply.back(), delays[delays.size() / 2] / 1000.0,
                    delays.back() / 1000.0);
        // A few a reply: the terminal hands the reply over once its end is in. Before the
        // minimum count: once a byte (about 100 a reply).
        EXPECT_LE(median, 12);
        // Bounded by the protocol alone, so that a loaded machine keeps it (the benchmark
        // has the figures): no reply waited for until its try's time.
        const Millis tryTime = rule[0] == 'D' ? DorvikReadTotal : SelvanReplyWait;
        EXPECT_LT(delays.back(), std::chrono::duration_cast<std::chrono::microseconds>(tryTime).count());
    }
}

namespace {

// How the line in one case of the test below hands a reply's bytes over.
struct LineKindRow {
    const char* name;
    relaytest::HandOver handOver;
};

void PrintTo(const LineKindRow& r, std::ostream* os) { *os << r.name; }

struct ShortReply : ::testing::TestWithParam<LineKindRow> {};

} // namespace

// A reply shorter than the one awaited ends the exchange's try as soon as it is whole, not
// at the try's time (Selvan 800 ms, Dorvik 600 ms), for both rules, on the runner and
// blocking, on every kind of line: an answer one byte short (the next try is answered),
// a refusal behind noise that looks like an answer's head ("STX #", then the refusal), and
// a 12-byte answer while a state read's 25 bytes are awaited (the test's own relay sends
// both of these, the virtual relay keeping silent). Before, the line waited for the bytes
// the awaited answer has, and the try ran to its time (Dorvik's, to its 60 ms between
// bytes). Bounded by the try's time alone, from the frame heard: the figures are in the
// reply hand-over benchmark.
TEST_P(ShortReply, IsTakenAsSoonAsItIsWhole)
{
    using Clock = std::chrono::steady_clock;
    const LineKindRow& row = GetParam();
    const DeviceFrame states(Station, DeviceCommand::CmdStateRead, "MFF");   // a 25-byte answer
    const Bytes falseHead{STX, '#'};
    const Bytes shortAnswer = DeviceReply::build(Station, DeviceCommand::CmdStateRead, "01");
    ASSERT_EQ(shortAnswer.size(), 12u);
    enum class Kind { OneByteShort, RefusalBehindAFalseHead, TwelveBytesFor25 };
    struct Case {
        const char* name;
        Kind kind;
    };
    const Case cases[] = {{"an answer one byte short", Kind::OneByteShort},
                          {"a refusal behind a false head", Kind::RefusalBehindAFalseHead},
                          {"a 12-byte answer while 25 bytes are awaited", Kind::TwelveBytesFor25}};
    for (const bool onRunner : {true, false})
    for (const char* rule : {"Dorvik", "Selvan"})
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(rule) + (onRunner ? " on the runner, " : " blocking, ") + c.name);
        const Millis tryTime = rule[0] == 'D' ? DorvikReadTotal : SelvanReplyWait;
        relaytest::VirtualRelay relay;
        relay.setPacing(relaytest::LinePacing{19200, 3ms, row.handOver});
        QtSerialLine line;
        ASSERT_TRUE(line.open(relay.devicePath(), "COM1"));
        QtLineRunner runner(line);
        switch (c.kind) {
        case Kind::OneByteShort: relay.injectFault("CR", relaytest::RelayFault::shortReply()); break;
        case Kind::RefusalBehindAFalseHead:
            // Held until the test's own relay has sent the false head: the order is the test's.
            relay.injectFault("CR", relaytest::RelayFault::refuseHeld('1'));
            break;
        case Kind::TwelveBytesFor25: relay.injectFault("CR", relaytest::RelayFault::silence()); break;
        }
        // The test's own relay: the bytes it sends as the first frame is heard.
        std::optional<Clock::time_point> sent;
        std::thread own([&] {
            if (!relay.waitForFrames(1, 5000ms)) return;
            if (c.kind == Kind::RefusalBehindAFalseHead) {
                relay.send(falseHead);
                sent = Clock::now();
                // The refusal 30 ms behind the head, as a relay that answers after noise.
                std::this_thread::sleep_for(30ms);
                relay.releaseLateReplies();
            } else if (c.kind == Kind::TwelveBytesFor25) {
                relay.sendHandedOver(shortAnswer, row.handOver);
                sent = Clock::now();
            }
        });
        std::shared_ptr<LineTask> task;
        std::function<int()> tries;
        std::function<bool()> answered, refused;
        if (rule[0] == 'D') {
            auto t = std::make_shared<DorvikExchangeTask>(line, states, ExchangeOp::StateRead15, true, DorvikMaxTries);
            tries = [t] { return t->outcome().tries; };
            answered = [t] { return t->outcome().result == ExchangeResult::Answered; };
            refused = [] { return false; };
            task = t;
        } else {
            auto t = std::make_shared<SelvanExchangeTask>(line, states, SelvanMaxSends);
            tries = [t] { return t->outcome().sends; };
            answered = [t] { return t->outcome().accepted(); };
            refused = [t] { return t->outcome().refused(); };
            task = t;
        }
        Clock::time_point over{};
        if (onRunner) {
            bool done = false;
            runner.start(task, [&] {
                over = Clock::now();
                done = true;
            }, [] {});
            QElapsedTimer clock;
            clock.start();
            while (!done && clock.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
            ASSERT_TRUE(done);
        } else {
            runBlocking(line, *task);
            over = Clock::now();
        }
        own.join();
        const auto heard = relay.receivedTimes();
        ASSERT_FALSE(heard.empty());
        // The first try's end: the next frame heard, or the exchange's end.
        const Clock::time_point firstTryOver = heard.size() > 1 ? heard[1] : over;
        if (c.kind == Kind::RefusalBehindAFalseHead) {
            const auto ends = relay.replyEnds();
            ASSERT_TRUE(sent && !ends.empty() && *sent < ends.front()) << "the false head did not go before the refusal";
            // Dorvik tries again after a refusal; Selvan reports it.
            if (rule[0] == 'D') {
                EXPECT_TRUE(answered());
                EXPECT_EQ(tries(), 2);
            } else {
                EXPECT_TRUE(refused());
                EXPECT_EQ(tries(), 1);
            }
        } else {
            // The short reply fails its try; the next is answered.
            EXPECT_TRUE(answered());
            EXPECT_EQ(tries(), 2);
        }
        EXPECT_LT(firstTryOver - heard.front(), tryTime) << "the try ran to its time";
    }
}

INSTANTIATE_TEST_SUITE_P(
    QtLineRunner, ShortReply,
    ::testing::Values(LineKindRow{"ByteByByte", relaytest::HandOver{}},
                      LineKindRow{"FifoOf8", relaytest::HandOver{.fifo = 8}},
                      LineKindRow{"Whole", relaytest::HandOver{1}},
                      LineKindRow{"TwoParts16msApart", relaytest::HandOver{2, 16ms}}),
    [](const ::testing::TestParamInfo<LineKindRow>& i) { return std::string(i.param.name); });

// Dorvik's try ends at a pause of 60 ms between a reply's bytes on the serial line too: a
// state read answered by a reply whose ETX is lost (the test's own relay sends it as the
// frame is heard, the virtual relay keeping silent to that frame) ends its try well before
// the try's 600 ms, on the runner and blocking, the next try answered; the line is told
// the reader's pause as the try does (setReplyGap). Before, the line handed the reply
// over at the try's time, 600 ms after the frame. Bounded by the try's time alone: the
// reply hand-over benchmark has the figures.
TEST(QtLineRunner, DorvikTryEndsAtAPauseInAReplyWhoseEndNeverComes)
{
    using Clock = std::chrono::steady_clock;
    const DeviceFrame states(Station, DeviceCommand::CmdStateRead, "MFF");   // a 25-byte answer
    const Bytes answer = DeviceReply::build(Station, DeviceCommand::CmdStateRead, "000000000000000");
    const Bytes unended(answer.begin(), answer.end() - 1);
    for (const bool onRunner : {true, false})
    for (const relaytest::HandOver handOver : {relaytest::HandOver{}, relaytest::HandOver{1}}) {
        SCOPED_TRACE(std::string(onRunner ? "on the runner, " : "blocking, ")
                     + (handOver.pieces == 0 ? "byte by byte" : "whole"));
        relaytest::VirtualRelay relay;
        relay.setPacing(relaytest::LinePacing{19200, 3ms, handOver});
        relay.injectFault("CR", relaytest::RelayFault::silence());
        QtSerialLine line;
        ASSERT_TRUE(line.open(relay.devicePath(), "COM1"));
        line.setReplyGap(DorvikByteGap);
        QtLineRunner runner(line);
        std::optional<Clock::time_point> last;
        std::thread own([&] {
            if (relay.waitForFrames(1, 5000ms)) last = relay.sendHandedOver(unended, handOver);
        });
        auto task = std::make_shared<DorvikExchangeTask>(line, states, ExchangeOp::StateRead15, true, DorvikMaxTries);
        if (onRunner) {
            ASSERT_TRUE(runToEnd(runner, task, 5000ms));
        } else {
            runBlocking(line, *task);
        }
        own.join();
        ASSERT_TRUE(last);
        EXPECT_EQ(task->outcome().result, ExchangeResult::Answered);
        EXPECT_EQ(task->outcome().tries, 2);
        const auto heard = relay.receivedTimes();
        ASSERT_EQ(heard.size(), 2u);
        const auto tryEnded = heard[1] - *last;
        std::printf("[ figure ] %s, %s: the try ended %lld ms after the reply's last byte (the next frame heard)\n",
                    onRunner ? "runner" : "blocking", handOver.pieces == 0 ? "byte by byte" : "whole",
                    static_cast<long long>(std::chrono::duration_cast<Millis>(tryEnded).count()));
        EXPECT_GE(tryEnded, DorvikByteGap) << "before the pause was over";
        EXPECT_LT(heard[1] - heard[0], DorvikReadTotal / 2) << "not well before the try's time";
    }
}
