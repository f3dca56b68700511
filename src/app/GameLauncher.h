#pragma once

#include "engine/Component.h"

namespace bw {

// Lives in the game scene and brings the game from the end of loading to its first screen.
class GameLauncher : public Component
{
public:
    static constexpr const char* LOADING_SCENE = "LoadingScene";
    static constexpr const char* RELAUNCH_SCENE = "RelaunchScene";
    static constexpr const char* FIRST_PANEL_EVENT = "loading_gameplayLoaded";
    static constexpr int TARGET_FRAME_RATE = 60;

    static GameLauncher* Instance() { return _instance; }

    // The start-up sequence; run once by the loading sequence.
    static void Launch();
    static void RelaunchGame();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static GameLauncher* _instance;
    static bool s_firstLaunch;
};

} // namespace bw
