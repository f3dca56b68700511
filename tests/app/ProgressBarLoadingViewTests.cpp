/*
 * Times the loading bar frame by frame, with the SDK ready from the start or held back. A test
 * builds a bar with some number of hidden segments, shows it and steps the clock until it
 * completes. The readiness flag lives in the fixture and is read through a callback, so a test can
 * flip it while the bar runs.
 */
#include "app/ProgressBarLoadingView.h"
#include "engine/Node.h"
#include "platform/headless/HeadlessApp.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

// A bar of two seconds under the 60 fps manual clock, with a game scene that loads on the next frame.
class ProgressBarTest : public ::testing::Test
{
protected:
    ProgressBarLoadingView& MakeBar(int segments)
    {
        // The view loads this scene by name, so the name must be registered; an empty scene is
        // enough.
        app.GetEngine().Scenes().Register(ProgressBarLoadingView::GAME_SCENE, [](Scene&) {});
        Node& bar = app.Root().CreateChild("Bar");
        std::vector<Node*> cells;
        for (int i = 0; i < segments; ++i)
        {
            Node& cell = bar.CreateChild("Cell");
            // Segments start hidden and it is the view that reveals them.
            cell.SetActive(false);
            cells.push_back(&cell);
        }
        return bar.AddComponent<ProgressBarLoadingView>(cells, [this] { return sdkReady; });
    }

    // The cap turns a bar that does not finish into a failed frame count instead of an endless
    // loop.
    int FramesUntilComplete(ProgressBarLoadingView& view)
    {
        view.Show();
        int frames = 0;
        while (!view.IsCompleted && frames < 100000)
        {
            app.Step();
            ++frames;
        }
        return frames;
    }

    HeadlessApp app;
    bool sdkReady = true;
};

TEST_F(ProgressBarTest, ReadyEarlyFillsATwoSecondBarInAboutOneSecond)
{
    ProgressBarLoadingView& view = MakeBar(10);
    const int frames = FramesUntilComplete(view);
    // At almost double speed two seconds of bar time pass in about one second, or 60 frames.
    EXPECT_NEAR(frames, 60, 4) << "the speed multiplier is almost 2";
    EXPECT_EQ(view.ShownSegments(), 10u);
}

TEST_F(ProgressBarTest, LateSdkStallsTheBarAtEightyPercentThenSpeedsUp)
{
    sdkReady = false;
    ProgressBarLoadingView& view = MakeBar(4);
    view.Show();
    app.Step(600); // ten seconds: far past the bar's time
    EXPECT_FALSE(view.IsCompleted);
    // The bar stops at 80 % of 2 s = 1.6 s and may be off by one frame's time.
    EXPECT_NEAR(view.BarTime(), 0.8f * 2.0f, 1.0f / 60.0f + 1e-4f);
    EXPECT_EQ(view.ShownSegments(), 3u) << "segment k shows at k/(n+1): the fourth is due at 0.8, where the bar waits";

    sdkReady = true;
    // Counted here because FramesUntilComplete would call Show again on the waiting bar.
    int frames = 0;
    while (!view.IsCompleted && frames < 1000)
    {
        app.Step();
        ++frames;
    }
    // 0.4 s of bar time left, run max(1, 2 - 1.6) = 1 times faster: about 0.4 s.
    EXPECT_NEAR(frames, 24, 2);
    EXPECT_EQ(view.ShownSegments(), 4u);
}

TEST_F(ProgressBarTest, SegmentsShowOneAtATimeAtTheirThresholdsAndAnEmptyBarStillCompletes)
{
    // Three segments are due at 1/4, 2/4 and 3/4 of the bar.
    ProgressBarLoadingView& withSegments = MakeBar(3);
    withSegments.Show();
    std::size_t previous = 0;
    while (!withSegments.IsCompleted)
    {
        app.Step();
        EXPECT_LE(withSegments.ShownSegments(), previous + 1) << "at most one segment per frame";
        previous = withSegments.ShownSegments();
    }
    EXPECT_EQ(previous, 3u);

    // With no segments there are no thresholds to pass, yet the timing must match that of a filled
    // bar.
    ProgressBarLoadingView& empty = MakeBar(0);
    EXPECT_NEAR(FramesUntilComplete(empty), 60, 4);
}

} // namespace
} // namespace bw
