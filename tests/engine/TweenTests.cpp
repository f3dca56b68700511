/*
 * Steps a headless app frame by frame and checks what easing curves, tweens and tween sequences do
 * to a node, to their handles and to their callbacks. A typical test builds the app first, makes a
 * target node, starts a tween through a static Tween function and then calls Step, since values
 * change only as frames pass or when a tween is completed by hand. One step is 1/60 s, so a 0.5 s
 * tween takes 30 frames; many tests stop one frame short to see the tween still active, then step
 * once more to see it end. Callbacks report through local counters captured by reference.
 */
#include "engine/Ease.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "platform/headless/HeadlessApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bw {
namespace {

// The way from here to TARGET is +100 in x and -50 in y, so a linear tween at progress p stands at
// x = 10 + 100p. Neither start component is zero, so a tween that wrongly begins at the origin
// shows up.
constexpr Vec2 START{10.0f, 20.0f};
constexpr Vec2 TARGET{110.0f, -30.0f};

// Returns a copy, so a test can keep a position and compare it with the node after more frames.
Vec2 Anchored(const Node& node)
{
    return node.Transform().AnchoredPosition();
}

// Not a number when the component is missing, so that every comparison fails.
template <class T, class Reader>
float Read(const Node& node, Reader reader)
{
    const T* component = node.GetComponent<T>();
    return component != nullptr ? reader(*component) : std::numeric_limits<float>::quiet_NaN();
}

Node& MakeTarget(HeadlessApp& app)
{
    Node& node = app.Root().CreateChild("target");
    node.Transform().SetAnchoredPosition(START);
    return node;
}

// Names what happened on which frame, for checking the order and timing of callbacks.
struct Timeline
{
    // Counts from 1 for the first step; 0 marks an event recorded before any frame ran.
    int Frame = 0;
    std::vector<std::pair<std::string, int>> Events;

    std::function<void()> Record(std::string name)
    {
        // The name is copied into the callback but the Timeline is held by pointer, so the
        // Timeline must stay where it is for as long as a tween may still call back.
        return [this, name] { Events.emplace_back(name, Frame); };
    }
    void Step(HeadlessApp& app, int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            // Advances before the app does, so callbacks fired inside the first step are recorded
            // as frame 1, not 0.
            ++Frame;
            app.Step();
        }
    }
};

// The tween is taken by value, so the coroutine keeps its own handle while suspended. The flag is
// only a reference, so the caller's variable must still exist when the routine resumes.
Routine AwaitTween(Tween tween, bool& resumed)
{
    co_await tween.AsTask();
    resumed = true;
}

// ---- Easing ----

TEST(Ease, EveryCurveIsPinnedAtItsEndsAndContinuous)
{
    // The cast below relies on the curves being numbered from 0 to EASE_COUNT - 1 without gaps.
    for (int i = 0; i < EASE_COUNT; ++i)
    {
        const auto ease = static_cast<Ease>(i);
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f) << "ease " << i;
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f) << "ease " << i;
        // Input outside 0 to 1 is clamped to the nearer end, so a frame that overshoots the
        // duration cannot push the value past its target.
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f) << "ease " << i;
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f) << "ease " << i;
        // Piecewise curves must meet where their pieces join.
        float previous = 0.0f;
        float largestStep = 0.0f;
        // Steps of 0.001 turn a gap between two pieces into one large difference: a linear curve
        // moves 0.001 a step, while a jump of 0.05 or more fails. Even steep curves have to stay
        // under that limit.
        for (int step = 1; step <= 1000; ++step)
        {
            const float value = Evaluate(ease, static_cast<float>(step) / 1000.0f);
            largestStep = std::max(largestStep, std::abs(value - previous));
            previous = value;
        }
        EXPECT_LT(largestStep, 0.05f) << "ease " << i;
    }
}

TEST(Ease, CurvesHaveTheirShapes)
{
    struct Sample
    {
        Ease Curve;
        float T;
        float Expected;
    };
    // In and Out versions of a curve mirror each other, so their values at 0.5 add up to 1: 0.25
    // and 0.75 for the quadratic pair, -0.0876975 and 1.0876975 for the back pair. InOut curves
    // are half-size copies of the In curve in their first half: quadratic at 0.25 gives 2 * 0.25 *
    // 0.25 = 0.125. The back and elastic samples lie outside 0 to 1 because those curves
    // overshoot, so results must not be clamped.
    const Sample samples[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        // Symmetric curves cross the middle at the middle.
        {Ease::InOutQuad, 0.5f, 0.5f},
        {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InOutElastic, 0.5f, 0.5f},
        {Ease::InOutBounce, 0.5f, 0.5f},
    };
    for (const Sample& sample : samples)
        EXPECT_NEAR(Evaluate(sample.Curve, sample.T), sample.Expected, 1e-4f)
            << "ease " << static_cast<int>(sample.Curve) << " at " << sample.T;
}

// ---- Timing ----

