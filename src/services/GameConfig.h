#pragma once

#include "board/FiguresConfig.h"
#include "board/ScoreConfig.h"
#include "board/SettingConfig.h"
#include "generation/DifficultyProgressConfig.h"
#include "generation/EndlessModeGenerationFlowConfig.h"
#include "generation/PuzzleSolverGeneratorConfig.h"
#include "modes/classic/ComboColorsConfig.h"
#include "modes/classic/ReviveConfig.h"
#include "modes/quest/QuestPicturesColorsConfig.h"
#include "progression/QuestsList.h"
#include "services/LocalizationConfig.h"
#include "services/VisualEffectsConfig.h"

#include <vector>

namespace bw {

// The root configuration: every configuration asset of the game, and the tuning values that the remote
// configuration decides. It lives for the whole process at a fixed address, since the assets keep references to it.
class GameConfig
{
public:
    GameConfig() = default;
    GameConfig(const GameConfig&) = delete;
    GameConfig& operator=(const GameConfig&) = delete;

    std::vector<SettingConfig> settings;
    FiguresConfig figuresConfig;
    ScoreConfig scoreConfig;
    ComboColorsConfig comboColorsConfig;
    QuestsList questsList;
    QuestPicturesColorsConfig questPicturesColorsConfig;
    VisualEffectsConfig visualEffectsConfig;
    LocalizationConfig localizationConfig;
    DifficultyProgressConfig questDifficultyProgressConfig;
    DifficultyProgressConfig endlessModeDifficultyProgressConfig;
    ReviveConfig reviveConfig;
    PuzzleSolverGeneratorConfig puzzleSolverGeneratorConfig;
    EndlessModeGenerationFlowConfig endlessModeGenerationFlowConfig;

    // Run once at launch, before anything else reads the configuration.
    void Initialize();

    // The theme in force: the first of settings, which must not be empty (std::out_of_range otherwise).
    const SettingConfig& GetCurrentSetting() const;

    // Each reads the remote record at every call, so a refreshed record is seen at once.
    float GeneratorTimeout() const;
    int EndlessModeFlowType() const;
    int EndlessModeScoreToWin() const;
    int LosesCountToUnlockMenu() const;
    bool MusicEnabledByDefault() const;
    float EffectsSpeed() const;
    float FiguresMoveSpeed() const;
    bool RemoteLocalizationEnabled() const;
    bool SaveQuestModeStateAfterInterstitial() const;
    bool NeedDisableFiguresWithoutPlaceOnField() const;
    bool NeedShowUniquePlaceOnField() const;
    bool NeedShowInterstitialAtHomeButton() const;
    bool NeedShowInterstitialAtClassicEnter() const;
};

} // namespace bw
