/*
 * Drives coroutines frame by frame: each started coroutine becomes a Fiber, runs at once to its
 * first wait and is resumed when that wait is over. A wait records on the running fiber where and
 * when to go on; ResumeReady tests these records, and RunEndOfFrame handles those queued for the
 * frame's end. Halt destroys a coroutine, but leaves one that is still running to Resume. Ended
 * fibers stay listed until RemoveEnded, so indexes hold during a pass. Nothing here locks, so it
 * relies on being used from one thread.
 */
#include "engine/Scheduler.h"

#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "engine/Time.h"

#include <algorithm>
#include <stdexcept>

namespace bw {

namespace {
Scheduler* s_current = nullptr;
// Frame times are sums of float steps: a deadline met "exactly" may fall a hair short of it.
constexpr double TIME_EPSILON = 1e-9;
} // namespace

// Schedulers nest: the newest becomes the current one and its destructor puts the former back, so
// they must be destroyed in reverse order of creation.
Scheduler::Scheduler()
    : m_previous(s_current)
{
    s_current = this;
}

Scheduler::~Scheduler()
{
    // Coroutines are destroyed while this scheduler is still current, since destructors of their
    // locals may call Current().
    for (auto& fiber : m_fibers)
        Halt(*fiber);
    m_fibers.clear();
    s_current = m_previous;
}

Scheduler& Scheduler::Current()
{
    if (s_current == nullptr)
        throw std::logic_error("No scheduler: sequences and tasks need a running engine");
    return *s_current;
}

RoutineHandle Scheduler::Start(std::coroutine_handle<> root, Node* owner)
{
    auto fiber = std::make_unique<Fiber>();
    fiber->Id = m_nextId++;
    fiber->Root = root;
    fiber->ResumePoint = root;
    fiber->HasOwner = owner != nullptr;
    if (owner != nullptr)
        fiber->Owner = owner->Ref();
    // The fiber lives on the heap, so this reference holds even if the coroutine starts others and
    // m_fibers reallocates.
    Fiber& started = *fiber;
    m_fibers.push_back(std::move(fiber));
    // Runs the coroutine before returning, so it may have finished by the time the caller gets the
    // handle; IsRunning then gives false.
    Resume(started);
    return {started.Id};
}

void Scheduler::Stop(RoutineHandle handle)
{
    if (Fiber* fiber = Find(handle.Id))
        Halt(*fiber);
}

void Scheduler::StopOwnedBy(const Node& owner)
{
    for (auto& fiber : m_fibers)
        if (fiber->HasOwner && fiber->Owner.Refers(owner))
            Halt(*fiber);
}

bool Scheduler::IsRunning(RoutineHandle handle) const
{
    const Fiber* fiber = Find(handle.Id);
    return fiber != nullptr && !fiber->Finished && !fiber->Stopped;
}

Fiber& Scheduler::Running()
{
    if (m_running == nullptr)
        throw std::logic_error("A frame wait was awaited outside of a routine or task");
    return *m_running;
}

void Scheduler::SuspendUntilEndOfFrame(std::coroutine_handle<> resumePoint)
{
    Fiber& fiber = Running();
    fiber.ResumePoint = resumePoint;
    fiber.Wait = Fiber::WaitKind::EndOfFrame;
    // Stores the id rather than a pointer, because the fiber may be gone by the end of the frame.
    m_endOfFrame.push_back({fiber.Id, {}});
}

void Scheduler::QueueEndOfFrame(std::function<void()> callback)
{
    // Id 0 belongs to no fiber, as ids start at 1; RunEndOfFrame tells the two kinds of entry
    // apart by the callback.
    m_endOfFrame.push_back({0, std::move(callback)});
}

void Scheduler::ResumeReady(std::uint64_t frame, double scaledTime, double realtime)
{
    // Fibers started during this pass wait for their own first wake-up; they are not resumed again now.
    const std::size_t count = m_fibers.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        Fiber& fiber = *m_fibers[i];
        if (fiber.Finished || fiber.Stopped || fiber.Running)
            continue;
        // HasOwner tells a fiber that never had an owner from one whose node has died; only the
        // latter is stopped.
        if (fiber.HasOwner && !fiber.Owner.IsAlive())
        {
            Halt(fiber);
            continue;
        }
        if (IsReady(fiber, frame, scaledTime, realtime))
            Resume(fiber);
    }
    ResumeCompletedTaskWaits();
    RemoveEnded();
}

