// Exchanges written as straight code (LineCoroutine) on a runner woken by a virtual clock,
// and the runner's rule that a task's owner is never called back from inside the call
// that started the task.
#include "relaylink/DorvikExchange.h"
#include "relaylink/LineCoroutine.h"
#include "tests/support/ScriptedSerialLine.h"
#include "tests/support/VirtualLineRunner.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace relaylink;
using relaytest::RelayDevice;
using relaytest::RelayFault;
using relaytest::ScriptedSerialLine;
using relaytest::VirtualLineRunner;
using namespace std::chrono_literals;

namespace {

const IdNumber Station = *IdNumber::fromInt(1);
const DeviceFrame ModelRead(Station, DeviceCommand::CmdModelRead, "");
const DeviceFrame SystemRead(Station, DeviceCommand::CmdSystemRead, "");
const DeviceFrame IdRead(Station, DeviceCommand::CmdIdRead, "");

struct Read {
    DeviceFrame frame;
    int op;
};
const Read Model{ModelRead, ExchangeOp::ModelRead};
const Read System{SystemRead, ExchangeOp::SystemRead};
const Read Id{IdRead, ExchangeOp::IdRead};

struct OnARunner : ::testing::Test {
    RelayDevice relay;
    ScriptedSerialLine line{ScriptedSerialLine::relay(relay)};
    std::shared_ptr<VirtualLineRunner> runner = std::make_shared<VirtualLineRunner>(line);
    OnARunner() { relay.state.settings = "10000"; }

    // The runner to await on, or none (blocking).
    std::shared_ptr<LineRunner> on(bool blocking) const { return blocking ? nullptr : runner; }

    std::vector<std::string> writtenCommands() const
    {
        std::vector<std::string> out;
        for (const Bytes& f : line.written) out.emplace_back(f.begin() + 5, f.begin() + 7);
        return out;
    }
};

// Counts the locals alive in coroutines, to see them destroyed when one is left.
struct Local {
    int& alive;
    explicit Local(int& a) : alive(a) { ++alive; }
    ~Local() { --alive; }
    Local(const Local&) = delete;
    Local& operator=(const Local&) = delete;
};

LineCoroutine<DorvikOutcome> exchange(std::shared_ptr<LineRunner> runner, SerialLine& line, Read r, int tries = DorvikMaxTries)
{
    const auto task = co_await exchangeOn(runner, line, std::make_shared<DorvikExchangeTask>(line, r.frame, r.op, false, tries));
    co_return task->outcome();
}

// Reads `reads` in order through a nested coroutine each, noting each result; stops at the
// first that fails.
LineCoroutine<int> readAll(std::shared_ptr<LineRunner> runner, SerialLine& line, std::vector<Read> reads,
                           std::vector<ExchangeResult>& results, int& alive, int tries = DorvikMaxTries)
{
    const Local local(alive);
    int answered = 0;
    for (const Read& r : reads) {
        const DorvikOutcome o = co_await exchange(runner, line, r, tries);
        results.push_back(o.result);
        if (o.result != ExchangeResult::Answered) co_return answered;
        ++answered;
    }
    co_return answered;
}

} // namespace

TEST_F(OnARunner, ExchangesRunInTheOrderWrittenBlockingOrOnTheRunner)
{
    for (const bool blocking : {true, false}) {
        SCOPED_TRACE(blocking ? "blocking" : "on the runner");
        line.written.clear();
        std::vector<ExchangeResult> results;
        int alive = 0;
        int overs = 0;
        LineCoroutine<int> c = readAll(on(blocking), line, {Model, System, Id, Model}, results, alive);
        const bool endedAtOnce = c.start([&] { ++overs; });
        // Blocking, the code ends within start; on the runner, only the first frame is
        // written before start returns, and the window is free meanwhile.
        EXPECT_EQ(endedAtOnce, blocking);
        if (!blocking) {
            EXPECT_EQ(line.written.size(), 1u);
            EXPECT_TRUE(c.waiting());
            EXPECT_EQ(alive, 1);
            EXPECT_TRUE(runner->runUntilIdle());
            EXPECT_EQ(overs, 1);
        } else {
            EXPECT_EQ(overs, 0);
        }
        ASSERT_TRUE(c.done());
        EXPECT_EQ(c.take(), 4);
        EXPECT_EQ(alive, 0);
        EXPECT_EQ(writtenCommands(), (std::vector<std::string>{"MR", "SR", "IR", "MR"}));
        EXPECT_EQ(results, std::vector<ExchangeResult>(4, ExchangeResult::Answered));
    }
}

