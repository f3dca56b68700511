/*
 * Carries the outcome of an asynchronous operation from the code that finishes it to the code that
 * waits for it. A shared TaskState holds the value or the exception; Task is the reading handle on
 * it, TaskSource the completing one, and a coroutine's promise completes the same state from
 * co_return or from an escaped exception. Awaiting records the state and the resume point on the
 * running fiber, while Then stores callbacks that run inside the completing call. Nothing here
 * takes a lock, so completing and waiting belong on one thread.
 */
#pragma once

#include "engine/Log.h"
#include "engine/Scheduler.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>
#include <utility>
#include <vector>

namespace bw {

// The part of the state that does not depend on the value type: whether it is over and whether it
// failed.
class TaskStateBase
{
public:
    virtual ~TaskStateBase() = default;
    bool IsCompleted() const { return m_completed; }
    bool IsFaulted() const { return static_cast<bool>(m_exception); }
    std::exception_ptr Exception() const { return m_exception; }

protected:
    // A null exception means success; IsFaulted looks at nothing else.
    void MarkCompleted(std::exception_ptr exception)
    {
        m_completed = true;
        m_exception = std::move(exception);
    }

private:
    bool m_completed = false;
    std::exception_ptr m_exception;
};

// Completes once: the first call of Complete or Fail wins and later ones are ignored. For void the
// value is a std::monostate, so the same code serves both cases.
template <class T>
class TaskState final : public TaskStateBase
{
public:
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    void Complete(Value value)
    {
        if (IsCompleted())
            return;
        // Stored before Finish, whose continuations read it.
        m_value = std::move(value);
        Finish({});
    }
    void Fail(std::exception_ptr exception)
    {
        if (IsCompleted())
            return;
        Finish(std::move(exception));
    }
    const Value& Get() const
    {
        // A failure is rethrown here on each call. Until the state is completed there is no value
        // to return, so callers check or await first.
        if (IsFaulted())
            std::rethrow_exception(Exception());
        return *m_value;
    }
    void Then(std::function<void(const Value&)> continuation)
    {
        if (IsCompleted())
        {
            if (!IsFaulted())
                continuation(*m_value);
            return;
        }
        m_continuations.push_back(std::move(continuation));
    }

private:
    void Finish(std::exception_ptr exception)
    {
        MarkCompleted(std::move(exception));
        // Moved out after the state is marked completed: a continuation that calls Then on this
        // task runs at once instead of growing the list being walked. After a failure the list is
        // dropped without running.
        auto continuations = std::move(m_continuations);
        if (!IsFaulted())
            for (auto& continuation : continuations)
                continuation(*m_value);
    }

    std::optional<Value> m_value;
    std::vector<std::function<void(const Value&)>> m_continuations;
};

namespace detail {
// Creates a detached fiber for a task coroutine and runs it at once, up to its first wait.
void StartTaskFiber(std::coroutine_handle<> handle);
void FinishTaskFiber();
void LogTaskFailure(const std::exception_ptr& exception);
} // namespace detail

// An asynchronous operation that completes on the main thread. A task coroutine starts running as soon as it is
// called and goes on without its caller: dropping the Task object does not stop it. Await it from a routine or
// another task, or attach a continuation with Then.
template <class T = void>
class [[nodiscard]] Task
{
public:
    using State = TaskState<T>;
    using Value = typename State::Value;

    // Derived is the final promise type, because the handle given to the initial awaiter is typed
    // by it.
    template <class Derived>
    struct PromiseBase
    {
        // Shared by the coroutine frame and the Task handles, so the result outlives whichever
        // goes first.
        std::shared_ptr<State> TaskStatePtr = std::make_shared<State>();

        Task get_return_object() { return Task(TaskStatePtr); }