void Scheduler::ResumeCompletedTaskWaits()
{
    // A task finished in this pass lets its awaiters go on in the same frame, however deep the chain.
    bool resumed = true;
    // Sweeps again after any resume, because an awaiter may stand earlier in the list than the
    // task it waits for. Ends with the first sweep that resumes nothing.
    while (resumed)
    {
        resumed = false;
        for (std::size_t i = 0; i < m_fibers.size(); ++i)
        {
            Fiber& fiber = *m_fibers[i];
            if (fiber.Finished || fiber.Stopped || fiber.Running || fiber.Wait != Fiber::WaitKind::Task)
                continue;
            if (fiber.AwaitedTask->IsCompleted())
            {
                Resume(fiber);
                resumed = true;
            }
        }
    }
}

void Scheduler::RunEndOfFrame()
{
    // Entries queued while this runs belong to the next frame's end.
    auto entries = std::move(m_endOfFrame);
    m_endOfFrame.clear();
    for (auto& entry : entries)
    {
        if (entry.Callback)
        {
            entry.Callback();
            continue;
        }
        Fiber* fiber = Find(entry.FiberId);
        // The fiber may have been stopped since it was queued, or removed, in which case Find
        // gives null.
        if (fiber != nullptr && !fiber->Finished && !fiber->Stopped && fiber->Wait == Fiber::WaitKind::EndOfFrame)
            Resume(*fiber);
    }
    RemoveEnded();
}

Fiber* Scheduler::Find(std::uint64_t id) const
{
    if (id == 0)
        return nullptr;
    auto it = std::find_if(m_fibers.begin(), m_fibers.end(), [id](const auto& fiber) { return fiber->Id == id; });
    return it == m_fibers.end() ? nullptr : it->get();
}

bool Scheduler::IsReady(const Fiber& fiber, std::uint64_t frame, double scaledTime, double realtime) const
{
    switch (fiber.Wait)
    {
    case Fiber::WaitKind::None: return true;
    case Fiber::WaitKind::NextFrame: return frame > fiber.SuspendedFrame;
    // The frame test makes even a zero wait last until a later frame. A wait of 0.5 s begun at 2.0
    // s in frame 120 has WakeTime 2.5 and ends in the first frame after 120 whose time is at least
    // 2.5, less the epsilon.
    case Fiber::WaitKind::ScaledTime: return frame > fiber.SuspendedFrame && scaledTime + TIME_EPSILON >= fiber.WakeTime;
    case Fiber::WaitKind::Realtime: return frame > fiber.SuspendedFrame && realtime + TIME_EPSILON >= fiber.WakeTime;
    case Fiber::WaitKind::Predicate: return fiber.Predicate();
    case Fiber::WaitKind::Task: return fiber.AwaitedTask->IsCompleted();
    // Resumed by RunEndOfFrame instead.
    case Fiber::WaitKind::EndOfFrame: return false;
    }
    return false;
}

void Scheduler::Resume(Fiber& fiber)
{
    // Saved because a running fiber can start another one, which nests this call.
    Fiber* previous = m_running;
    m_running = &fiber;
    fiber.Running = true;
    // The old wait is cleared before resuming, not after, as the coroutine writes its next wait
    // into the same fields during resume().
    fiber.Wait = Fiber::WaitKind::None;
    fiber.Predicate = nullptr;
    fiber.AwaitedTask.reset();
    fiber.ResumePoint.resume();
    fiber.Running = false;
    m_running = previous;
    // A routine that stopped itself (or its owner) while running is torn down now that it has suspended.
    if (fiber.Stopped)
        Halt(fiber);
}

