/*
 * Exercises the pool of effect instances that EffectsManager keeps, with real frames run in a
 * headless app. The fixture registers a small burst template; the tests spawn instances below
 * fxRoot, give them back by hand, through a lifetime or through a hiding owner, and then read the
 * pool's active and idle lists and its maxCount. Time is moved on with app.Step at 60 frames to
 * the second, and destroyed nodes are checked after a step. The last test leaves the pool aside
 * and covers a component that destroys its own node after a delay.
 */
#include "engine/AnimationPlayer.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ParticleSystem.h"
#include "platform/headless/HeadlessApp.h"
#include "services/DestroyAfterDelay.h"
#include "services/EffectPoolItem.h"
#include "services/EffectTemplates.h"
#include "services/EffectsManager.h"
#include "services/IEffectParent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bw {
namespace {

constexpr const char* BURST = "Effects/TestBurst";
constexpr int FRAMES_PER_SECOND = 60;

// An owner that hides when told, as a panel does.
class FakePanel : public IEffectParent
{
public:
    Event<>& HideEvent() override { return m_eventHide; }
    void Hide() { m_eventHide.Invoke(); }

private:
    Event<> m_eventHide;
};

// The speeds 1.5 and 0.8 are the base values the multiplier test computes from, and the clip sits
// on a child so that scaling has to reach below the root.
Node& BuildTestBurst(Node& parent)
{
    Node& root = parent.CreateChild("TestBurst");
    root.AddComponent<ParticleSystem>().SimulationSpeed = 1.5f;
    AnimationClip clip;
    clip.Name = "Pop";
    clip.Speed = 0.8f;
    root.CreateChild("Pop").AddComponent<AnimationPlayer>().AddClip(clip);
    return root;
}

class EffectsPoolTest : public ::testing::Test
{
protected:
    // The members below are already built when this body runs, so the manager exists before the
    // template is registered and Initialize is called.
    EffectsPoolTest()
    {
        app.GetEngine().Templates().Register(BURST, BuildTestBurst);
        effects.Initialize();
    }

    // Dereferences the result of FindPool, which is null until the prototype has been spawned or
    // prewarmed, so call this only afterwards.
    const PoolContainer& Pool(const char* prototype = BURST) const { return *effects.FindPool(prototype); }
    static bool IsInUse(const EffectPoolItem& item) { return item.GetNode().ActiveInHierarchy(); }

    HeadlessApp app;
    LogCapture capture;
    // Made before the manager, so that the manager goes first when the scene is torn down.
    Node& fxRoot = app.Root().CreateChild("FxRoot");
    EffectsManager& effects = app.Root().CreateChild("Effects").AddComponent<EffectsManager>();
};

TEST_F(EffectsPoolTest, TheFirstSpawnMakesOneInstanceAtTheRootsOrigin)
{
    ASSERT_EQ(effects.FindPool(BURST), nullptr);
    // Moves the root first, so that the matching world positions at the end are not just two
    // untouched defaults.
    fxRoot.Transform().Place(Vec2::Half(), {200, 200}, {100, 50});
    EffectPoolItem& item = effects.Spawn(BURST, fxRoot);

    EXPECT_EQ(&EffectsManager::I(), &effects);
    EXPECT_EQ(Pool().maxCount, 1);
    EXPECT_EQ(Pool().activeItems.size(), 1u);
    EXPECT_TRUE(Pool().inactiveItems.empty());
    EXPECT_EQ(item.Prototype(), BURST);
    EXPECT_EQ(item.GetNode().Parent(), &fxRoot);
    EXPECT_TRUE(IsInUse(item));
    EXPECT_EQ(item.Transform().WorldPosition(), fxRoot.Transform().WorldPosition());
}

TEST_F(EffectsPoolTest, ReleasedInstancesAreReusedOldestFirst)
{
    EffectPoolItem& first = effects.Spawn(BURST, fxRoot);
    EffectPoolItem& second = effects.Spawn(BURST, fxRoot);
    ASSERT_NE(&first, &second);
    EXPECT_EQ(Pool().maxCount, 2);

    effects.Release(first);
    effects.Release(second);
    EXPECT_FALSE(IsInUse(first));
    EXPECT_EQ(Pool().inactiveItems.size(), 2u);

    // Both instances are idle here and first was released before second, so it comes out first;
    // maxCount stays 2 because nothing new is built.
    EXPECT_EQ(&effects.Spawn(BURST, fxRoot), &first);
    EXPECT_EQ(Pool().maxCount, 2);
}

TEST_F(EffectsPoolTest, PrewarmMakesOneIdleInstanceOnlyForANewTemplate)
{
    effects.Prewarm(BURST);
    effects.Prewarm(BURST);
    EXPECT_EQ(Pool().maxCount, 1);
    EXPECT_EQ(Pool().inactiveItems.size(), 1u);

    // Takes the idle instance made by the first Prewarm, so the count does not grow.
    effects.Spawn(BURST, fxRoot);
    EXPECT_EQ(Pool().maxCount, 1);
}

TEST_F(EffectsPoolTest, AReleasedInstanceIsNotReleasedAgain)
{
    EffectPoolItem& item = effects.Spawn(BURST, fxRoot);
    effects.Release(item);
    effects.Release(item);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "is not in use and cannot be released again"));

    // If the second release had listed the item as idle twice, these two spawns would hand one
    // instance to two users.
    EffectPoolItem& first = effects.Spawn(BURST, fxRoot);
    EffectPoolItem& second = effects.Spawn(BURST, fxRoot);
    EXPECT_NE(&first, &second);
}