TEST_F(OnARunner, TheCodeGoesOnByWhatEachExchangeGave)
{
    relay.injectFault("SR", RelayFault::refuse('4', -1));
    std::vector<ExchangeResult> results;
    int alive = 0;
    LineCoroutine<int> c = readAll(runner, line, {Model, System, Id}, results, alive);
    EXPECT_FALSE(c.start());
    EXPECT_TRUE(runner->runUntilIdle());
    ASSERT_TRUE(c.done());
    EXPECT_EQ(c.take(), 1);
    EXPECT_EQ(writtenCommands(), (std::vector<std::string>{"MR", "SR", "SR", "SR"}));
}

// The class of the crash: an exchange that ends at once (the port closed under it) must
// not resume its owner from inside the call that started it, or a run of such exchanges
// nests one level deeper each time.
TEST_F(OnARunner, AnExchangeOverAtOnceEndsFromTheRunnersNextWakeNeverFromStart)
{
    line.hungUp = true;
    line.failWrites = true;
    DorvikExchangeTask* seen = nullptr;
    bool over = false;
    const auto task = std::make_shared<DorvikExchangeTask>(line, ModelRead, ExchangeOp::ModelRead, false, DorvikMaxTries);
    runner->start(task, [&] { over = true; seen = task.get(); }, [] {});
    EXPECT_FALSE(over) << "called back from inside start";
    EXPECT_TRUE(runner->busy());
    EXPECT_TRUE(runner->runUntilIdle());
    EXPECT_TRUE(over);
    EXPECT_EQ(seen, task.get());
    EXPECT_EQ(task->outcome().result, ExchangeResult::Failed);
}

TEST_F(OnARunner, ALongRunOfExchangesOnAClosedPortNeverDeepensTheStack)
{
    line.hungUp = true;
    line.failWrites = true;
    // Ten thousand exchanges that each end at once: each resumes the code from the
    // runner's wake, so the stack stays flat (nested resumes would overflow it).
    constexpr int Count = 10000;
    std::vector<ExchangeResult> results;
    int alive = 0;
    const std::vector<Read> reads(Count, Model);
    // Each read goes on after a failure: one try, noted, next.
    auto each = [](std::shared_ptr<LineRunner> r, SerialLine& l, std::vector<Read> rs,
                   std::vector<ExchangeResult>& out) -> LineCoroutine<> {
        for (const Read& x : rs) out.push_back((co_await exchange(r, l, x, 1)).result);
    };
    LineCoroutine<> c = each(runner, line, reads, results);
    EXPECT_FALSE(c.start());
    EXPECT_TRUE(runner->runUntilIdle());
    ASSERT_TRUE(c.done());
    c.take();
    EXPECT_EQ(results.size(), static_cast<std::size_t>(Count));
    EXPECT_EQ(alive, 0);
}

