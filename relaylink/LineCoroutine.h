#pragma once
// A sequence of exchanges written as straight code: a C++20 coroutine (LineCoroutine)
// that awaits each exchange on a LineRunner (exchangeOn) and other such coroutines.
//
//     LineCoroutine<int> readTwo(std::shared_ptr<LineRunner> runner, SerialLine& line)
//     {
//         auto a = co_await exchangeOn(runner, line, std::make_shared<SomeTask>(...));
//         if (!a->good()) co_return 0;
//         auto b = co_await exchangeOn(runner, line, std::make_shared<SomeTask>(...));
//         co_return 2;
//     }
//
// `co_await exchangeOn(...)` starts the task on the runner and suspends the coroutine;
// the runner resumes it with the task once the task is over, from its own wake (the
// event loop), never from inside the call that started it. So the code never waits on
// the line, its exchanges are made one at a time in the order it is written, and a long
// run of exchanges that end at once (a closed port) never deepens the stack.
// Run blocking (LineWay::blocking, or no runner) each exchange runs where it is awaited,
// so the same code serves the callers that wait on the line; the coroutine then ends
// within start().
//
// The outermost coroutine is started by its owner (start) and tells it when it is over.
// The owner may leave it at any moment while it waits on the line, by cancel() or by
// destroying it: the exchange under way is left on the runner where it is
// (LineRunner::abandon: a frame it wrote stays open for its late reply) and the
// coroutine's locals are destroyed, nested coroutines first. When the runner leaves the
// exchange itself (another task took the line), the coroutine is left just the same and
// its owner is told (`left`); it never runs on.
#include "relaylink/LineRunner.h"
#include "relaylink/LineTask.h"
#include "relaylink/SerialLine.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace relaylink {

template <class T = void>
class LineCoroutine;

namespace line_coroutine {

// What the outermost coroutine of a chain keeps for its owner; every coroutine of the
// chain reaches it.
struct Root {
    std::function<void()> over;
    std::function<void()> left;
    bool starting = false;   // inside start(): the owner learns the end from start's result
    bool waiting = false;    // suspended on an exchange
    bool wasLeft = false;

    // The chain ran to its end. The owner may destroy the coroutine in `over`: nothing
    // here is touched after it.
    void end()
    {
        waiting = false;
        if (starting) return;
        const std::function<void()> f = std::move(over);
        if (f) f();
    }
    // The runner left the exchange under way (or was gone).
    void leave()
    {
        waiting = false;
        wasLeft = true;
        if (starting) return;
        const std::function<void()> f = std::move(left);
        if (f) f();
    }
};

struct PromiseBase {
    Root ownRoot;                         // used when this coroutine is the outermost
    Root* root = nullptr;
    std::coroutine_handle<> continuation; // the coroutine that awaits this one
    bool startedInline = false;           // resumed by the awaiting coroutine's await
    std::exception_ptr error;

    std::suspend_always initial_suspend() noexcept { return {}; }
    struct Final {
        bool await_ready() const noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept
        {
            PromiseBase& p = h.promise();
            // Ended within the await that started it: that await goes on by itself.
            if (p.startedInline) return std::noop_coroutine();
            if (p.continuation) return p.continuation;
            if (p.root) p.root->end();   // may destroy this coroutine
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };
    Final final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }
    void rethrow() const
    {
        if (error) std::rethrow_exception(error);
    }
};

template <class T>
struct Promise : PromiseBase {
    std::optional<T> value;
    void return_value(T v) { value.emplace(std::move(v)); }
    T take()
    {
        rethrow();
        return std::move(*value);
    }
};

template <>
struct Promise<void> : PromiseBase {
    void return_void() {}
    void take() { rethrow(); }
};

} // namespace line_coroutine

