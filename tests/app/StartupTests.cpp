#include "app/GameLauncher.h"
#include "app/GameScenes.h"
#include "app/ServiceLocator.h"
#include "app/UIManager.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/SecureStore.h"
#include "menu/MainPanel.h"
#include "menu/MainPanelTabGroup.h"
#include "modes/classic/EndlessModePanel.h"
#include "publisher/StandInTestSupport.h"
#include "publisher/VormelApp.h"
#include "services/ConfigLoader.h"
#include "services/GameConfig.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace bw {
namespace {

std::filesystem::path ShippedAssets()
{
    // Three steps up from this source file, through tests/app and tests, reach the root that holds
    // the assets.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
}

// The whole start: the loading scene over the game scene loading underneath, the launch, the first panel request.
class StartupTest : public testing::StandInTest
{
protected:
    void Start()
    {
        VormelApp::init();
        m_config = ConfigLoader::Load(ShippedAssets());
        // A fatal assertion leaves just this function, so the calling test goes on.
        ASSERT_NE(m_config, nullptr);
        GameScenes::Register(m_app.GetEngine(), *m_config);
        m_app.GetEngine().Scenes().Load(GameLauncher::LOADING_SCENE);
    }

    bool LoadingSceneGone() { return !m_app.GetEngine().Scenes().IsLoaded(GameLauncher::LOADING_SCENE); }

    std::size_t CountTracked(std::string_view operation) const
    {
        const auto lines = TrackedLines();
        return static_cast<std::size_t>(std::count_if(
            lines.begin(), lines.end(), [&](const nlohmann::json& line) { return line["operation"] == operation; }));
    }

    // The registry hands out this very object, so it has to stay alive while the scenes run.
    std::unique_ptr<GameConfig> m_config;
    LogCapture m_capture;
};

TEST_F(StartupTest, LoadingHandsOverToTheLauncherWhichRequestsTheFirstPanelAndUnloadsTheLoadingScene)
{
    Start();
    m_app.Step(2); // the game scene loads on the frame after the loading manager starts
    EXPECT_FALSE(LoadingSceneGone());
    EXPECT_TRUE(m_app.GetEngine().Scenes().IsLoaded("GameScene"));
    ASSERT_TRUE(m_app.StepUntil([&] { return LoadingSceneGone(); }, 600));
    m_app.Step(2); // the panel request completes a frame later

    EXPECT_EQ(Application::TargetFrameRate(), 60);
    EXPECT_FALSE(Application::MultiTouchEnabled());
    EXPECT_EQ(&ServiceLocator::I().Resolve<GameConfig>(), m_config.get()) << "the registry survived the unload";
    EXPECT_TRUE(UIManager::HasInstance());
    EXPECT_TRUE(UIManager::I().HasPanel<EndlessModePanel>()) << "a new player lands in a classic game";
    EXPECT_LE(CountTracked("trackApplicationLoaded"), 1u) << "once per process, whichever test launched first";
}

TEST_F(StartupTest, AReturningPlayerLandsOnTheHomeTabOfTheMainMenu)
{
    // Written before the start so that the launch already sees an unlocked menu and a finished
    // tutorial.
    m_app.GetEngine().Secure().SetString("UserData", R"({"IsMenuUnlocked":true,"FirstTutorialStep":-1})");
    Start();
    // The order matters: the manager is asked for after the loading scene has gone, not while the
    // start is still under way.
    ASSERT_TRUE(m_app.StepUntil([&] { return LoadingSceneGone() && UIManager::I().HasPanel<MainPanel>(); }, 600));

    EXPECT_FALSE(UIManager::I().HasPanel<EndlessModePanel>());
    const MainPanel* menu = m_app.GetEngine().Scenes().FindComponent<MainPanel>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->TabGroup().CurrentIndex(), 2);
    EXPECT_EQ(menu->Data->TrackEventName, "loading_gameplayLoaded");
    EXPECT_EQ(CountTracked("trackEvent"), 1u);
}

TEST_F(StartupTest, TheBarWaitsForTheSdkBeforeTheLaunch)
{
    StartStandIn(std::nullopt, 10.0); // the SDK needs ten seconds
    Start();
    // Five seconds at 60 frames each, half of the SDK's delay. The 8 seconds allowed afterwards
    // reach 13 in total, which leaves room for the rest of the bar and the launch.
    m_app.Step(5 * 60);
    EXPECT_FALSE(LoadingSceneGone()) << "the bar waits at 80 % for the SDK";
    EXPECT_TRUE(m_app.StepUntil([&] { return LoadingSceneGone(); }, 8 * 60));
}

} // namespace
} // namespace bw
