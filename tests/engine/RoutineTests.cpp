/*
 * Checks how coroutines advance with frames: when a routine starts, resumes, nests and stops, and
 * how a task hands its result or error to the code awaiting it. Starting a routine runs it at once
 * up to its first wait, and later steps resume it, so expected counts include that first run. A
 * routine belongs to a node and stops with it, while a task keeps going even when its handle is
 * dropped. Progress is seen through locals passed by reference, and FiberCount shows whether a
 * stopped routine is still scheduled.
 */
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "platform/headless/HeadlessApp.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace bw {
namespace {

// Has no end of its own, so a counter that stops rising shows that the routine was stopped from
// outside. The count is one more than the number of frames it was resumed on.
Routine CountFrames(int& counter)
{
    for (;;)
    {
        ++counter;
        co_await NextFrame();
    }
}

Routine Seconds(double seconds, bool& done)
{
    co_await WaitSeconds(seconds);
    done = true;
}

Routine Realtime(double seconds, bool& done)
{
    co_await WaitRealtime(seconds);
    done = true;
}

TEST(Routine, RunsSynchronouslyToItsFirstWaitThenOncePerFrame)
{
    HeadlessApp app;
    int counter = 0;
    app.Root().StartRoutine(CountFrames(counter));
    EXPECT_EQ(counter, 1);
    app.Step(3);
    EXPECT_EQ(counter, 4);
}

TEST(Routine, TimedWaitsResumeAtTheirDeadline)
{
    struct Case
    {
        const char* Name;
        bool Realtime;
        float TimeScale;
        int FramesBeforeDone; // at 60 frames per second
    };
    // Half a second is 30 frames at normal speed. At half speed each frame adds only 1/120 second
    // of scaled time, so the same wait needs 60 frames, while a real-time wait still needs 30.
    const Case cases[] = {
        {"scaled", false, 1.0f, 30},
        {"scaled at half speed", false, 0.5f, 60},
        {"real time ignores the scale", true, 0.5f, 30},
    };
    for (const Case& c : cases)
    {
        HeadlessApp app;
        Time::SetTimeScale(c.TimeScale);
        bool done = false;
        app.Root().StartRoutine(c.Realtime ? Realtime(0.5, done) : Seconds(0.5, done));
        // Stopping one frame short shows that the wait does not end early; the single step after
        // it shows that it does not end late.
        app.Step(c.FramesBeforeDone - 1);
        EXPECT_FALSE(done) << c.Name;
        app.Step();
        EXPECT_TRUE(done) << c.Name;
    }
}

TEST(Routine, PredicateWaitsAreCheckedAtOnceAndEveryFrame)
{
    HeadlessApp app;
    bool flag = true;
    std::vector<int> steps;
    // The locals are passed as parameters instead of being captured. A coroutine keeps its
    // parameters in its own frame, but captures live in the lambda object, which is gone once this
    // statement ends, while the routine is still waiting.
    app.Root().StartRoutine([](bool& f, std::vector<int>& s) -> Routine {
        co_await WaitUntil([&] { return f; }); // already true: no frame passes
        s.push_back(1);
        co_await WaitWhile([&] { return f; });
        s.push_back(2);
    }(flag, steps));
    EXPECT_EQ(steps, std::vector<int>{1});
    app.Step(5);
    EXPECT_EQ(steps, std::vector<int>{1});
    flag = false;
    app.Step();
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
}

TEST(Routine, StopsWithItsNodeWhenDestroyedOrDeactivated)
{
    for (const bool destroy : {true, false})
    {
        HeadlessApp app;
        int counter = 0;
        Node& node = app.Root().CreateChild("owner");
        node.StartRoutine(CountFrames(counter));
        app.Step();
        if (destroy)
            node.Destroy();
        else
            node.SetActive(false);
        app.Step(3);
        // The count is 2 when the node is stopped. One more is allowed because a destroyed node
        // lasts until the end of its frame.
        EXPECT_LE(counter, 3) << (destroy ? "destroyed" : "deactivated");
        const int stoppedAt = counter;
        app.Step(3);
        EXPECT_EQ(counter, stoppedAt);
        EXPECT_EQ(app.GetEngine().Sequences().FiberCount(), 0u);
    }
}

TEST(Routine, StartingOnAnInactiveNodeIsRefused)
{
    HeadlessApp app;
    LogCapture capture;
    Node& node = app.Root().CreateChild("sleeping");
    node.SetActive(false);
    int counter = 0;
    // The returned handle tests as false, and the body does not run even to its first wait, so the
    // counter stays 0.
    EXPECT_FALSE(node.StartRoutine(CountFrames(counter)));
    EXPECT_EQ(counter, 0);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "sleeping"));
}

