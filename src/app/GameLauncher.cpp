/*
 * Runs the start-up sequence and holds the player's records for the whole process. Launch prepares
 * the configuration, loads the user record and the three mode saves, shows the first panel, starts
 * the music and finally has the loading scene unloaded. The records are static, so they do not
 * depend on a launcher component being alive; the component supplies the frame rate and touch
 * settings and a place to run the unloading routine.
 */
#include "app/GameLauncher.h"

#include "app/ServiceLocator.h"
#include "app/UIManager.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "menu/MainPanel.h"
#include "menu/MainPanelData.h"
#include "modes/classic/EndlessModePanel.h"
#include "modes/classic/EndlessModePanelData.h"
#include "publisher/Vormel.h"
#include "services/EffectsManager.h"
#include "services/GameConfig.h"
#include "services/RemoteSwitch.h"
#include "services/sound/SoundManager.h"

#include <stdexcept>

namespace bw {

GameLauncher* GameLauncher::_instance = nullptr;
bool GameLauncher::s_firstLaunch = true;
// Never null, as UserData() dereferences it unchecked: it starts with a new record, and
// SetUserData refuses null.
std::unique_ptr<UserData> GameLauncher::s_userData = std::make_unique<bw::UserData>();
SaveData GameLauncher::s_endlessModeSaveData{ENDLESS_MODE_SAVE_KEY};
SaveData GameLauncher::s_questModeSaveData{QUEST_MODE_SAVE_KEY};
SaveData GameLauncher::s_dailyPictureModeSaveData{DAILY_PICTURE_MODE_SAVE_KEY};

namespace {

Routine UnloadLoadingScene()
{
    co_await Engine::Current().Scenes().UnloadAsync(GameLauncher::LOADING_SCENE);
}

// The start-up time as a player sees it: from launch to the frame where the first panel is on screen and takes input.
void ReportFirstInteractiveFrame()
{
    Log::Info("First interactive frame after {0} ms", Application::SinceLaunch().count());
}

// A returning user whose menu is unlocked lands on the main menu; everyone else in a classic game.
void ShowFirstPanel(bool isMenuUnlocked, UIManager::ShowCallback onShow)
{
    if (isMenuUnlocked)
    {
        auto data = std::make_shared<MainPanelData>();
        data->TrackEventName = GameLauncher::FIRST_PANEL_EVENT;
        UIManager::I().ShowPanel<MainPanel>(std::move(data), std::move(onShow));
        return;
    }
    auto data = std::make_shared<EndlessModePanelData>();
    data->SizeX = 8;
    data->SizeY = 8;
    data->TrackEventName = GameLauncher::FIRST_PANEL_EVENT;
    UIManager::I().ShowPanel<EndlessModePanel>(std::move(data), std::move(onShow));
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
    // Another launcher may have taken the pointer over in its Awake; that one must stay
    // registered.
    if (_instance == this)
        _instance = nullptr;
}

void GameLauncher::Launch()
{
    GameConfig& gameConfig = ServiceLocator::I().Resolve<GameConfig>();
    // Comes before loading the user record, which is given this configuration.
    gameConfig.Initialize();
    s_userData = bw::UserData::Load(gameConfig);
    s_endlessModeSaveData = SaveData::Load(ENDLESS_MODE_SAVE_KEY);
    s_questModeSaveData = SaveData::Load(QUEST_MODE_SAVE_KEY);
    s_dailyPictureModeSaveData = SaveData::Load(DAILY_PICTURE_MODE_SAVE_KEY);
    if (auto* effects = Engine::Current().Scenes().FindComponent<EffectsManager>())
        effects->Initialize();
    // Copied because the flag is cleared below, before the choice of callback needs it.
    const bool firstLaunch = s_firstLaunch;
    if (s_firstLaunch)
    {
        // The flag belongs to the process, so a relaunch neither tracks the application load again
        // nor reports a first interactive frame.
        s_firstLaunch = false;
        Vormel::trackApplicationLoaded();
    }
    // Needs the loaded user record, whose menu flag picks the panel.
    ShowFirstPanel(s_userData->IsMenuUnlocked, firstLaunch ? UIManager::ShowCallback(ReportFirstInteractiveFrame) : nullptr);
    if (SoundManager* sound = SoundManager::Instance())
        sound->InitializeMusic(IsRemoteSwitchOn(Vormel::gameConfig().musicEnabledByDefault));
    // Started last, after the first panel has been asked for, so the loading screen is still there
    // while that happens. The routine runs on the launcher; without one the loading scene stays.
    if (_instance != nullptr)
        _instance->StartRoutine(UnloadLoadingScene());
}

void GameLauncher::SetUserData(std::unique_ptr<bw::UserData> userData)
{
    if (userData == nullptr)
        throw std::invalid_argument("GameLauncher::SetUserData needs a record");
    s_userData = std::move(userData);
}

void GameLauncher::RelaunchGame()
{
    Engine::Current().Scenes().Load(RELAUNCH_SCENE);
}

} // namespace bw
