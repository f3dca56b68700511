#pragma once

#include "engine/Component.h"
#include "persistence/SaveData.h"
#include "persistence/UserData.h"

#include <memory>

namespace bw {

// Lives in the game scene and brings the game from the end of loading to its first screen.
class GameLauncher : public Component
{
public:
    static constexpr const char* LOADING_SCENE = "LoadingScene";
    static constexpr const char* RELAUNCH_SCENE = "RelaunchScene";
    static constexpr const char* FIRST_PANEL_EVENT = "loading_gameplayLoaded";
    static constexpr int TARGET_FRAME_RATE = 60;
    static constexpr const char* ENDLESS_MODE_SAVE_KEY = "EndlessModeSaveData";
    static constexpr const char* QUEST_MODE_SAVE_KEY = "QuestModeSaveData";
    static constexpr const char* DAILY_PICTURE_MODE_SAVE_KEY = "DailyPictureModeSaveData";

    static GameLauncher* Instance() { return _instance; }

    // The start-up sequence; run once by the loading sequence.
    static void Launch();
    static void RelaunchGame();

    // The records of the process, loaded by Launch; before that, new records that nothing has stored.
    static bw::UserData& UserData() { return *s_userData; }
    // Replaces the user record; it must not be null.
    static void SetUserData(std::unique_ptr<bw::UserData> userData);
    static SaveData& EndlessModeSaveData() { return s_endlessModeSaveData; }
    static SaveData& QuestModeSaveData() { return s_questModeSaveData; }
    static SaveData& DailyPictureModeSaveData() { return s_dailyPictureModeSaveData; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static GameLauncher* _instance;
    static bool s_firstLaunch;
    static std::unique_ptr<bw::UserData> s_userData;
    static SaveData s_endlessModeSaveData;
    static SaveData s_questModeSaveData;
    static SaveData s_dailyPictureModeSaveData;
};

} // namespace bw