TEST_F(EffectsPoolTest, ALifetimeReleasesTheInstance)
{
    EffectPoolItem& item = effects.Spawn(BURST, fxRoot).SetLifetime(2);
    // Runs 115 frames, five short of two seconds; the ten that follow end at 125, five past. The
    // margin keeps the test independent of the exact frame of the release.
    app.Step(2 * FRAMES_PER_SECOND - 5);
    EXPECT_TRUE(IsInUse(item));
    app.Step(10);
    EXPECT_FALSE(IsInUse(item));
    EXPECT_EQ(Pool().inactiveItems.size(), 1u);
}

TEST_F(EffectsPoolTest, AnOwnerHidingFirstReleasesItAndThePendingLifetimeIsDropped)
{
    FakePanel panel;
    EffectPoolItem& item = effects.Spawn(BURST, fxRoot).SetLifetime(2).SetEffectParent(panel);
    app.Step(FRAMES_PER_SECOND);
    panel.Hide();
    EXPECT_FALSE(IsInUse(item));

    // The next user gets the same instance; the first user's lifetime must not take it away.
    app.Step(FRAMES_PER_SECOND / 2);
    // Spawned at frame 90 with no lifetime of its own. The 60 frames that follow run to 150, past
    // frame 120 where the first user's two seconds would have ended.
    EffectPoolItem& reused = effects.Spawn(BURST, fxRoot);
    ASSERT_EQ(&reused, &item);
    app.Step(FRAMES_PER_SECOND);
    EXPECT_TRUE(IsInUse(reused));
    EXPECT_EQ(Pool().activeItems.size(), 1u);

    // Nor does the old owner hiding again.
    panel.Hide();
    EXPECT_TRUE(IsInUse(reused));
}

TEST_F(EffectsPoolTest, SpeedMultipliersApplyToTheFirstSpeedsAndNeverCompound)
{
    EffectPoolItem& item = effects.Spawn(BURST, fxRoot);
    auto& system = *item.GetNode().GetComponent<ParticleSystem>();
    auto& animation = *item.GetNode().Find("Pop")->GetComponent<AnimationPlayer>();

    item.SetSpeedMultiplier(2);
    EXPECT_FLOAT_EQ(system.SimulationSpeed, 3.0f);
    EXPECT_FLOAT_EQ(animation.DefaultClip()->Speed, 1.6f);
    EXPECT_TRUE(animation.IsPlaying());

    // Worked from the template's speed: 1.5 x 0.5 = 0.75. Scaling the current 3.0 instead would
    // give 1.5.
    item.SetSpeedMultiplier(0.5f);
    EXPECT_FLOAT_EQ(system.SimulationSpeed, 0.75f);
    EXPECT_FLOAT_EQ(animation.DefaultClip()->Speed, 0.4f);
}

TEST_F(EffectsPoolTest, ATurnedInstanceComesBackUnturned)
{
    EffectPoolItem& column = effects.Spawn(BURST, fxRoot).SetRotation(90).SetPosition({300, 400});
    EXPECT_EQ(column.Transform().WorldPosition(), (Vec2{300, 400}));
    effects.Release(column);
    // Spawned without SetRotation, so a zero angle means the first user's 90 did not stay on the
    // reused instance.
    EffectPoolItem& row = effects.Spawn(BURST, fxRoot);
    ASSERT_EQ(&row, &column);
    EXPECT_FLOAT_EQ(row.Transform().LocalRotation(), 0.0f);
}

