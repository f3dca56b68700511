/*
 * Tells the engine how to build each scene and which templates panels are made from. Register
 * stores builder functions under the scene names, and the node trees are made when a scene is
 * built. The loading scene provides the service registry with the configuration that
 * GameLauncher::Launch later resolves, along with the progress bar and the loading manager. The
 * game scene provides the canvas for panels and popups, the launcher and the sound, vibration and
 * effects services.
 */
#include "app/GameScenes.h"

#include "app/FadePanel.h"
#include "app/GameLauncher.h"
#include "app/LoadingManager.h"
#include "app/Palette.h"
#include "app/ProgressBarLoadingView.h"
#include "app/ServiceLocator.h"
#include "app/UIManager.h"
#include "app/UiBuilder.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "menu/MenuTemplates.h"
#include "modes/classic/ClassicTemplates.h"
#include "modes/quest/QuestTemplates.h"
#include "publisher/Vormel.h"
#include "app/DeviceChange.h"
#include "services/EffectTemplates.h"
#include "services/EffectsManager.h"
#include "services/ServiceTemplates.h"
#include "services/VibrationsManager.h"
#include "services/sound/SoundManager.h"
#include "services/sound/SoundsConfigReader.h"
#include "services/GameConfig.h"

namespace bw {

namespace {

constexpr Vec2 BAR_SIZE = {760, 56};
constexpr float BAR_PADDING = 8.0f;
constexpr int LOADING_SORTING_ORDER = 100;

Node& MakeTitle(Node& camera)
{
    Node& title = camera.CreateChild("Title");
    title.Transform().Place({0.5f, 0.5f}, {900, 200}, {0, 220});
    UiBuilder::AddText(title, "Blockwise", 150, Color::White());
    Node& tagline = camera.CreateChild("Tagline");
    tagline.Transform().Place({0.5f, 0.5f}, {900, 80}, {0, 90});
    UiBuilder::AddText(tagline, "Fill the lines, clear the board", 46, Palette::TEXT_MUTED, false);
    return title;
}

// Builds a bar of separate segments and hands them to the view from left to right. The view also
// gets a function that tells whether Vormel is initialized.
ProgressBarLoadingView& MakeProgressBar(Node& camera)
{
    Node& bar = camera.CreateChild("ProgressBar");
    bar.Transform().Place({0.5f, 0.5f}, BAR_SIZE, {0, -260});
    UiBuilder::AddImage(bar, UiBuilder::RoundedSprite(24.0f), Palette::BOARD);
    std::vector<Node*> cells;
    // The padding comes off both ends first: (760 - 16) / 12 = 62 for each segment, including its
    // gap.
    const float cellWidth = (BAR_SIZE.x - BAR_PADDING * 2) / GameScenes::PROGRESS_SEGMENTS;
    for (int i = 0; i < GameScenes::PROGRESS_SEGMENTS; ++i)
    {
        Node& cell = bar.CreateChild("Segment" + std::to_string(i));
        // Each segment gives up 3 on either side, so it is 56 wide and neighbours are 6 apart. The
        // first starts at 8 + 3 = 11 and the last ends at 693 + 56 = 749, which leaves 11 at both
        // ends of the bar.
        cell.Transform().Place({0.0f, 0.5f}, {cellWidth - 6.0f, BAR_SIZE.y - BAR_PADDING * 2},
            {BAR_PADDING + cellWidth * static_cast<float>(i) + 3.0f, 0});
        // The x positions above are left edges, so the pivot has to sit on the left edge too.
        cell.Transform().SetPivot({0.0f, 0.5f});
        UiBuilder::AddImage(cell, UiBuilder::RoundedSprite(14.0f, 0.3f), Palette::ACCENT).RaycastTarget = false;
        // The bar starts out empty, with every segment hidden.
        cell.SetActive(false);
        cells.push_back(&cell);
    }
    return bar.AddComponent<ProgressBarLoadingView>(std::move(cells), [] { return Vormel::isInitialized(); });
}

void BuildLoadingScene(Scene& scene, GameConfig& config)
{
    // The loading screen stays over the game scene that loads underneath it.
    Engine::Current().Scenes().SetSortingOrder(scene, LOADING_SORTING_ORDER);
    Node& camera = scene.Root().CreateChild("Camera");
    camera.Transform().Stretch();
    UiBuilder::Background(camera);
    MakeTitle(camera);
    ProgressBarLoadingView& progress = MakeProgressBar(camera);

    Node& registry = scene.Root().CreateChild("ServiceLocator");
    // The registry gets the configuration before the loading manager is created, so it can be
    // resolved from the start.
    registry.AddComponent<ServiceLocator>().AddAutoBindConfig(config);
    scene.Root().CreateChild("LoadingManager").AddComponent<LoadingManager>(camera, std::vector<LoadingView*>{&progress});
}

void BuildGameScene(Scene& scene)
{
    Node& canvas = scene.Root().CreateChild("Canvas");
    canvas.Transform().Stretch();
    UiBuilder::Background(canvas);
    // The creation order gives the layers of the canvas: background, panels, dimming layer,
    // popups. Moving the dimming layer would leave panels undimmed or darken the popups
    // themselves.
    Node& panelRoot = canvas.CreateChild("Panels");
    panelRoot.Transform().Stretch();
    Node& fadeNode = canvas.CreateChild("PopupFade");
    fadeNode.Transform().Stretch();
    auto& fade = fadeNode.AddComponent<CanvasGroup>();
    fadeNode.AddComponent<Image>().Tint = Color::Black().WithAlpha(0.65f);
    // Autoplay looks for open popups under a node of this name, so it must stay equal to
    // Autoplay::POPUP_ROOT.
    Node& popupRoot = canvas.CreateChild("Popups");
    popupRoot.Transform().Stretch();
    canvas.AddComponent<UIManager>(panelRoot, popupRoot, fade);
    scene.Root().CreateChild("GameLauncher").AddComponent<GameLauncher>();
    // Given no reader, it takes the orientation from the screen.
    scene.Root().CreateChild("DeviceChange").AddComponent<DeviceChange>();
    SoundManager::CreateIn(scene.Root(), SoundsConfigReader::LoadAsset());
    scene.Root().CreateChild("VibrationsManager").AddComponent<VibrationsManager>();
    // Last, so that it goes first on teardown: effects still in use are then destroyed through the pool.
    scene.Root().CreateChild("EffectsManager").AddComponent<EffectsManager>();
}

} // namespace

void GameScenes::Register(Engine& engine, GameConfig& config)
{
    SceneManager& scenes = engine.Scenes();
    // The configuration is captured by reference and used whenever the loading scene is built, so
    // it must outlive the registration.
    scenes.Register(GameLauncher::LOADING_SCENE, [&config](Scene& scene) { BuildLoadingScene(scene, config); });
    scenes.Register(ProgressBarLoadingView::GAME_SCENE, BuildGameScene);
    scenes.Register(GameLauncher::RELAUNCH_SCENE, [](Scene&) {});
    // The key is the panel path followed by the panel's name; a different spelling would leave the
    // template unfound.
    engine.Templates().Register(std::string(UIManager::PANELS_PATH) + "FadePanel", FadePanel::Build);
    EffectTemplates::Register(engine.Templates());
    ServiceTemplates::Register(engine);
    ClassicTemplates::Register(engine);
    QuestTemplates::Register(engine);
    MenuTemplates::Register(engine);
}

} // namespace bw