TEST_F(OnARunner, CancelledWhileItWaitsTheExchangeIsLeftOpenAndTheLocalsGo)
{
    relay.injectFault("SR", RelayFault::silence(-1));
    std::vector<ExchangeResult> results;
    int alive = 0;
    bool called = false;
    LineCoroutine<int> c = readAll(runner, line, {Model, System, Id}, results, alive);
    EXPECT_FALSE(c.start([&] { called = true; }, [&] { called = true; }));
    runner->runFor(300ms);   // "MR" answered, "SR" waits for its reply
    ASSERT_TRUE(c.waiting());
    ASSERT_EQ(writtenCommands(), (std::vector<std::string>{"MR", "SR"}));
    c.cancel();
    EXPECT_FALSE(called);
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(runner->busy());
    // The frame left stays open, so that its late reply is not taken for another's.
    EXPECT_TRUE(line.lateReplies().heldUntil(DeviceCommand::CmdSystemRead, line.now()).has_value());
    runner->runFor(10s);
    EXPECT_EQ(writtenCommands().size(), 2u);

    // Destroyed the same way: nothing runs on.
    {
        LineCoroutine<int> d = readAll(runner, line, {Model, Id}, results, alive);
        EXPECT_FALSE(d.start([&] { called = true; }));
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(runner->busy());
    runner->runFor(10s);
    EXPECT_FALSE(called);
}

TEST_F(OnARunner, WhenAnotherTaskTakesTheLineTheCoroutineIsLeftAndItsOwnerTold)
{
    std::vector<ExchangeResult> results;
    int alive = 0;
    int left = 0;
    bool over = false;
    LineCoroutine<int> c = readAll(runner, line, {Model, System, Id}, results, alive);
    EXPECT_FALSE(c.start([&] { over = true; }, [&] { ++left; }));
    // A command of the user's takes the line: the runner leaves the task under way.
    runner->abandon();
    EXPECT_EQ(left, 1);
    EXPECT_TRUE(c.wasLeft());
    EXPECT_FALSE(c.waiting());
    runner->runFor(10s);
    EXPECT_FALSE(over);
    EXPECT_EQ(writtenCommands(), (std::vector<std::string>{"MR"}));
    c.cancel();
    EXPECT_EQ(alive, 0);

    // The owner may drop it from inside `left`, and start another.
    LineCoroutine<int> d = readAll(runner, line, {Model}, results, alive);
    LineCoroutine<int> e = readAll(runner, line, {Id}, results, alive);
    EXPECT_FALSE(d.start({}, [&] {
        d.cancel();
        EXPECT_FALSE(e.start());
    }));
    const auto other = std::make_shared<DorvikExchangeTask>(line, SystemRead, ExchangeOp::SystemRead, false, 1);
    runner->start(other, [] {}, [] {});   // leaves d's exchange
    EXPECT_FALSE(static_cast<bool>(d));
    EXPECT_TRUE(e.wasLeft()) << "e's start left in turn by the runner's task";
}

TEST_F(OnARunner, TheOwnerMayDropTheCoroutineWhenItIsOver)
{
    bool over = false;
    int alive = 0;
    std::vector<ExchangeResult> results;
    auto c = std::make_unique<LineCoroutine<int>>(readAll(runner, line, {Model, Id}, results, alive));
    EXPECT_FALSE(c->start([&] {
        over = true;
        EXPECT_EQ(c->take(), 2);
        c.reset();
    }));
    EXPECT_TRUE(runner->runUntilIdle());
    EXPECT_TRUE(over);
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(alive, 0);
}

TEST_F(OnARunner, AnExceptionPassesToTheAwaitingCodeAndThenToTheOwner)
{
    auto failing = [](std::shared_ptr<LineRunner> r, SerialLine& l) -> LineCoroutine<int> {
        (void)co_await exchange(r, l, Model);
        throw std::runtime_error("bad field");
    };
    auto outer = [&](std::shared_ptr<LineRunner> r, SerialLine& l, bool& caught) -> LineCoroutine<int> {
        try {
            co_return co_await failing(r, l);
        } catch (const std::runtime_error&) {
            caught = true;
        }
        co_return (co_await exchange(r, l, Id)).tries;
    };
    bool caught = false;
    LineCoroutine<int> c = outer(runner, line, caught);
    EXPECT_FALSE(c.start());
    EXPECT_TRUE(runner->runUntilIdle());
    EXPECT_TRUE(caught);
    EXPECT_EQ(c.take(), 1);

    LineCoroutine<int> d = failing(runner, line);
    EXPECT_FALSE(d.start());
    EXPECT_TRUE(runner->runUntilIdle());
    EXPECT_THROW(d.take(), std::runtime_error);
}

// Code waiting on a runner never keeps it alive (nor, through it, the line it runs on);
// once the runner is gone, the code is left at its next exchange.
TEST_F(OnARunner, TheRunnerIsHeldWeaklyAndOnceGoneTheCodeIsLeft)
{
    auto code = [](LineWay way, SerialLine& l, int& made) -> LineCoroutine<> {
        for (int n = 0; n < 2; ++n) {
            (void)co_await exchangeOn(way, l, std::make_shared<DorvikExchangeTask>(l, ModelRead, ExchangeOp::ModelRead, false, 1));
            ++made;
        }
    };
    int made = 0;
    LineCoroutine<> c = code(LineWay::on(runner), line, made);
    EXPECT_FALSE(c.start());
    EXPECT_EQ(runner.use_count(), 1) << "the waiting code keeps the runner";
    c.cancel();

    auto gone = std::make_shared<VirtualLineRunner>(line);
    const LineWay way = LineWay::on(gone);
    gone.reset();
    int left = 0;
    LineCoroutine<> d = code(way, line, made);
    EXPECT_TRUE(d.start({}, [&] { ++left; }));
    EXPECT_TRUE(d.wasLeft());
    EXPECT_EQ(left, 0) << "told by start's result";
    EXPECT_EQ(made, 0);
}