void Scheduler::Halt(Fiber& fiber)
{
    fiber.Stopped = true;
    if (fiber.Running || !fiber.Root)
        return;
    // Root is emptied before the destroy, so a Halt reached again from a destructor in the
    // coroutine returns early. Destroying the root also destroys the routines it awaits, since
    // their Routine objects live in its frame.
    auto root = std::exchange(fiber.Root, {});
    fiber.Predicate = nullptr;
    fiber.AwaitedTask.reset();
    root.destroy();
}

void Scheduler::RemoveEnded()
{
    // A finished coroutine is still suspended at its final point and holds its frame until Halt
    // destroys it.
    for (auto& fiber : m_fibers)
        if (fiber->Finished && !fiber->Running)
            Halt(*fiber);
    std::erase_if(m_fibers, [](const auto& fiber) { return fiber->Stopped && !fiber->Running && !fiber->Root; });
}

void Routine::promise_type::unhandled_exception()
{
    // Failed keeps FinalAwaiter from resuming the awaiting routine, so an exception ends the whole
    // fiber and not just the inner routine. The fiber is still running here; Resume tears it down
    // once control is back.
    Failed = true;
    try
    {
        throw;
    }
    catch (const std::exception& exception)
    {
        Log::Error("A sequence stopped on an exception: {0}", exception.what());
    }
    catch (...)
    {
        Log::Error("A sequence stopped on an unknown exception");
    }
    Scheduler::Current().Running().Stopped = true;
}

namespace detail {

void FiberWait::await_suspend(std::coroutine_handle<> resumePoint)
{
    Scheduler& scheduler = Scheduler::Current();
    if (Kind == Fiber::WaitKind::EndOfFrame)
    {
        scheduler.SuspendUntilEndOfFrame(resumePoint);
        return;
    }
    Fiber& fiber = scheduler.Running();
    fiber.ResumePoint = resumePoint;
    // Resume set this to None before the coroutine ran, so the value written here is what the next
    // ResumeReady sees.
    fiber.Wait = Kind;
    fiber.SuspendedFrame = Time::FrameCount();
    if (Kind == Fiber::WaitKind::ScaledTime)
        fiber.WakeTime = Time::TimeSinceStart() + Seconds;
    else if (Kind == Fiber::WaitKind::Realtime)
        fiber.WakeTime = Time::RealtimeSinceStartup() + Seconds;
    else if (Kind == Fiber::WaitKind::Predicate)
        fiber.Predicate = Invert ? std::function<bool()>([predicate = std::move(Predicate)] { return !predicate(); })
                                 : std::move(Predicate);
}

void StartTaskFiber(std::coroutine_handle<> handle)
{
    // No owner: a task is not tied to the life of a node.
    Scheduler::Current().Start(handle, nullptr);
}

void FinishTaskFiber()
{
    Scheduler::Current().Running().Finished = true;
}

void LogTaskFailure(const std::exception_ptr& exception)
{
    try
    {
        std::rethrow_exception(exception);
    }
    catch (const std::exception& error)
    {
        Log::Error("An asynchronous operation failed: {0}", error.what());
    }
    catch (...)
    {
        Log::Error("An asynchronous operation failed with an unknown exception");
    }
}

} // namespace detail

namespace {
Task<> AwaitAll(std::vector<Task<>> tasks)
{
    // Awaits in list order, but the total wait is that of the slowest task when they already run
    // side by side. The vector is a parameter, so it lives in the coroutine frame until the end.
    for (auto& task : tasks)
        co_await task;
}
} // namespace

Task<> WhenAll(std::vector<Task<>> tasks)
{
    return AwaitAll(std::move(tasks));
}

} // namespace bw
