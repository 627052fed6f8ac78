// The clocks of a thread's own time (tests/support/RunQueueWait.h) on a loaded core of the
// test's own: the process pinned to one processor beside four threads of its own that spin
// the whole time. A thread of the chain that sleeps (a wait the program chose: on the
// line, a timer) counts its time asleep whole, however long the spinning threads wait for
// the processor meanwhile: a bound held in the chain's own time fails for a sleep of 1.5
// times the bound. A thread of the chain that works has its own wait for the processor
// taken out: its share of the core, not the spinners', is what is counted.
#include "tests/support/RunQueueWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <sched.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr long long BoundMs = 200;

// The calling thread's processor time.
std::chrono::nanoseconds cpuTime()
{
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

// Runs on the processor (no sleep) until the thread has had `ms` of it.
void work(std::chrono::milliseconds ms)
{
    const auto until = cpuTime() + ms;
    while (cpuTime() < until) {
    }
}

// The calling thread, and the threads it starts from now on, on one processor (the one it
// runs on) until the end of the scope.
class OneProcessor {
public:
    OneProcessor()
    {
        ::sched_getaffinity(0, sizeof before_, &before_);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(::sched_getcpu(), &one);
        pinned_ = ::sched_setaffinity(0, sizeof one, &one) == 0;
    }
    ~OneProcessor() { ::sched_setaffinity(0, sizeof before_, &before_); }
    OneProcessor(const OneProcessor&) = delete;
    OneProcessor& operator=(const OneProcessor&) = delete;
    bool pinned() const { return pinned_; }

private:
    cpu_set_t before_{};
    bool pinned_ = false;
};

// Threads of the process that spin on the processor until the end of the scope.
class Spinners {
public:
    explicit Spinners(int n)
    {
        for (int i = 0; i < n; ++i)
            threads_.emplace_back([this] {
                {
                    std::lock_guard lock(mutex_);
                    tids_.push_back(relaytest::threadId());
                }
                while (!quit_.load(std::memory_order_relaxed)) {
                }
            });
        while (true) {
            std::lock_guard lock(mutex_);
            if (tids_.size() == threads_.size()) break;
        }
    }
    ~Spinners()
    {
        quit_ = true;
        for (std::thread& t : threads_) t.join();
    }
    Spinners(const Spinners&) = delete;
    Spinners& operator=(const Spinners&) = delete;
    // What they waited for the processor, summed.
    std::chrono::nanoseconds waited()
    {
        std::lock_guard lock(mutex_);
        std::chrono::nanoseconds sum{0};
        for (const pid_t t : tids_) sum += relaytest::runQueueWaitOf(t);
        return sum;
    }

private:
    std::mutex mutex_;
    std::vector<pid_t> tids_;
    std::vector<std::thread> threads_;
    std::atomic<bool> quit_{false};
};

// A thread of the chain besides the clock's maker (as the relay's is): it runs each job it
// is given, noting when it ended.
class ChainThread {
public:
    ChainThread()
        : thread_([this] {
              {
                  std::lock_guard lock(mutex_);
                  tid_ = relaytest::threadId();
              }
              changed_.notify_all();
              for (;;) {
                  std::unique_lock lock(mutex_);
                  changed_.wait(lock, [&] { return quit_ || job_; });
                  if (quit_) return;
                  auto job = std::move(job_);
                  job_ = nullptr;
                  lock.unlock();
                  job();
                  lock.lock();
                  ended_ = Clock::now();
                  done_ = true;
                  changed_.notify_all();
              }
          })
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return tid_ != 0; });
    }
    ~ChainThread()
    {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    ChainThread(const ChainThread&) = delete;
    ChainThread& operator=(const ChainThread&) = delete;
    pid_t tid() const { return tid_; }
    // Runs `job` on the thread; when it ended.
    Clock::time_point run(std::function<void()> job)
    {
        std::unique_lock lock(mutex_);
        job_ = std::move(job);
        done_ = false;
        changed_.notify_all();
        changed_.wait(lock, [&] { return done_; });
        return ended_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> job_;
    bool quit_ = false;
    bool done_ = false;
    pid_t tid_ = 0;
    Clock::time_point ended_{};
    std::thread thread_;
};

enum class Who { Maker, Added };
enum class Does { Sleeps, Works };

struct Row {
    const char* name;
    Who who;
    Does does;
};

void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

struct ChainOwnClockOnALoadedCore : ::testing::TestWithParam<Row> {};

} // namespace

// A sleep of 1.5 times the bound, by the thread that made the clock or by one added to
// the chain, is over the bound in the chain's own time while four threads of the process
// that are not of the chain spin on the same processor (the clock once took out every
// thread's wait for the processor, and counted such a sleep as little as nothing); work
// of a quarter of the bound, stretched to more than the bound by the spinners, is within
// it (a clock that clipped a wait the kernel added at once to the few milliseconds
// between two of its notes counted such work as most of the stretch on a busy machine).
TEST_P(ChainOwnClockOnALoadedCore, CountsTheChainsSleepWholeAndTakesOutItsWaitForTheProcessor)
{
    const Row& row = GetParam();
    OneProcessor pinned;
    ASSERT_TRUE(pinned.pinned());
    Spinners spinners(4);
    ChainThread other;
    relaytest::ChainOwnClock own;
    if (row.who == Who::Added) own.add(other.tid());
    const auto job = [&] {
        if (row.does == Does::Sleeps) std::this_thread::sleep_for(std::chrono::milliseconds(BoundMs * 3 / 2));
        else work(std::chrono::milliseconds(BoundMs / 4));
    };
    std::this_thread::sleep_for(20ms);   // the spinners at work, the clock's first notes taken
    const auto spunBefore = spinners.waited();
    const auto from = Clock::now();
    Clock::time_point to;
    if (row.who == Who::Maker) {
        job();
        to = Clock::now();
    } else {
        to = other.run(job);
    }
    const auto spun = std::chrono::duration_cast<std::chrono::milliseconds>(spinners.waited() - spunBefore).count();
    const long long wall = std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
    const long long ownMs = own.ownMs(from, to);
    std::printf("[ figure ] %s: %lld ms by the clock, %lld in the chain's own time (bound %lld); the spinning threads "
                "waited %lld ms for the processor meanwhile\n",
                row.name, wall, ownMs, BoundMs, static_cast<long long>(spun));
    // The core was loaded: the threads off the chain waited for it.
    EXPECT_GE(spun, BoundMs / 2) << "the spinners did not wait for the processor";
    if (row.does == Does::Sleeps) {
        EXPECT_GT(ownMs, BoundMs) << "a sleep of 1.5 times the bound was held within it";
    } else {
        EXPECT_GT(wall, BoundMs) << "the spinners did not share the processor";
        EXPECT_LE(ownMs, BoundMs) << "the chain's wait for the processor was counted";
    }
}

INSTANTIATE_TEST_SUITE_P(RunQueueWait, ChainOwnClockOnALoadedCore,
                         ::testing::Values(Row{"MakerSleeps", Who::Maker, Does::Sleeps},
                                           Row{"AddedThreadSleeps", Who::Added, Does::Sleeps},
                                           Row{"MakerWorks", Who::Maker, Does::Works},
                                           Row{"AddedThreadWorks", Who::Added, Does::Works}),
                         [](const ::testing::TestParamInfo<Row>& i) { return std::string(i.param.name); });
