/*
 * Plays short clips on a node of a headless app and checks the pose, the events and the playing
 * state after a set number of frames. Time moves only through app.Step, so each expected value
 * follows from the frame count at 60 frames a second. Most tests share a fixture whose player
 * starts only when told to; the event test builds a fresh app for each case.
 */
#include "engine/AnimationPlayer.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "platform/headless/HeadlessApp.h"

#include <gtest/gtest.h>

#include <vector>

namespace bw {
namespace {

constexpr int FRAMES_PER_SECOND = 60;

// All three tracks run in a straight line over the whole length, so halfway through the offset is
// 50, the scale 1.5 and the alpha 0.5.
AnimationClip Rise(float length = 1.0f)
{
    AnimationClip clip;
    clip.Name = "Rise";
    clip.Length = length;
    clip.Tracks.push_back({AnimatedProperty::OffsetY, {{0, 0}, {length, 100}}});
    clip.Tracks.push_back({AnimatedProperty::Scale, {{0, 1}, {length, 2}}});
    clip.Tracks.push_back({AnimatedProperty::Alpha, {{0, 1}, {length, 0}}});
    return clip;
}

class AnimationTest : public ::testing::Test
{
protected:
    AnimationTest()
    {
        node.Transform().Place(Vec2::Half(), {50, 50}, {10, 10});
        player.PlayAutomatically = false;
    }

    // The fixture places the node at y = 10, so taking 10 away leaves the animated offset, as long
    // as a test has not moved the node.
    float OffsetY() const { return node.Transform().AnchoredPosition().y - 10; }

    // The order of these members matters: the node is created in the app and the player on the
    // node.
    HeadlessApp app;
    Node& node = app.Root().CreateChild("Animated");
    AnimationPlayer& player = node.AddComponent<AnimationPlayer>();
};

TEST_F(AnimationTest, KeysAreInterpolatedAndTheLastPoseIsKept)
{
    player.AddClip(Rise());
    player.Play();
    app.Step(FRAMES_PER_SECOND / 2);
    EXPECT_NEAR(OffsetY(), 50, 0.5f);
    EXPECT_NEAR(node.Transform().LocalScale().x, 1.5f, 0.01f);
    const auto* group = node.GetComponent<CanvasGroup>();
    // The fixture adds no CanvasGroup, yet the alpha track needs one to act on. The ASSERT stops
    // the test before a null pointer is used.
    ASSERT_NE(group, nullptr);
    EXPECT_NEAR(group->Alpha, 0.5f, 0.01f);

    app.Step(FRAMES_PER_SECOND);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_NEAR(OffsetY(), 100, 1e-3f);
    EXPECT_NEAR(node.Transform().LocalScale().x, 2.0f, 1e-3f);
}

TEST_F(AnimationTest, OffsetsAddToWhereverTheNodeIsPutAndLeaveWithTheNode)
{
    player.AddClip(Rise());
    player.Play();
    app.Step(FRAMES_PER_SECOND / 2);
    // At this point the offset is 50, so the node is put at 450, which means a base of 400. A
    // quarter of a second later the offset is 75 and the node stands at 475; deactivating it takes
    // the offset away again.
    node.Transform().SetAnchoredPosition({300, 400 + OffsetY()});
    app.Step(FRAMES_PER_SECOND / 4);
    EXPECT_NEAR(node.Transform().AnchoredPosition().y, 400 + 75, 0.5f);
    EXPECT_NEAR(node.Transform().AnchoredPosition().x, 300, 1e-3f);

    node.SetActive(false);
    EXPECT_NEAR(node.Transform().AnchoredPosition().y, 400, 1e-3f);
}

TEST_F(AnimationTest, SpeedShortensTheClip)
{
    AnimationClip clip = Rise();
    clip.Speed = 2;
    player.AddClip(clip);
    player.Play();
    app.Step(FRAMES_PER_SECOND / 4);
    EXPECT_NEAR(OffsetY(), 50, 0.5f);
    // The first 15 frames cover half the clip at double speed. The extra frame carries playback
    // past the end, so rounding cannot leave it just short.
    app.Step(FRAMES_PER_SECOND / 4 + 1);
    EXPECT_FALSE(player.IsPlaying());
}

struct EventCase
{
    bool loop;
    float seconds;
    std::vector<float> times;
    std::vector<int> expectedRuns;
};

TEST(AnimationEvents, EachEventRunsOnceEachTimePlaybackPassesIt)
{
    // The loop of 0.5 s played for 1.6 s passes its start at 0, 0.5, 1.0 and 1.5, four times, and
    // the mark at 0.25 three times. An event at the very end of a clip that does not loop still
    // runs once.
    const EventCase cases[] = {
        {false, 2.0f, {0.0f, 0.5f, 1.0f}, {1, 1, 1}},
        {true, 1.6f, {0.0f, 0.25f}, {4, 3}},
        {false, 0.4f, {0.0f, 0.5f, 1.0f}, {1, 0, 0}},
    };
    for (const EventCase& test : cases)
    {
        HeadlessApp app;
        auto& player = app.Root().CreateChild("Animated").AddComponent<AnimationPlayer>();
        std::vector<int> runs(test.times.size(), 0);
        AnimationClip clip = Rise(test.loop ? 0.5f : 1.0f);
        clip.Loop = test.loop;
        // The index is captured by value because the loop goes on changing it; the counts are
        // captured by reference so that the test sees them.
        for (std::size_t i = 0; i < test.times.size(); ++i)
            clip.Events.push_back({test.times[i], [&runs, i] { ++runs[i]; }});
        player.AddClip(clip);
        player.Play();
        app.Step(static_cast<int>(test.seconds * FRAMES_PER_SECOND));
        EXPECT_EQ(runs, test.expectedRuns) << (test.loop ? "looping" : "once") << " for " << test.seconds << " s";
    }
}

TEST_F(AnimationTest, PlayingAgainKeepsTheTimeAndAnUnknownClipIsReported)
{
    LogCapture capture;
    player.AddClip(Rise());
    player.Play();
    app.Step(FRAMES_PER_SECOND / 2);
    player.Play("Rise");
    // The tolerance is just over one frame of 1/60 s. A restart would put the time back to 0.
    EXPECT_NEAR(player.PlaybackTime(), 0.5f, 0.02f);

    player.Play("Fall");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "There is no animation clip named 'Fall'"));
    EXPECT_TRUE(player.IsPlaying());
}

} // namespace
} // namespace bw
