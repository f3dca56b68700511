#pragma once

#include "engine/Log.h"
#include "engine/Scheduler.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace bw {

// A frame-scheduled sequence written as a coroutine. Start it with Node::StartRoutine (it then belongs to the
// node and stops with it), or co_await it from another routine or task to run it inline.
class [[nodiscard]] Routine
{
public:
    struct promise_type
    {
        std::coroutine_handle<> Continuation;
        bool Failed = false;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }

        struct FinalAwaiter
        {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept
            {
                promise_type& promise = self.promise();
                if (promise.Continuation && !promise.Failed)
                    return promise.Continuation;
                Scheduler::Current().Running().Finished = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool IsValid() const { return static_cast<bool>(m_handle); }
    // Hands the coroutine over to a fiber; the routine object is empty afterwards.
    std::coroutine_handle<promise_type> Release() { return std::exchange(m_handle, {}); }

    // Awaiting a routine runs it inline, inside the awaiting fiber.
    struct Awaiter
    {
        std::coroutine_handle<promise_type> Child;
        bool await_ready() const noexcept { return !Child || Child.done(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept
        {
            Child.promise().Continuation = parent;
            return Child;
        }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() & noexcept { return {m_handle}; }
    Awaiter operator co_await() && noexcept { return {m_handle}; }

private:
    explicit Routine(std::coroutine_handle<promise_type> handle) : m_handle(handle) {}
    void Reset()
    {
        if (m_handle)
            m_handle.destroy();
        m_handle = {};
    }

    std::coroutine_handle<promise_type> m_handle;
};

namespace detail {

struct FiberWait
{
    Fiber::WaitKind Kind;
    double Seconds = 0.0;
    std::function<bool()> Predicate;
    bool Invert = false;

    bool await_ready() const
    {
        if (Kind == Fiber::WaitKind::Predicate)
            return Invert ? !Predicate() : Predicate();
        return false;
    }
    void await_suspend(std::coroutine_handle<> resumePoint);
    void await_resume() const noexcept {}
};

} // namespace detail

// Resumes in the next frame's sequence phase.
inline detail::FiberWait NextFrame() { return {Fiber::WaitKind::NextFrame, 0.0, {}, false}; }
// Resumes in this frame's end-of-frame phase, after every update and tween of the frame.
inline detail::FiberWait EndOfFrame() { return {Fiber::WaitKind::EndOfFrame, 0.0, {}, false}; }
// Game time, scaled by Time::TimeScale; resumes in the first later frame at or past the deadline.
inline detail::FiberWait WaitSeconds(double seconds) { return {Fiber::WaitKind::ScaledTime, seconds, {}, false}; }
// Real time, unaffected by the time scale.
inline detail::FiberWait WaitRealtime(double seconds) { return {Fiber::WaitKind::Realtime, seconds, {}, false}; }
// Checked at once and then once per frame.
// GCC 12 can destroy a lambda temporary written inside a co_await expression twice: when a predicate captures
// owning pointers (shared_ptr, weak_ptr), name it in a local variable first and await WaitUntil(predicate).
inline detail::FiberWait WaitUntil(std::function<bool()> predicate)
{
    return {Fiber::WaitKind::Predicate, 0.0, std::move(predicate), false};
}
inline detail::FiberWait WaitWhile(std::function<bool()> predicate)
{
    return {Fiber::WaitKind::Predicate, 0.0, std::move(predicate), true};
}

} // namespace bw