template <class T>
class [[nodiscard]] LineCoroutine {
public:
    struct promise_type : line_coroutine::Promise<T> {
        LineCoroutine get_return_object() { return LineCoroutine(Handle::from_promise(*this)); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    LineCoroutine() = default;
    LineCoroutine(LineCoroutine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    LineCoroutine& operator=(LineCoroutine&& o) noexcept
    {
        if (this != &o) {
            cancel();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    LineCoroutine(const LineCoroutine&) = delete;
    LineCoroutine& operator=(const LineCoroutine&) = delete;
    ~LineCoroutine() { cancel(); }

    // Runs the outermost coroutine until it first waits on the line. True when it is no
    // longer under way after this call: it ended (done()) or could not go on (wasLeft(),
    // the runner was gone); neither callback is called then. Else `over` is called when
    // it ends, from the runner's wake, or `left` when the runner left its exchange.
    bool start(std::function<void()> over = {}, std::function<void()> left = {})
    {
        promise_type& p = h_.promise();
        p.root = &p.ownRoot;
        p.ownRoot.over = std::move(over);
        p.ownRoot.left = std::move(left);
        p.ownRoot.starting = true;
        h_.resume();
        p.ownRoot.starting = false;
        return h_.done() || p.ownRoot.wasLeft;
    }

    // The coroutine waits on the line for an exchange of its own (it can be cancelled).
    bool waiting() const { return h_ && h_.promise().ownRoot.waiting; }
    bool done() const { return h_ && h_.done(); }
    // The runner left its exchange: it will never run on.
    bool wasLeft() const { return h_ && h_.promise().ownRoot.wasLeft; }
    explicit operator bool() const { return static_cast<bool>(h_); }

    // What it returned once done; an exception that left it is thrown again here.
    T take()
    {
        if (!done()) throw std::logic_error("a line coroutine's result taken before its end");
        return h_.promise().take();
    }

    // Leaves the coroutine where it is: its exchange under way is left on the runner (no
    // callback), its locals are destroyed. Never from inside the coroutine's own code.
    void cancel()
    {
        if (h_) std::exchange(h_, {}).destroy();
    }

    // Awaited by another line coroutine: runs within it, as part of its chain.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return false; }
        template <class P>
        bool await_suspend(std::coroutine_handle<P> parent)
        {
            promise_type& c = child.promise();
            c.root = parent.promise().root;
            c.continuation = parent;
            // The child runs at once; when it ends without waiting on the line, the
            // parent goes on without a suspension (no stack grows over a long run).
            c.startedInline = true;
            child.resume();
            c.startedInline = false;
            return !child.done();
        }
        T await_resume() { return child.promise().take(); }
    };
    Awaiter operator co_await() && noexcept { return Awaiter{h_}; }

private:
    explicit LineCoroutine(Handle h) : h_(h) {}
    Handle h_;
};

// Where the exchanges of a line coroutine run: blocking on the line (the callers that
// wait on it), or on a runner. The runner is held weakly: code that waits on it never
// keeps it (and the line it runs on) alive; once it is gone nothing runs any more.
class LineWay {
public:
    static LineWay blocking() { return LineWay(); }
    static LineWay on(const std::shared_ptr<LineRunner>& runner)
    {
        LineWay w;
        w.runner_ = runner;
        w.blocking_ = !runner;
        return w;
    }
    bool isBlocking() const { return blocking_; }
    // The runner, while it is there; null when blocking or gone.
    std::shared_ptr<LineRunner> runner() const { return runner_.lock(); }

private:
    LineWay() = default;
    std::weak_ptr<LineRunner> runner_;
    bool blocking_ = true;
};

// The awaitable of one task on the line (see exchangeOn).
template <class Task>
class LineExchange {
public:
    LineExchange(const LineWay& way, SerialLine& line, std::shared_ptr<Task> task)
        : way_(way), line_(line), task_(std::move(task))
    {
    }
    LineExchange(const LineExchange&) = delete;
    LineExchange& operator=(const LineExchange&) = delete;
    ~LineExchange()
    {
        // The coroutine is destroyed while its task is under way: the task is left.
        if (state_ != State::Waiting) return;
        state_ = State::Leaving;
        if (const std::shared_ptr<LineRunner> runner = way_.runner()) runner->abandon();
    }

    bool await_ready()
    {
        if (!way_.isBlocking()) return false;
        runBlocking(line_, *task_);
        return true;
    }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h)
    {
        const std::shared_ptr<LineRunner> runner = way_.runner();
        line_coroutine::Root* const root = h.promise().root;
        if (!runner) {
            // The runner went (the link closed): nothing runs any more.
            state_ = State::Left;
            if (root) root->leave();
            return;
        }
        state_ = State::Waiting;
        if (root) root->waiting = true;
        runner->start(
            task_,
            [this, h, root] {
                state_ = State::Over;
                if (root) root->waiting = false;
                h.resume();
            },
            [this, root] {
                if (state_ != State::Waiting) return;   // left by the coroutine's own end
                state_ = State::Left;
                if (root) root->leave();
            });
    }
    // The task, over.
    std::shared_ptr<Task> await_resume() const { return task_; }

private:
    enum class State { Idle, Waiting, Over, Left, Leaving };
    LineWay way_;
    SerialLine& line_;
    std::shared_ptr<Task> task_;
    State state_ = State::Idle;
};

// `co_await exchangeOn(way, line, task)` in a LineCoroutine: runs `task` the way `way`
// says (on its runner, or blocking on `line`) and gives it back once it is over.
template <class Task>
LineExchange<Task> exchangeOn(const LineWay& way, SerialLine& line, std::shared_ptr<Task> task)
{
    return LineExchange<Task>(way, line, std::move(task));
}
// The same on `runner`, blocking when it is null.
template <class Task>
LineExchange<Task> exchangeOn(const std::shared_ptr<LineRunner>& runner, SerialLine& line, std::shared_ptr<Task> task)
{
    return LineExchange<Task>(LineWay::on(runner), line, std::move(task));
}

// Runs code whose exchanges are all blocking to its end, and gives what it returned.
template <class T>
T runToEnd(LineCoroutine<T> code)
{
    code.start();
    return code.take();
}

} // namespace relaylink
