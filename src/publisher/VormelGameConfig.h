#pragma once

#include <string>

namespace bw {

// The remote configuration record delivered by the publisher SDK. Every field not delivered keeps the default
// below. Integer switches count as on only when they hold 1; an empty string means "not set", a non-empty one
// holds JSON text. Field names are the remote keys.
struct VormelGameConfig
{
    std::string endlessModeScoreConfig;
    std::string endlessModeFigureWeights;
    std::string endlessModeDifficultyProgress;
    std::string questModeScoreConfig;
    std::string questModeFigureWeights;
    std::string questDifficultyProgress;
    int questScoreMultiplier = 100;
    int questGemsMultiplier = 100;
    int disableFiguresWithoutPlaceOnField = 1;
    int showUniquePlaceOnField = 1;
    int needShowInterstitialAtHomeButton = -1;
    int needShowInterstitialAtClassicEnter = -1;
    int saveQuestModeAfterInterstitial = 0;
    int remoteLocalizationEnabled = 0;
    std::string soundsOverridePresetName;
    std::string findBestFiguresList;
    float figuresMoveSpeed = 1.0f;
    float effectsSpeed = 1.0f;
    int musicEnabledByDefault = 0;
    int losesCountToUnlockMenu = 3;
    int endlessModeScoreToWin = 1000;
    int reviveEndlessModeMinBestScore = -1;
    std::string reviveEndlessModeScorePercents;
    std::string reviveQuestModeProgressPercents;
    int reviveTimer = 6;
    int endlessModeFlowType = 0;
    float generatorTimeout = 0.2f;

    bool operator==(const VormelGameConfig&) const = default;
};

} // namespace bw
