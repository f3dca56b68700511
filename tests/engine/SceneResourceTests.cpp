/*
 * Checks loading of node templates and scenes by name. A build function is registered first, a
 * load then looks it up, and an asynchronous load delivers its result through a task during a
 * later step. An unknown name gives null and an error in the log. Scenes are loaded beside those
 * already there, and unloading one destroys its nodes except those marked to survive, which move
 * to the persistent scene.
 */
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "platform/headless/HeadlessApp.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

// Has no behaviour; finding it on a node proves that a registered build function ran.
class Marker : public Component
{
};

TEST(Resources, LoadsCompleteOnALaterFrameAndUnknownPathsGiveNone)
{
    HeadlessApp app;
    LogCapture capture;
    Resources& resources = app.GetEngine().Templates();
    resources.Register("UI/Panels/Sample", [](Node& parent) -> Node& {
        Node& root = parent.CreateChild("Sample");
        root.AddComponent<Marker>();
        return root;
    });

    Task<const TemplateFactory*> known = resources.LoadAsync("UI/Panels/Sample");
    Task<const TemplateFactory*> unknown = resources.LoadAsync("UI/Panels/Missing");
    EXPECT_FALSE(known.IsCompleted());
    app.Step();
    ASSERT_TRUE(known.IsCompleted());
    ASSERT_NE(known.Result(), nullptr);
    // The loaded result is a factory, not a node. Calling it builds a new instance under the given
    // parent.
    Node& instance = (*known.Result())(app.Root());
    EXPECT_NE(instance.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(unknown.Result(), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "UI/Panels/Missing"));
}

TEST(Scenes, AdditiveLoadsUnloadsAndSurvivors)
{
    HeadlessApp app;
    SceneManager& scenes = app.GetEngine().Scenes();
    scenes.Register("GameScene", [](Scene& scene) {
        scene.Root().CreateChild("Launcher").AddComponent<Marker>();
        scene.Root().CreateChild("Registry");
    });

    Task<Scene*> loading = scenes.LoadAsync("GameScene");
    EXPECT_FALSE(scenes.IsLoaded("GameScene"));
    app.Step();
    ASSERT_TRUE(loading.IsCompleted());
    EXPECT_TRUE(scenes.IsLoaded("Test")) << "loading is additive";
    EXPECT_NE(scenes.FindComponent<Marker>(), nullptr);

    Node& survivor = *scenes.Find("GameScene")->Root().Find("Registry");
    survivor.MarkSurviveUnload();
    // The launcher is watched through a NodeRef because it will be destroyed, after which a plain
    // reference could not be used. The survivor's reference stays valid.
    const NodeRef launcher = scenes.Find("GameScene")->Root().Find("Launcher")->Ref();
    Task<> unloading = scenes.UnloadAsync("GameScene");
    // The scene stops counting as loaded as soon as the unload is requested, before its task
    // completes.
    EXPECT_FALSE(scenes.IsLoaded("GameScene"));
    app.Step(2);
    EXPECT_TRUE(unloading.IsCompleted());
    EXPECT_FALSE(launcher.IsAlive());
    EXPECT_EQ(survivor.GetScene(), &scenes.Persistent());

    // Unloading removed the scene but not its registration, so the name can be loaded again.
    EXPECT_NE(scenes.Load("GameScene"), nullptr) << "a synchronous load builds at once";
    LogCapture capture;
    EXPECT_EQ(scenes.Load("NoSuchScene"), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "NoSuchScene"));
}

TEST(Scenes, AHigherSortingOrderDrawsAndHitsOverScenesLoadedLater)
{
    HeadlessApp app;
    SceneManager& scenes = app.GetEngine().Scenes();
    const auto addTarget = [](Scene& scene) -> Node& {
        Node& node = scene.Root().CreateChild(scene.Name());
        node.Transform().Stretch();
        node.AddComponent<Image>();
        return node;
    };
    // Created first, so by load order alone the other scene would lie on top. Both images fill the
    // canvas, so the ray at the centre meets both and the sorting order decides.
    Scene& overlay = scenes.Create("Overlay");
    scenes.SetSortingOrder(overlay, 10);
    Node& overlayTarget = addTarget(overlay);
    addTarget(scenes.Create("LoadedAfter"));

    EXPECT_EQ(app.GetEngine().Events().RaycastTop(Screen::WorldToScreen({540, 960})), &overlayTarget);
    // The list runs from bottom to top, so the overlay has to be last.
    EXPECT_EQ(&scenes.LoadedAt(scenes.LoadedCount() - 1), &overlay);
}

} // namespace
} // namespace bw
