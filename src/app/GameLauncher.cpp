#include "app/GameLauncher.h"

#include "app/ServiceLocator.h"
#include "app/UIManager.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "modes/classic/EndlessModePanelData.h"
#include "publisher/Vormel.h"
#include "services/GameConfig.h"

namespace bw {

GameLauncher* GameLauncher::_instance = nullptr;
bool GameLauncher::s_firstLaunch = true;

namespace {

Routine UnloadLoadingScene()
{
    co_await Engine::Current().Scenes().UnloadAsync(GameLauncher::LOADING_SCENE);
}

void ShowFirstPanel()
{
    // A returning user whose menu is unlocked lands on the main menu; that choice arrives with the user record.
    auto data = std::make_shared<EndlessModePanelData>();
    data->SizeX = 8;
    data->SizeY = 8;
    data->TrackEventName = GameLauncher::FIRST_PANEL_EVENT;
    UIManager::I().ShowPanel("EndlessModePanel", std::move(data));
}

} // namespace

void GameLauncher::Awake()
{
    _instance = this;
    Application::SetTargetFrameRate(TARGET_FRAME_RATE);
    Application::SetMultiTouchEnabled(false);
}

void GameLauncher::OnDestroy()
{
    if (_instance == this)
        _instance = nullptr;
}

void GameLauncher::Launch()
{
    ServiceLocator::I().Resolve<GameConfig>().Initialize();
    // Still to come with their own subsystems: loading the user record and the three mode save records,
    // and registering the effects pool.
    if (s_firstLaunch)
    {
        s_firstLaunch = false;
        Vormel::trackApplicationLoaded();
    }
    ShowFirstPanel();
    // The music starts here once the sound manager exists.
    if (_instance != nullptr)
        _instance->StartRoutine(UnloadLoadingScene());
}

void GameLauncher::RelaunchGame()
{
    Engine::Current().Scenes().Load(RELAUNCH_SCENE);
}

} // namespace bw
