/*
 * Passes remote values to the assets that need them at launch and answers tuning questions from
 * the remote record. Initialize works on assets that ConfigLoader::Load has filled, so it has to
 * come after that. The getters keep no copy: numbers pass through unchanged, and switches go
 * through IsRemoteSwitchOn to become a bool.
 */
#include "services/GameConfig.h"

#include "publisher/Vormel.h"
#include "services/RemoteSwitch.h"

namespace bw {

void GameConfig::Initialize()
{
    const VormelGameConfig& remote = Vormel::gameConfig();
    questsList.Initialize();
    endlessModeDifficultyProgressConfig.Initialize(remote.endlessModeDifficultyProgress);
    questDifficultyProgressConfig.Initialize(remote.questDifficultyProgress);
    // Comes last because it receives the whole configuration, and by now the quests and both
    // difficulty progress configs are initialized.
    endlessModeGenerationFlowConfig.Initialize(*this);
}

const SettingConfig& GameConfig::GetCurrentSetting() const
{
    // ConfigLoader refuses an empty settings list, so a configuration it returned has an element 0
    // here.
    return settings.at(0);
}

float GameConfig::GeneratorTimeout() const
{
    return Vormel::gameConfig().generatorTimeout;
}

int GameConfig::EndlessModeFlowType() const
{
    return Vormel::gameConfig().endlessModeFlowType;
}

int GameConfig::EndlessModeScoreToWin() const
{
    return Vormel::gameConfig().endlessModeScoreToWin;
}

int GameConfig::LosesCountToUnlockMenu() const
{
    return Vormel::gameConfig().losesCountToUnlockMenu;
}

bool GameConfig::MusicEnabledByDefault() const
{
    return IsRemoteSwitchOn(Vormel::gameConfig().musicEnabledByDefault);
}

float GameConfig::EffectsSpeed() const
{
    return Vormel::gameConfig().effectsSpeed;
}

float GameConfig::FiguresMoveSpeed() const
{
    return Vormel::gameConfig().figuresMoveSpeed;
}

bool GameConfig::RemoteLocalizationEnabled() const
{
    return IsRemoteSwitchOn(Vormel::gameConfig().remoteLocalizationEnabled);
}

bool GameConfig::SaveQuestModeStateAfterInterstitial() const
{
    return IsRemoteSwitchOn(Vormel::gameConfig().saveQuestModeAfterInterstitial);
}

bool GameConfig::NeedDisableFiguresWithoutPlaceOnField() const
{
    return IsRemoteSwitchOn(Vormel::gameConfig().disableFiguresWithoutPlaceOnField);
}

bool GameConfig::NeedShowUniquePlaceOnField() const
{
    return IsRemoteSwitchOn(Vormel::gameConfig().showUniquePlaceOnField);
}

bool GameConfig::NeedShowInterstitialAtHomeButton() const
{
    return IsRemoteSwitchOn(Vormel::gameConfig().needShowInterstitialAtHomeButton);
}

bool GameConfig::NeedShowInterstitialAtClassicEnter() const
{
    return IsRemoteSwitchOn(Vormel::gameConfig().needShowInterstitialAtClassicEnter);
}

} // namespace bw
