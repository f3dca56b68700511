#pragma once

#include "engine/NodeRef.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace bw {

class TaskStateBase;

// A chain of coroutines resumed by the frame loop: a node's routine or a detached task, together with the
// routines it awaits inline. Only the innermost coroutine is ever waiting; `ResumePoint` is where it waits.
struct Fiber
{
    enum class WaitKind : int
    {
        None = 0,
        NextFrame = 1,
        ScaledTime = 2,
        Realtime = 3,
        Predicate = 4,
        Task = 5,
        EndOfFrame = 6,
    };

    std::uint64_t Id = 0;
    std::coroutine_handle<> Root;
    std::coroutine_handle<> ResumePoint;
    NodeRef Owner;
    bool HasOwner = false;

    WaitKind Wait = WaitKind::None;
    std::uint64_t SuspendedFrame = 0;
    double WakeTime = 0.0;
    std::function<bool()> Predicate;
    std::shared_ptr<TaskStateBase> AwaitedTask;

    bool Running = false;
    bool Finished = false;
    bool Stopped = false;
};

// Identifies one started routine so that it can be stopped on its own.
struct RoutineHandle
{
    std::uint64_t Id = 0;
    explicit operator bool() const { return Id != 0; }
};

// Owns every fiber and resumes them in start order once per frame. Frame-loop internal: game code starts
// routines through Node::StartRoutine and awaits the waits of Routine.h.
class Scheduler
{
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    static Scheduler& Current();

    // Takes ownership of a suspended coroutine and runs it until its first wait.
    RoutineHandle Start(std::coroutine_handle<> root, Node* owner);
    void Stop(RoutineHandle handle);
    void StopOwnedBy(const Node& owner);
    bool IsRunning(RoutineHandle handle) const;

    // Called by the waits when the innermost coroutine of the running fiber suspends.
    Fiber& Running();
    bool HasRunningFiber() const { return m_running != nullptr; }
    void SuspendUntilEndOfFrame(std::coroutine_handle<> resumePoint);

    // The frame loop's phases.
    void ResumeReady(std::uint64_t frame, double scaledTime, double realtime);
    void RunEndOfFrame();
    void QueueEndOfFrame(std::function<void()> callback);
    std::size_t FiberCount() const { return m_fibers.size(); }

private:
    struct EndOfFrameEntry
    {
        std::uint64_t FiberId = 0;
        std::function<void()> Callback;
    };

    Fiber* Find(std::uint64_t id) const;
    bool IsReady(const Fiber& fiber, std::uint64_t frame, double scaledTime, double realtime) const;
    void Resume(Fiber& fiber);
    void ResumeCompletedTaskWaits();
    void Halt(Fiber& fiber);
    void RemoveEnded();

    std::vector<std::unique_ptr<Fiber>> m_fibers;
    std::vector<EndOfFrameEntry> m_endOfFrame;
    Fiber* m_running = nullptr;
    std::uint64_t m_nextId = 1;
    Scheduler* m_previous = nullptr;
};

} // namespace bw
