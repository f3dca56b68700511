/*
 * Steps a particle system at 60 frames per second and compares the result with motion worked out
 * by hand. The fixture gives simple default settings, and tests adjust them before the first step,
 * because that step emits the burst. Particles appear as child nodes of the emitter. A dead
 * particle's quad is deactivated but stays a child to be used again, so active quads are counted
 * apart from children.
 */
#include "engine/Graphics.h"
#include "engine/Node.h"
#include "engine/ParticleSystem.h"
#include "platform/headless/HeadlessApp.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

constexpr int FRAMES_PER_SECOND = 60;

// A system whose particles all fly the same way for exactly one second.
class ParticleTest : public ::testing::Test
{
protected:
    ParticleTest()
    {
        system.StartSpeed = {120, 120};
        system.StartLifetime = {1, 1};
        system.Direction = 0;
        system.Spread = 0;
        system.BurstCount = 10;
        system.Duration = 0.1f;
    }

    Node& Quad(std::size_t index) const { return emitter.Child(index); }
    int ActiveQuads() const
    {
        int active = 0;
        for (std::size_t i = 0; i < emitter.ChildCount(); ++i)
            active += emitter.Child(i).ActiveSelf() ? 1 : 0;
        return active;
    }

    // Members are initialised in this order, before the constructor body: the emitter needs the
    // app, and the system needs the emitter.
    HeadlessApp app;
    Node& emitter = app.Root().CreateChild("Emitter");
    ParticleSystem& system = emitter.AddComponent<ParticleSystem>();
};

TEST_F(ParticleTest, ABurstFliesFadesAndDiesAfterItsLifetime)
{
    app.Step();
    ASSERT_EQ(system.ParticleCount(), 10);
    ASSERT_EQ(emitter.ChildCount(), 10u);
    const Image* look = Quad(0).GetComponent<Image>();
    ASSERT_NE(look, nullptr);

    // Thirty steps are half the lifetime: 120 units a second gives x = 60, and alpha has dropped
    // to a half. One frame moves a particle by 2 units, so the tolerance of 0.5 catches a single
    // frame too many.
    app.Step(FRAMES_PER_SECOND / 2);
    EXPECT_NEAR(Quad(0).Transform().AnchoredPosition().x, 60.0f, 0.5f);
    EXPECT_NEAR(look->Tint.a, 0.5f, 0.02f);
    EXPECT_TRUE(system.IsAlive());

    app.Step(FRAMES_PER_SECOND / 2 + 1);
    EXPECT_FALSE(system.IsAlive());
    EXPECT_EQ(ActiveQuads(), 0);
}

TEST_F(ParticleTest, GravityPullsDownAndSizeFollowsTheLife)
{
    system.StartSpeed = {0, 0};
    system.Gravity = 100;
    system.StartSize = {20, 40};
    system.SizeOverLife = {1, 0};
    app.Step(1 + FRAMES_PER_SECOND / 2);

    const RectTransform& quad = Quad(0).Transform();
    // Falling from rest for half a second gives 0.5 * 100 * 0.25 = 12.5 units down. The size
    // factor is then halfway from 1 to 0, which turns {20, 40} into {10, 20}.
    EXPECT_NEAR(quad.AnchoredPosition().y, -0.5f * 100 * 0.25f, 1.0f);
    EXPECT_NEAR(quad.Size().x, 10.0f, 0.2f);
    EXPECT_NEAR(quad.Size().y, 20.0f, 0.4f);
}

TEST_F(ParticleTest, SimulationSpeedScalesTheWholeSystem)
{
    system.SimulationSpeed = 2;
    // Fifteen frames at double speed cover the same half second as thirty at normal speed.
    app.Step(1 + FRAMES_PER_SECOND / 4);
    EXPECT_NEAR(Quad(0).Transform().AnchoredPosition().x, 60.0f, 0.5f);
    app.Step(FRAMES_PER_SECOND / 4 + 1);
    EXPECT_FALSE(system.IsAlive());
}

TEST_F(ParticleTest, RepeatedBurstsReuseTheirQuads)
{
    system.Loop = true;
    // The cycle is longer than the one-second lifetime, so a burst is gone before the next one and
    // ten quads are enough.
    system.Duration = 1.5f;
    app.Step(FRAMES_PER_SECOND * 6);
    EXPECT_EQ(emitter.ChildCount(), 10u);
    EXPECT_TRUE(system.IsAlive());
}

TEST_F(ParticleTest, RateEmitsSteadilyUntilTheCycleEndsOrItIsStopped)
{
    system.BurstCount = 0;
    system.Rate = 30;
    system.Duration = 1;
    // Five seconds outlast the whole test, so no particle dies of age and the count shows emission
    // alone.
    system.StartLifetime = {5, 5};
    app.Step(FRAMES_PER_SECOND / 2);
    EXPECT_NEAR(system.ParticleCount(), 15, 1);

    app.Step(FRAMES_PER_SECOND);
    // One and a half seconds have passed, but emission ended after the one-second cycle: 30 a
    // second gives 30 particles, not 45.
    EXPECT_NEAR(system.ParticleCount(), 30, 1);
    EXPECT_FALSE(system.IsEmitting());
    EXPECT_TRUE(system.IsAlive());

    system.Play();
    app.Step(FRAMES_PER_SECOND / 2);
    system.Stop();
    const int stopped = system.ParticleCount();
    app.Step(FRAMES_PER_SECOND / 2);
    EXPECT_EQ(system.ParticleCount(), stopped);

    system.Clear();
    EXPECT_EQ(ActiveQuads(), 0);
    EXPECT_FALSE(system.IsAlive());
}

TEST_F(ParticleTest, NeverMoreThanTheMaximum)
{
    system.MaxParticles = 4;
    app.Step();
    // The first step's burst of ten has already filled the four places.
    system.Emit(10);
    EXPECT_EQ(system.ParticleCount(), 4);
}

} // namespace
} // namespace bw