TEST(Routine, StopRoutineEndsOnlyThatOneAndMayBeCalledFromInsideIt)
{
    HeadlessApp app;
    int kept = 0;
    int stopped = 0;
    app.Root().StartRoutine(CountFrames(kept));
    const RoutineHandle handle = app.Root().StartRoutine(CountFrames(stopped));
    RoutineHandle self;
    int afterSelfStop = 0;
    self = app.Root().StartRoutine([](RoutineHandle& me, int& after, Node& node) -> Routine {
        // This wait is needed: the body starts inside StartRoutine, before the returned handle has
        // been assigned to self. One frame later the reference holds the real handle.
        co_await NextFrame();
        node.StopRoutine(me);
        ++after; // runs to the next wait, then the routine is gone
        co_await NextFrame();
        ++after;
    }(self, afterSelfStop, app.Root()));
    // Stopped before the first step, so its count stays at the 1 from starting.
    app.Root().StopRoutine(handle);
    app.Step(3);
    EXPECT_EQ(kept, 4);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(afterSelfStop, 1);
}

Routine Inner(std::vector<int>& trace)
{
    trace.push_back(2);
    co_await NextFrame();
    trace.push_back(3);
}

TEST(Routine, AwaitedRoutinesRunInlineAndStopWithTheOuterOne)
{
    HeadlessApp app;
    std::vector<int> trace;
    int innerFrames = 0;
    Node& node = app.Root().CreateChild("owner");
    node.StartRoutine([](std::vector<int>& t, int& frames) -> Routine {
        t.push_back(1);
        co_await Inner(t);
        t.push_back(4);
        co_await CountFrames(frames);
        t.push_back(5);
    }(trace, innerFrames));
    // Awaiting Inner runs it at once up to its own wait, so 2 is recorded before a frame has
    // passed.
    EXPECT_EQ(trace, (std::vector<int>{1, 2}));
    app.Step();
    // When Inner finishes, the outer routine goes on in the same frame: it records 4 and enters
    // CountFrames, which counts 1 immediately.
    EXPECT_EQ(trace, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(innerFrames, 1);

    node.Destroy(); // takes effect at the end of this frame
    app.Step(3);
    EXPECT_EQ(innerFrames, 2) << "the inner routine died with its owner";
    EXPECT_EQ(trace.back(), 4);
    EXPECT_EQ(app.GetEngine().Sequences().FiberCount(), 0u);
}

TEST(Routine, AnExceptionStopsTheSequenceAndIsLogged)
{
    HeadlessApp app;
    LogCapture capture;
    bool resumedAfter = false;
    app.Root().StartRoutine([](bool& after) -> Routine {
        co_await NextFrame();
        throw std::runtime_error("broken precondition");
        after = true;
    }(resumedAfter));
    // The exception does not come out of Step; it ends this routine and turns into a logged error.
    app.Step(2);
    EXPECT_FALSE(resumedAfter);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "broken precondition"));
    EXPECT_EQ(app.GetEngine().Sequences().FiberCount(), 0u);
}

// The arguments are taken by value, so they live in the coroutine's frame and remain usable after
// the caller has dropped the task.
Task<int> AddLater(int a, int b)
{
    co_await NextFrame();
    co_return a + b;
}

TEST(Task, StartsAtOnceCompletesOnALaterFrameAndNeedsNoAwaiter)
{
    HeadlessApp app;
    // Declared outside the inner scope because the continuation writes to it after the task handle
    // is gone.
    int continuationResult = 0;
    {
        Task<int> task = AddLater(2, 3);
        EXPECT_FALSE(task.IsCompleted());
        task.Then([&](const int& value) { continuationResult = value; });
    } // dropping the handle does not stop the operation
    app.Step();
    EXPECT_EQ(continuationResult, 5);
}

TEST(Task, RoutinesAndTasksAwaitTasks)
{
    HeadlessApp app;
    std::vector<int> results;
    app.Root().StartRoutine([](std::vector<int>& r) -> Routine {
        const int sum = co_await AddLater(1, 1);
        r.push_back(sum);
        TaskSource<> manual;
        auto outer = [](TaskSource<>& source, std::vector<int>& out) -> Task<> {
            co_await source.GetTask();
            out.push_back(99);
        }(manual, r);
        // The outer task is already waiting for this result. Awaiting it next makes sure 99 is
        // recorded before 20.
        manual.SetResult();
        co_await outer;
        r.push_back(sum * 10);
    }(results));
    app.Step(3);
    EXPECT_EQ(results, (std::vector<int>{2, 99, 20}));
}

TEST(Task, AwaitingAFailedTaskRethrowsInTheAwaiter)
{
    HeadlessApp app;
    LogCapture capture;
    bool caught = false;
    app.Root().StartRoutine([](bool& c) -> Routine {
        // The task starts here but throws a frame later, while the routine is waiting for it, so
        // the error has to travel through the task to reach the catch.
        auto failing = []() -> Task<int> {
            co_await NextFrame();
            throw std::runtime_error("load failed");
        }();
        try
        {
            co_await failing;
        }
        catch (const std::runtime_error&)
        {
            c = true;
        }
    }(caught));
    app.Step(3);
    EXPECT_TRUE(caught);
    // The failure is logged even though the awaiter catches it.
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "load failed"));
}

} // namespace
} // namespace bw
