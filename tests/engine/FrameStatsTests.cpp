/*
 * Checks the per-phase frame timings, first by adding durations by hand and then by letting two
 * kinds of headless loop record them. The recorded frames are static state rather than part of an
 * object, so the fixture clears them before and after each test. Without that, the exact frame
 * counts expected here would include frames another test had run.
 */
#include "engine/FrameStats.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "platform/headless/HeadlessApp.h"
#include "platform/headless/HeadlessLoop.h"

#include <gtest/gtest.h>

#include <chrono>

namespace bw {
namespace {

using std::chrono::microseconds;

class FrameStatsTest : public ::testing::Test
{
protected:
    FrameStatsTest() { FrameStats::Reset(); }
    ~FrameStatsTest() override { FrameStats::Reset(); }
};

TEST_F(FrameStatsTest, MedianAndP99FollowTheSlowFrames)
{
    for (int i = 0; i < 97; ++i)
        FrameStats::Add(FramePhase::Update, microseconds(1000));
    for (int i = 0; i < 3; ++i)
        FrameStats::Add(FramePhase::Update, microseconds(20000));

    const auto summary = FrameStats::Summarize(FramePhase::Update);
    ASSERT_TRUE(summary.has_value());
    EXPECT_EQ(summary->Frames, 100u);
    // Both tolerances are 2 percent of the expected value, so the times may be approximate while
    // the frame count must be exact.
    EXPECT_NEAR(summary->MedianMilliseconds, 1.0, 0.02);
    EXPECT_NEAR(summary->P99Milliseconds, 20.0, 0.4) << "the 99th of 100 frames is one of the slow ones";
    EXPECT_FALSE(FrameStats::Summarize(FramePhase::Render).has_value()) << "each phase keeps its own frames";
}

TEST_F(FrameStatsTest, TheFrameLoopMeasuresUpdatesAndRendersOnlyWithARenderer)
{
    HeadlessApp app;
    app.Step(5);
    ASSERT_TRUE(FrameStats::Summarize(FramePhase::Update).has_value());
    EXPECT_EQ(FrameStats::Summarize(FramePhase::Update)->Frames, 5u);
    EXPECT_FALSE(FrameStats::Summarize(FramePhase::Render).has_value());
    EXPECT_NE(FrameStats::Report().find("render: none"), std::string::npos) << FrameStats::Report();
}

TEST_F(FrameStatsTest, AHeadlessLoopThatPreparesFramesMeasuresTheRenderPhase)
{
    Application::Reset();
    const LogCapture capture;
    HeadlessLoop loop;
    Engine engine(loop.GetClock());
    loop.PrepareFrames(engine);
    // Three frames are run and the render phase must hold exactly three entries, so a frame may be
    // neither skipped nor counted twice.
    EXPECT_EQ(loop.Run(engine, 3), 0);
    ASSERT_TRUE(FrameStats::Summarize(FramePhase::Render).has_value());
    EXPECT_EQ(FrameStats::Summarize(FramePhase::Render)->Frames, 3u);
}

} // namespace
} // namespace bw