TEST(Tween, ReachesItsTargetExactlyOnItsLastFrame)
{
    HeadlessApp app;
    Node& node = MakeTarget(app);
    int completions = 0;
    Tween tween = Tween::MoveAnchored(node, TARGET, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    EXPECT_EQ(Anchored(node), START) << "nothing moves before the tween phase";

    app.Step();
    EXPECT_NEAR(Anchored(node).x, Lerp(START.x, TARGET.x, 1.0f / 30.0f), 1e-3f) << "the first frame is a step";
    // Together with the step above this makes 29 of 30 frames: the tween must still be short of
    // its target, and the next step has to finish it.
    app.Step(28);
    EXPECT_NE(Anchored(node), TARGET);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_EQ(completions, 0);

    app.Step();
    EXPECT_EQ(Anchored(node), TARGET);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(tween.Elapsed(), 0.5f, 1e-4f);

    // Frames after the end must neither move the node nor run the completion callback a second
    // time.
    app.Step(5);
    EXPECT_EQ(Anchored(node), TARGET);
    EXPECT_EQ(completions, 1);
}

TEST(Tween, EveryPropertyPassesItsMiddleAndLandsOnItsEnd)
{
    struct Case
    {
        const char* Name;
        std::function<Tween(Node&)> Make;
        std::function<float(Node&)> Read;
        float End;
        // Zero demands that the last frame writes the exact end value. The world position gets
        // some slack because it passes through the parent's offset and scale, which can round.
        float Tolerance;
    };
    const Case cases[] = {
        {"world position under a moved, scaled parent",
            [](Node& node) { return Tween::Move(node, {300.0f, 50.0f}, 0.5f); },
            [](Node& node) { return node.Transform().WorldPosition().x; }, 300.0f, 1e-3f},
        {"anchored position", [](Node& node) { return Tween::MoveAnchored(node, {0.0f, -40.0f}, 0.5f); },
            [](Node& node) { return Anchored(node).y; }, -40.0f, 0.0f},
        {"scale", [](Node& node) { return Tween::Scale(node, Vec2{1.0f, 3.0f}, 0.5f); },
            [](Node& node) { return node.Transform().LocalScale().y; }, 3.0f, 0.0f},
        {"uniform scale", [](Node& node) { return Tween::Scale(node, 0.25f, 0.5f); },
            [](Node& node) { return node.Transform().LocalScale().x; }, 0.25f, 0.0f},
        {"rotation", [](Node& node) { return Tween::Rotate(node, -90.0f, 0.5f); },
            [](Node& node) { return node.Transform().LocalRotation(); }, -90.0f, 0.0f},
        {"group opacity", [](Node& node) { return Tween::Fade(node.AddComponent<CanvasGroup>(), 0.0f, 0.5f); },
            [](Node& node) { return Read<CanvasGroup>(node, [](const CanvasGroup& group) { return group.Alpha; }); },
            0.0f, 0.0f},
        {"graphic opacity", [](Node& node) { return Tween::Fade(node.AddComponent<Image>(), 0.3f, 0.5f); },
            [](Node& node) { return Read<Image>(node, [](const Image& image) { return image.Tint.a; }); }, 0.3f,
            0.0f},
        {"graphic colour",
            [](Node& node) { return Tween::ColorTo(node.AddComponent<Image>(), Color{0.2f, 0.4f, 0.6f, 1.0f}, 0.5f); },
            [](Node& node) { return Read<Image>(node, [](const Image& image) { return image.Tint.g; }); }, 0.4f,
            0.0f},
    };
    for (const Case& c : cases)
    {
        HeadlessApp app;
        Node& parent = app.Root().CreateChild("parent");
        // With an offset and a scale on the parent, world and anchored positions differ, so a
        // tween that mixes up the two spaces misses its end.
        parent.Transform().SetAnchoredPosition({-200.0f, 100.0f}).SetLocalScale(2.0f);
        Node& node = parent.CreateChild("target");
        node.Transform().SetAnchoredPosition(START).SetLocalScale({1.5f, 0.5f}).SetLocalRotation(30.0f);
        Tween tween = c.Make(node).SetEase(Ease::Linear);
        // Has to be read after Make, because in the opacity and colour cases Make is what adds the
        // component. Read any earlier, the start would be NaN and the middle check would fail.
        const float start = c.Read(node);

        app.Step(15);
        // For the scale case, 0.5 to 3 has its middle at 1.75 with 0.025 allowed. One frame covers
        // a thirtieth of the way, about 3.3 %, so being a single frame off already exceeds the 1 %
        // tolerance.
        EXPECT_NEAR(c.Read(node), (start + c.End) / 2.0f, std::abs(c.End - start) * 0.01f) << c.Name;
        app.Step(14);
        EXPECT_TRUE(tween.IsActive()) << c.Name;
        app.Step();
        EXPECT_NEAR(c.Read(node), c.End, c.Tolerance) << c.Name;
        EXPECT_FALSE(tween.IsActive()) << c.Name;
    }
}

TEST(Tween, OpacityTweensLeaveTheColourAlone)
{
    HeadlessApp app;
    Node& node = MakeTarget(app);
    Image& image = node.AddComponent<Image>();
    // Three different colour channels, so a fade that touched or swapped any of them would be
    // noticed.
    image.Tint = {0.2f, 0.4f, 0.6f, 1.0f};
    Tween::Fade(image, 0.0f, 0.2f);
    app.Step(12);
    EXPECT_EQ(image.Tint, (Color{0.2f, 0.4f, 0.6f, 0.0f}));
}

TEST(Tween, DelayRunsFirstAndTheStartIsReadWhenItEnds)
{
    HeadlessApp app;
    Node& node = MakeTarget(app);
    int starts = 0;
    Tween tween = Tween::MoveAnchored(node, TARGET, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f).OnStart([&] {
        ++starts;
    });

    // The delay of 0.25 s takes 15 frames and the movement 30 more, 45 in all. This stops inside
    // the delay, and the four frames further down end one frame before the delay does.
    app.Step(10);
    EXPECT_EQ(Anchored(node), START);
    const Vec2 moved{60.0f, 20.0f};
    // Moving the node during the delay tells the two possible start values apart. Half way, x is
    // 85 when the start is read after the delay (60 to 110), but would be 60 had it been read at
    // creation (10 to 110).
    node.Transform().SetAnchoredPosition(moved);
    app.Step(4);
    EXPECT_EQ(Anchored(node), moved);
    EXPECT_EQ(starts, 0);

    app.Step(16); // half way through the movement
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(Anchored(node).x, Lerp(moved.x, TARGET.x, 0.5f), 0.01f);
    app.Step(14);
    EXPECT_TRUE(tween.IsActive());
    app.Step();
    EXPECT_EQ(Anchored(node), TARGET);
    EXPECT_FALSE(tween.IsActive());
}

TEST(Tween, ScaledTweensFollowTheTimeScaleAndUnscaledOnesDoNot)
{
    struct Case
    {
        float TimeScale;
        bool Unscaled;
        int FramesToFinish; // 0: never
    };
    // At scale 0.5 a frame advances a scaled tween by 1/120 s, so 0.5 s takes 60 frames instead of
    // 30. At scale 0 a scaled tween gets no time and stays active, while an unscaled one still
    // needs its usual 30 frames.
    const Case cases[] = {
        {1.0f, false, 30},
        {0.5f, false, 60},
        {0.5f, true, 30},
        {0.0f, true, 30},
        {0.0f, false, 0},
    };
    for (const Case& c : cases)
    {
        HeadlessApp app;
        Node& node = MakeTarget(app);
        // The scale is set through a static call, not on the app, so every case sets its own value
        // and does not depend on the one before.
        Time::SetTimeScale(c.TimeScale);
        Tween tween = Tween::MoveAnchored(node, TARGET, 0.5f).SetUnscaled(c.Unscaled);
        const std::string name = "scale " + std::to_string(c.TimeScale) + (c.Unscaled ? " unscaled" : " scaled");
        if (c.FramesToFinish == 0)
        {
            app.Step(100);
            EXPECT_EQ(Anchored(node), START) << name;
            EXPECT_TRUE(tween.IsActive()) << name;
            continue;
        }
        app.Step(c.FramesToFinish - 1);
        EXPECT_TRUE(tween.IsActive()) << name;
        app.Step();
        EXPECT_EQ(Anchored(node), TARGET) << name;
    }
}

// ---- Punches and shakes ----

TEST(Tween, PunchesAndShakesSwingAndSettleExactlyOnTheStartValue)
{
    enum class Sides : int
    {
        Both = 0,
        // Without elasticity a punch never swings back past the start.
        PunchSideOnly = 1,
        // Skips the check on sides, which looks at x only; this shake is given a single strength
        // instead of a vector along x.
        Any = 2,
    };
    struct Case
    {
        const char* Name;
        std::function<Tween(Node&)> Make;
        std::function<Vec2(const Node&)> Read;
        // Largest distance from the start the swing may reach. At 40 the farthest point must lie
        // between 12 and about 40.04, and a swing to both sides must pass 4 in each direction
        // along x.
        float Strength;
        Sides Swings;
    };
    const auto scale = [](const Node& node) { return node.Transform().LocalScale(); };
    // Packed into x with a zero y, so that angles go through the same length and side checks as
    // vectors.
    const auto rotation = [](const Node& node) { return Vec2{node.Transform().LocalRotation(), 0.0f}; };
    const Case cases[] = {
        {"punch scale", [](Node& node) { return Tween::PunchScale(node, Vec2{0.5f, 0.0f}, 0.4f); }, scale, 0.5f,
            Sides::Both},
        {"punch position", [](Node& node) { return Tween::PunchPosition(node, {40.0f, 0.0f}, 0.4f); }, Anchored, 40.0f,
            Sides::Both},
        {"punch rotation", [](Node& node) { return Tween::PunchRotation(node, 30.0f, 0.4f, 6); }, rotation, 30.0f,
            Sides::Both},
        {"inelastic punch", [](Node& node) { return Tween::PunchPosition(node, {40.0f, 0.0f}, 0.4f, 10, 0.0f); },
            Anchored, 40.0f, Sides::PunchSideOnly},
        {"shake position", [](Node& node) { return Tween::ShakePosition(node, 0.4f, 25.0f); }, Anchored, 25.0f,
            Sides::Any},
        {"steady shake", [](Node& node) { return Tween::ShakePosition(node, 0.4f, {25.0f, 0.0f}, 10, 90.0f, false); },
            Anchored, 25.0f, Sides::Both},
        {"shake rotation", [](Node& node) { return Tween::ShakeRotation(node, 0.4f, 20.0f); }, rotation, 20.0f,
            Sides::Both},
    };
    for (const Case& c : cases)
    {
        HeadlessApp app;
        Node& node = MakeTarget(app);
        Tween tween = c.Make(node);
        // Set after the tween is made: the swing is around the value found at its first step.
        node.Transform().SetAnchoredPosition({-35.0f, 72.5f}).SetLocalScale({1.3f, 0.7f}).SetLocalRotation(17.0f);
        const Vec2 start = c.Read(node);

        float farthest = 0.0f;
        float lowest = 0.0f;
        float highest = 0.0f;
        // 0.4 s is 24 frames. The loop watches the first 23, and the step after it is the one that
        // must settle on the start exactly.
        for (int frame = 1; frame < 24; ++frame)
        {
            app.Step();
            const Vec2 offset = c.Read(node) - start;
            farthest = std::max(farthest, offset.Length());
            lowest = std::min(lowest, offset.x);
            highest = std::max(highest, offset.x);
        }
        // Without a lower bound, a tween that never moved the node would pass the remaining checks
        // of some cases.
        EXPECT_GT(farthest, c.Strength * 0.3f) << c.Name;
        EXPECT_LE(farthest, c.Strength * 1.001f) << c.Name;
        if (c.Swings == Sides::Both)
        {
            EXPECT_TRUE(lowest < -0.1f * c.Strength && highest > 0.1f * c.Strength) << c.Name;
        }
        if (c.Swings == Sides::PunchSideOnly)
        {
            EXPECT_GE(lowest, 0.0f) << c.Name;
        }

        app.Step();
        EXPECT_EQ(c.Read(node), start) << c.Name;
        EXPECT_FALSE(tween.IsActive()) << c.Name;
    }
}

// ---- Killing ----

TEST(Tween, KillByTargetEndsOnlyThatNodesTweens)
{
    for (const bool complete : {false, true})
    {
        HeadlessApp app;
        Node& a = MakeTarget(app);
        Node& b = app.Root().CreateChild("other");
        int completions = 0;
        int kills = 0;
        Tween move = Tween::MoveAnchored(a, TARGET, 0.5f)
                         .OnComplete([&] { ++completions; })
                         .OnKill([&] { ++kills; });
        Tween rotate = Tween::Rotate(a, 90.0f, 0.5f);
        float value = 0.0f;
        // Writes to a plain variable, but naming the node as its target ties it to that node, so
        // killing by node has to find it too.
        Tween counter = Tween::Value(0.0f, 1.0f, 0.5f, [&](float v) { value = v; }, &a);
        Tween other = Tween::MoveAnchored(b, TARGET, 0.5f);
        Tween timer = Tween::Delay(0.5f);
        app.Step(6);
        // Both snapshots are taken six frames in, when the tweens are under way, so stopping in
        // place can be told from jumping to the end or back to the start.
        const Vec2 before = Anchored(a);
        const float turnedBefore = a.Transform().LocalRotation();

        // The three are the move, the rotation and the counter. The tween on the other node and
        // the delay, which has no target, must keep running.
        EXPECT_EQ(Tween::Kill(a, complete), 3);
        EXPECT_FALSE(move.IsActive() || rotate.IsActive() || counter.IsActive());
        EXPECT_TRUE(other.IsActive() && timer.IsActive());
        // The kill callback runs in both modes; asking for completion adds the completion callback
        // and does not replace it.
        EXPECT_EQ(kills, 1);
        EXPECT_EQ(completions, complete ? 1 : 0);
        EXPECT_EQ(Anchored(a), complete ? TARGET : before);
        EXPECT_EQ(a.Transform().LocalRotation(), complete ? 90.0f : turnedBefore);
        EXPECT_EQ(value == 1.0f, complete);

        // The killed tweens had 24 frames left, so 30 are enough to expose one that is still being
        // stepped, and let the other node arrive.
        app.Step(30);
        EXPECT_EQ(Anchored(a), complete ? TARGET : before) << "a killed tween stays put";
        EXPECT_EQ(Anchored(b), TARGET);
        EXPECT_EQ(kills, 1);
        EXPECT_EQ(Tween::Kill(a, complete), 0);
    }
}

TEST(Tween, ATweenWhoseTargetIsGoneStopsSilently)
{
    HeadlessApp app;
    LogCapture log;
    int callbacks = 0;
    const auto count = [&] { ++callbacks; };

    Node& destroyed = MakeTarget(app);
    Image& image = destroyed.AddComponent<Image>();
    Tween move = Tween::MoveAnchored(destroyed, TARGET, 0.5f).OnUpdate(count).OnComplete(count).OnKill(count);
    Tween fade = Tween::Fade(image, 0.0f, 0.5f).OnUpdate(count).OnKill(count);
    auto freeStanding = std::make_unique<Node>("free");
    Tween orphan = Tween::Scale(*freeStanding, 2.0f, 0.5f).OnUpdate(count).OnKill(count);
    // Taken while the target still exists, so that the end of the tween has a waiting task to
    // complete.
    Task<> orphanDone = orphan.AsTask();

    app.Step(3);
    // The update callbacks have been counting for three frames. Only calls made after the targets
    // are gone matter from here on.
    const int before = callbacks;
    // Two ways for a target to vanish: a node in the tree is destroyed through its own method, and
    // a node outside the tree is deleted by its owner.
    destroyed.Destroy();
    freeStanding.reset();
    app.Step(3);

    EXPECT_FALSE(move.IsActive() || fade.IsActive() || orphan.IsActive());
    // Not even the kill callback runs here, unlike after an explicit Kill, which does report to
    // it.
    EXPECT_EQ(callbacks, before);
    EXPECT_TRUE(orphanDone.IsCompleted()) << "awaiting code must not hang";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST(Tween, CallbacksMayKillTweensIncludingThemselves)
{
    HeadlessApp app;
    Node& node = MakeTarget(app);
    int selfUpdates = 0;
    int victimUpdates = 0;
    int victimKills = 0;
    int completions = 0;

    // The handle is declared first and assigned afterwards, so the callback can capture it by
    // reference and find the finished tween in it when the first frame runs.
    Tween self;
    self = Tween::Value(0.0f, 1.0f, 1.0f, [](float) {}).OnUpdate([&] {
        if (++selfUpdates == 3)
            self.Kill();
    });
    Tween victim;
    Tween killer = Tween::Delay(1.0f).OnUpdate([&] { victim.Kill(); });
    // Made after its killer, so it would be stepped after it in the same pass.
    victim = Tween::Delay(1.0f).OnUpdate([&] { ++victimUpdates; }).OnKill([&] { ++victimKills; });
    Tween instant;
    // Completes itself from its own start callback, in the middle of its first step. The rest of
    // that step must not complete it again, so exactly one completion is expected.
    instant = Tween::MoveAnchored(node, TARGET, 0.5f).OnStart([&] { instant.Complete(); }).OnComplete([&] {
        ++completions;
    });

    // Two frames more than the self-killing tween lives: its count must stay at 3.
    app.Step(5);
    EXPECT_EQ(selfUpdates, 3);
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(victimUpdates, 0);
    EXPECT_EQ(victimKills, 1);
    EXPECT_EQ(Anchored(node), TARGET);
    EXPECT_EQ(completions, 1);

    Tween survivor = Tween::Delay(1.0f);
    // 0.01 s is less than one frame, so the callback fires in the next step and ends the whole
    // list while the manager is still going through it. The tween that is just completing must be
    // gone afterwards as well, hence a count of 0.
    Tween::Delay(0.01f).OnComplete([] { Tween::KillAll(); });
    app.Step();
    EXPECT_FALSE(killer.IsActive() || survivor.IsActive());
    EXPECT_EQ(app.GetEngine().Tweens().ActiveCount(), 0u);
}

TEST(Tween, TweensMadeDuringTheUpdateStartNextFrame)
{
    HeadlessApp app;
    Node& node = MakeTarget(app);
    Tween spawned;
    Tween::Delay(0.05f).OnComplete([&] { spawned = Tween::MoveAnchored(node, TARGET, 0.5f); });

    // The delay of 0.05 s ends on the third frame, so the move is created in the middle of that
    // frame's pass and must not receive its time.
    app.Step(3);
    // Asserts instead of expecting, because the lines below use a handle that stays empty if the
    // callback never ran.
    ASSERT_TRUE(spawned.IsValid());
    EXPECT_EQ(spawned.Elapsed(), 0.0f);
    EXPECT_EQ(Anchored(node), START);
    app.Step();
    EXPECT_GT(spawned.Elapsed(), 0.0f);
    EXPECT_NE(Anchored(node), START);
}

TEST(Tween, CallbacksHoldingTheirOwnTweenAreReleasedWhenItEnds)
{
    HeadlessApp app;
    auto token = std::make_shared<int>(0);
    {
        Tween tween = Tween::Delay(0.1f);
        tween.OnComplete([tween, token] { ++*token; });
    }
    // One reference is the local token, the other is the copy inside the callback. The local tween
    // handle is already out of scope, so the tween has to be kept alive without it.
    EXPECT_EQ(token.use_count(), 2);
    // The delay takes six frames; the seventh is slack.
    app.Step(7);
    EXPECT_EQ(*token, 1);
    EXPECT_EQ(token.use_count(), 1) << "the tween and its callback hold each other until it ends";
}

TEST(Tween, EngineShutdownKillsRunningTweens)
{
    // Declared outside the inner scope because the callback runs while the app is being destroyed
    // and still needs the counter then.
    int kills = 0;
    {
        HeadlessApp app;
        Node& node = MakeTarget(app);
        Tween::MoveAnchored(node, TARGET, 0.5f).OnKill([&] { ++kills; });
        app.Step();
    }
    EXPECT_EQ(kills, 1);
}

// ---- Settings and control ----

TEST(Tween, FromPauseAndCompleteControlPlayback)
{
    HeadlessApp app;
    Node& node = MakeTarget(app);
    node.Transform().SetLocalScale({1.5f, 0.5f});
    // From swaps the direction: the scale the node has now, (1.5, 0.5), becomes the end value,
    // which is why it is set first.
    Tween grow = Tween::Scale(node, 0.0f, 0.5f).From();
    EXPECT_EQ(node.Transform().LocalScale(), Vec2::Zero()) << "From jumps to the given value at once";

    int completions = 0;
    Tween move = Tween::MoveAnchored(node, TARGET, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    app.Step(10);
    move.Pause();
    const Vec2 paused = Anchored(node);
    const float elapsed = move.Elapsed();
    // Only the move is paused. The scale tween runs on through these frames, so it has ended well
    // before the move does.
    app.Step(10);
    EXPECT_EQ(Anchored(node), paused);
    EXPECT_EQ(move.Elapsed(), elapsed);
    EXPECT_TRUE(move.IsActive());
    EXPECT_FALSE(move.IsPlaying());

    move.Play();
    app.Step(19);
    EXPECT_TRUE(move.IsPlaying());
    app.Step();
    EXPECT_EQ(Anchored(node), TARGET) << "thirty played frames, whatever the pause";
    EXPECT_EQ(node.Transform().LocalScale(), (Vec2{1.5f, 0.5f}));
    EXPECT_FALSE(grow.IsActive());

    Tween rotate = Tween::Rotate(node, 45.0f, 2.0f).OnComplete([&] { ++completions; });
    rotate.Complete();
    // Completing an ended tween does nothing. The final count of 2 is one completion for the move
    // and one for this rotation.
    rotate.Complete();
    EXPECT_EQ(node.Transform().LocalRotation(), 45.0f) << "completing before the first step still starts and ends";
    EXPECT_EQ(completions, 2);
}

TEST(Tween, LoopsEndWhereTheirTypeSays)
{
    struct Case
    {
        LoopType Type;
        int Count;
        float AtFrame40; // a third into the second loop
        float AtEnd;
    };
    // A loop is 30 frames for 100 units, so frame 40 is a third into the second one. Restart is
    // then at 33.3, Yoyo is on its way back at 100 - 33.3 = 66.7, and Incremental has added a full
    // loop, 100 + 33.3 = 133.3. An even number of Yoyo loops ends at the start, an odd number at
    // the target.
    const Case cases[] = {
        {LoopType::Restart, 2, 100.0f / 3.0f, 100.0f},
        {LoopType::Yoyo, 2, 200.0f / 3.0f, 0.0f},
        {LoopType::Yoyo, 3, 200.0f / 3.0f, 100.0f},
        {LoopType::Incremental, 3, 400.0f / 3.0f, 300.0f},
    };
    for (const Case& c : cases)
    {
        HeadlessApp app;
        Node& node = app.Root().CreateChild("target");
        int completions = 0;
        Tween tween = Tween::MoveAnchored(node, {100.0f, 0.0f}, 0.5f)
                          .SetEase(Ease::Linear)
                          .SetLoops(c.Count, c.Type)
                          .OnComplete([&] { ++completions; });
        const std::string name = std::to_string(static_cast<int>(c.Type)) + " x" + std::to_string(c.Count);
        app.Step(40);
        EXPECT_NEAR(Anchored(node).x, c.AtFrame40, 0.01f) << name;
        // Brings the total to one frame before the end: with three loops 40 + 49 = 89 of 90. No
        // completion may have been counted by then, since the callback belongs to the last loop
        // and not to each one.
        app.Step(30 * c.Count - 41);
        EXPECT_TRUE(tween.IsActive()) << name;
        EXPECT_EQ(completions, 0) << name;
        app.Step();
        EXPECT_EQ(Anchored(node).x, c.AtEnd) << name;
        EXPECT_EQ(completions, 1) << name;
    }

    HeadlessApp app;
    Node& node = app.Root().CreateChild("target");
    Tween forever = Tween::Rotate(node, 90.0f, 0.25f).SetLoops(Tween::INFINITE_LOOPS, LoopType::Yoyo);
    // Forty loops of 15 frames each.
    app.Step(600);
    EXPECT_TRUE(forever.IsActive());
    forever.Kill();
    EXPECT_FALSE(forever.IsActive());
}

// ---- Awaiting ----

TEST(Tween, AsTaskResumesAnAwaitingRoutineWhenTheTweenEnds)
{
    for (const bool killed : {false, true})
    {
        HeadlessApp app;
        Node& node = MakeTarget(app);
        Tween tween = Tween::MoveAnchored(node, TARGET, 0.5f);
        bool resumed = false;
        node.StartRoutine(AwaitTween(tween, resumed));
        app.Step(5);
        if (killed)
            tween.Kill();
        else
            app.Step(24);
        // After a kill, the routine must not have been resumed from inside the Kill call; it waits
        // for the next frame. In the other case 29 of 30 frames have passed and the tween is still
        // running.
        EXPECT_FALSE(resumed) << (killed ? "killed" : "completed");
        // A killed tween needs one frame for the routine to resume. A running one needs a frame to
        // end, and one more is allowed for the resumption.
        app.Step(killed ? 1 : 2);
        EXPECT_TRUE(resumed) << (killed ? "killed" : "completed");
        // Asking an ended tween for a task gives one that is already completed, so awaiting late
        // does not wait forever.
        EXPECT_TRUE(tween.AsTask().IsCompleted());
    }
}

// ---- Sequences ----

TEST(TweenSequence, PlaysItsEntriesAtTheirTimes)
{
    HeadlessApp app;
    Node& node = app.Root().CreateChild("target");
    Timeline timeline;
    const auto tracked = [&](Tween tween, const std::string& name) {
        return tween.SetEase(Ease::Linear).OnStart(timeline.Record(name + " starts")).OnComplete(
            timeline.Record(name + " ends"));
    };
    TweenSequence sequence = Tween::Sequence();
    sequence.Append(tracked(Tween::MoveAnchored(node, {100.0f, 0.0f}, 0.5f), "out"))  // 0 - 0.5
        .Join(tracked(Tween::Scale(node, 2.0f, 0.25f), "grow"))                         // 0 - 0.25
        .Insert(0.11f, tracked(Tween::Value(0.0f, 1.0f, 0.2f, [](float) {}), "value"))  // 0.11 - 0.31
        .Join(tracked(Tween::Rotate(node, 30.0f, 0.3f), "turn"))                        // 0 - 0.3: joins "out"
        .AppendInterval(0.26f)                                                          // to 0.76
        .AppendCallback(timeline.Record("callback"))                                    // 0.76
        .Append(tracked(Tween::MoveAnchored(node, {0.0f, 0.0f}, 0.5f), "back"))         // 0.76 - 1.26
        .OnComplete(timeline.Record("sequence ends"));
    // Only appended entries follow one another, 0.5 + 0.26 + 0.5; the joined and inserted ones lie
    // within that span and add nothing.
    EXPECT_NEAR(sequence.Duration(), 1.26f, 1e-6f);

    timeline.Step(app, 61);
    // Frame 61 is at 1.0167 s, which is 0.2567 s into the second move, so x has gone 51.3 % of the
    // way from 100 back to 0 and stands near 48.7.
    EXPECT_NEAR(Anchored(node).x, 100.0f * (1.0f - (61.0f / 60.0f - 0.76f) / 0.5f), 0.01f)
        << "the second move starts where the first ended";
    timeline.Step(app, 20);

    // An entry acts on the first frame that reaches its time: 0.11 s is 6.6 frames, hence 7, and
    // 0.76 s is 45.6, hence 46. Entries due on the same frame keep the order in which they were
    // added, so the callback comes before the move that starts with it, and the sequence reports
    // its end after its last tween.
    const std::vector<std::pair<std::string, int>> expected = {
        {"out starts", 1},
        {"grow starts", 1},
        {"turn starts", 1},
        {"value starts", 7},
        {"grow ends", 15},
        {"turn ends", 18},
        {"value ends", 19},
        {"out ends", 30},
        {"callback", 46},
        {"back starts", 46},
        {"back ends", 76},
        {"sequence ends", 76},
    };
    EXPECT_EQ(timeline.Events, expected);
    EXPECT_EQ(Anchored(node), Vec2::Zero());
    EXPECT_EQ(node.Transform().LocalScale(), (Vec2{2.0f, 2.0f}));
    EXPECT_EQ(node.Transform().LocalRotation(), 30.0f);
}

TEST(TweenSequence, LoopsReplayTheTimeline)
{
    struct Case
    {
        LoopType Type;
        int Count;
        // A frame where only the first move is playing, the second just rewound to its start.
        int CheckFrame;
        Vec2 EndPosition;
        float EndScale;
        int Callbacks;
    };
    constexpr Vec2 LAST{0.0f, 0.0f};
    // Yoyo plays forwards once and then backwards without running callbacks, so it counts 2 and
    // ends where the node began. Restart plays forwards three times with two callbacks each, which
    // makes 6, and ends on the last values.
    const Case cases[] = {
        {LoopType::Yoyo, 2, 60, START, 1.0f, 2},
        {LoopType::Restart, 3, 50, LAST, 2.0f, 6},
    };
    for (const Case& c : cases)
    {
        HeadlessApp app;
        Node& node = MakeTarget(app);
        int callbacks = 0;
        int completions = 0;
        // 0.75 s a loop; both moves animate the same value, one after the other.
        TweenSequence sequence = Tween::Sequence()
                                     .AppendCallback([&] { ++callbacks; })
                                     .Append(Tween::MoveAnchored(node, TARGET, 0.51f).SetEase(Ease::Linear))
                                     .Append(Tween::MoveAnchored(node, LAST, 0.24f))
                                     .Join(Tween::Scale(node, 2.0f, 0.24f))
                                     .AppendCallback([&] { ++callbacks; })
                                     .SetLoops(c.Count, c.Type)
                                     .OnComplete([&] { ++completions; });
        const std::string name = c.Type == LoopType::Yoyo ? "yoyo" : "restart";
        // A loop is 45 frames. For Yoyo, frame 60 is 0.25 s into the way back, at 0.5 s on the
        // timeline and just inside the first move, with x near 108. For Restart, frame 50 is five
        // frames into the second loop, with x near 26.
        app.Step(c.CheckFrame);
        EXPECT_EQ(node.Transform().LocalScale(), Vec2::One()) << name;
        EXPECT_GT(Anchored(node).x, START.x) << name;
        // If the rewound second move still wrote its start value over the first, x would be held
        // at 110, above this limit of 109.
        EXPECT_LT(Anchored(node).x, TARGET.x - 1.0f) << name;

        app.Step(45 * c.Count - c.CheckFrame - 1);
        EXPECT_TRUE(sequence.IsActive()) << name;
        app.Step();
        EXPECT_FALSE(sequence.IsActive()) << name;
        EXPECT_EQ(Anchored(node), c.EndPosition) << name;
        EXPECT_EQ(node.Transform().LocalScale(), (Vec2{c.EndScale, c.EndScale})) << name;
        EXPECT_EQ(callbacks, c.Callbacks) << "forward passes run the callbacks at both ends, " << name;
        EXPECT_EQ(completions, 1) << name;
    }
}

TEST(TweenSequence, DrivesItsTweensAndRefusesChangesOnceStarted)
{
    HeadlessApp app;
    LogCapture log;
    Node& node = MakeTarget(app);
    Tween running = Tween::Rotate(node, 90.0f, 1.0f);
    Tween held = Tween::MoveAnchored(node, TARGET, 0.5f).SetEase(Ease::Linear);
    TweenSequence sequence = Tween::Sequence().AppendInterval(0.5f).Append(held);
    // One frame is enough to start both the sequence and the free-standing rotation, which the
    // refusals below depend on.
    app.Step();

    EXPECT_EQ(Anchored(node), START) << "the sequence, not the manager, steps what it holds";
    // Three changes are refused, with one error each: adding to a sequence that has started,
    // adding a tween that already runs by itself, and adding one that another sequence holds. The
    // duration stays at 1.0 s, so the refused delay left no trace.
    sequence.Append(Tween::Delay(1.0f));
    Tween::Sequence().Append(running);
    Tween::Sequence().Append(held);
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    EXPECT_NEAR(sequence.Duration(), 1.0f, 1e-6f);

    app.Step(59);
    EXPECT_EQ(Anchored(node), TARGET);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_FALSE(held.IsActive());

    sequence.Kill();
    // The node stands at the target now, so this move leads back to the start, and only completing
    // it early can bring it there after three frames.
    TweenSequence killed = Tween::Sequence().Append(Tween::MoveAnchored(node, START, 0.5f));
    int kills = 0;
    Tween inner = Tween::Delay(1.0f).OnKill([&] { ++kills; });
    TweenSequence outer = Tween::Sequence().Append(inner);
    app.Step(3);
    outer.Kill();
    EXPECT_FALSE(inner.IsActive());
    EXPECT_EQ(kills, 1) << "killing a sequence ends what it holds";
    killed.Kill(true);
    EXPECT_EQ(Anchored(node), START) << "completing a sequence completes its tweens";

    // With no tweens or intervals the timeline has zero length. The second frame checks that the
    // callback is not repeated.
    int calls = 0;
    Tween::Sequence().AppendCallback([&] { ++calls; });
    app.Step(2);
    EXPECT_EQ(calls, 1) << "an empty timeline still runs its callbacks";
}

} // namespace
} // namespace bw