TEST_F(EffectsPoolTest, CleanKeepsTheThreeNewestIdleInstances)
{
    std::vector<EffectPoolItem*> items;
    for (int i = 0; i < 5; ++i)
        items.push_back(&effects.Spawn(BURST, fxRoot));
    // The refs can still be asked whether a node is alive after Clean, when the item pointers of
    // destroyed instances must no longer be followed.
    std::vector<NodeRef> nodes;
    for (EffectPoolItem* item : items)
    {
        nodes.push_back(item->GetNode().Ref());
        effects.Release(*item);
    }

    // The release order was 0 to 4, so 0 and 1 are the oldest and go. Instance 2 is then the
    // oldest of the three left, and so the next one spawned.
    effects.Clean();
    app.Step();
    EXPECT_FALSE(nodes[0].IsAlive());
    EXPECT_FALSE(nodes[1].IsAlive());
    for (std::size_t i = 2; i < nodes.size(); ++i)
        EXPECT_TRUE(nodes[i].IsAlive()) << "instance " << i;
    EXPECT_EQ(Pool().inactiveItems.size(), 3u);
    EXPECT_EQ(&effects.Spawn(BURST, fxRoot), items[2]);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
}

TEST_F(EffectsPoolTest, AnInstanceDestroyedWithItsPanelIsReportedAndReplaced)
{
    Node& panel = fxRoot.CreateChild("Panel");
    effects.Spawn(BURST, panel);
    panel.Destroy();
    app.Step();
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "EffectPoolItem TestBurst destroyed wrong way!"));

    EffectPoolItem& replacement = effects.Spawn(BURST, fxRoot);
    EXPECT_TRUE(IsInUse(replacement));
    // The lost instance is still counted, 1 + 1 = 2, while the active list has dropped it.
    EXPECT_EQ(Pool().maxCount, 2);
    EXPECT_EQ(Pool().activeItems.size(), 1u);
}

TEST_F(EffectsPoolTest, DestroyingTheManagerDestroysEveryInstanceTheRightWay)
{
    // This instance hangs below fxRoot, not below the manager's node, so it dies only if the
    // manager destroys it on its own way out.
    const NodeRef active = effects.Spawn(BURST, fxRoot).GetNode().Ref();
    EffectPoolItem& released = effects.Spawn(BURST, fxRoot);
    const NodeRef idle = released.GetNode().Ref();
    effects.Release(released);

    effects.GetNode().Destroy();
    app.Step();
    EXPECT_FALSE(active.IsAlive());
    EXPECT_FALSE(idle.IsAlive());
    EXPECT_FALSE(EffectsManager::HasInstance());
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
}

TEST_F(EffectsPoolTest, AnUnknownTemplateGivesAnEmptyInstanceThatStillWorks)
{
    FakePanel panel;
    EffectPoolItem& item = effects.Spawn("Effects/Missing", fxRoot).SetPosition({10, 20}).SetEffectParent(panel).SetLifetime(1);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "There is no resource at 'Effects/Missing'"));
    app.Step(FRAMES_PER_SECOND + 1);
    EXPECT_FALSE(IsInUse(item));
}

TEST_F(EffectsPoolTest, TheSampleEffectsPlayFromThePool)
{
    EffectTemplates::Register(app.GetEngine().Templates());
    for (const char* prototype : {EffectTemplates::SQUARE_BURST, EffectTemplates::SPARKLE})
    {
        EffectPoolItem& item = effects.Spawn(prototype, fxRoot).SetLifetime(2).SetSpeedMultiplier(1.5f);
        // Stays usable after the release, because the second spawn is expected to return the same
        // node with the same particle system.
        const auto* system = item.GetNode().GetComponent<ParticleSystem>();
        ASSERT_NE(system, nullptr) << prototype;
        app.Step();
        EXPECT_GT(system->ParticleCount(), 0) << prototype;

        // With the single step above this makes 121 frames, one past the two-second lifetime.
        app.Step(2 * FRAMES_PER_SECOND);
        EXPECT_FALSE(IsInUse(item)) << prototype;
        EffectPoolItem& again = effects.Spawn(prototype, fxRoot);
        app.Step();
        EXPECT_EQ(&again, &item) << prototype;
        EXPECT_GT(system->ParticleCount(), 0) << prototype << " plays again when reused";
    }
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
}

TEST(DestroyAfterDelay, DestroysItsObjectAfterTheDelay)
{
    HeadlessApp app;
    Node& effect = app.Root().CreateChild("Confetti");
    // No delay is set, so this checks the component's default: alive after 235 frames and gone by
    // 245, on either side of the 240 in four seconds.
    effect.AddComponent<DestroyAfterDelay>();
    const NodeRef ref = effect.Ref();
    app.Step(4 * FRAMES_PER_SECOND - 5);
    EXPECT_TRUE(ref.IsAlive());
    app.Step(10);
    EXPECT_FALSE(ref.IsAlive());
}

} // namespace
} // namespace bw