        struct InitialAwaiter
        {
            bool await_ready() noexcept { return false; }
            bool await_suspend(std::coroutine_handle<Derived> self)
            {
                detail::StartTaskFiber(self);
                // Gives control back to the caller; by now the body has run up to its first wait
                // on its own fiber.
                return true;
            }
            void await_resume() noexcept {}
        };
        InitialAwaiter initial_suspend() noexcept { return {}; }

        struct FinalAwaiter
        {
            // Suspending at the end keeps the coroutine from destroying its own frame;
            // FinishTaskFiber takes over from there.
            bool await_ready() noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) noexcept { detail::FinishTaskFiber(); }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void unhandled_exception()
        {
            // Logged as well as stored, since a task whose handle was dropped has nobody to
            // rethrow it to.
            detail::LogTaskFailure(std::current_exception());
            TaskStatePtr->Fail(std::current_exception());
        }
    };

    // Two promise types are needed because a promise may not declare both return_void and
    // return_value.
    struct VoidPromise : PromiseBase<VoidPromise>
    {
        void return_void() { this->TaskStatePtr->Complete({}); }
    };
    struct ValuePromise : PromiseBase<ValuePromise>
    {
        template <class U>
        void return_value(U&& value)
        {
            this->TaskStatePtr->Complete(Value(std::forward<U>(value)));
        }
    };
    using promise_type = std::conditional_t<std::is_void_v<T>, VoidPromise, ValuePromise>;

    // Has no state: IsValid, IsCompleted and IsFaulted answer false, while Result, Then and
    // co_await need a valid task.
    Task() = default;
    explicit Task(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    static Task FromResult(Value value)
        requires(!std::is_void_v<T>)
    {
        auto state = std::make_shared<State>();
        state->Complete(std::move(value));
        return Task(state);
    }
    static Task Completed()
        requires std::is_void_v<T>
    {
        auto state = std::make_shared<State>();
        state->Complete({});
        return Task(state);
    }

    bool IsValid() const { return static_cast<bool>(m_state); }
    bool IsCompleted() const { return m_state && m_state->IsCompleted(); }
    bool IsFaulted() const { return m_state && m_state->IsFaulted(); }
    const Value& Result() const { return m_state->Get(); }

    // Runs the continuation when the task completes successfully (at once if it already has).
    const Task& Then(std::function<void(const Value&)> continuation) const
    {
        m_state->Then(std::move(continuation));
        return *this;
    }

    struct Awaiter
    {
        // Keeps the state alive for as long as the awaiting expression lasts.
        std::shared_ptr<State> AwaitedState;
        bool await_ready() const noexcept { return AwaitedState->IsCompleted(); }
        void await_suspend(std::coroutine_handle<> resumePoint)
        {
            Fiber& fiber = Scheduler::Current().Running();
            fiber.ResumePoint = resumePoint;
            fiber.Wait = Fiber::WaitKind::Task;
            fiber.AwaitedTask = AwaitedState;
        }
        // For a value, decltype(auto) passes on the const reference from Get, so nothing is copied
        // here; it points into the shared state. A failed task throws at the co_await.
        decltype(auto) await_resume() const
        {
            if constexpr (std::is_void_v<T>)
                AwaitedState->Get();
            else
                return AwaitedState->Get();
        }
    };
    Awaiter operator co_await() const { return {m_state}; }

private:
    std::shared_ptr<State> m_state;
};

// The completing side of a task made by hand, for operations that end in a callback (a tween, a fade, a load).
template <class T = void>
class TaskSource
{
public:
    using Value = typename TaskState<T>::Value;

    Task<T> GetTask() const { return Task<T>(m_state); }
    // A second call has no effect, as a completed state ignores it.
    void SetResult(Value value = {}) { m_state->Complete(std::move(value)); }
    bool IsCompleted() const { return m_state->IsCompleted(); }

private:
    std::shared_ptr<TaskState<T>> m_state = std::make_shared<TaskState<T>>();
};

// Completes when every given task has.
Task<> WhenAll(std::vector<Task<>> tasks);

} // namespace bw
