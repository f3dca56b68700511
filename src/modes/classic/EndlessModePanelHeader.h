#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Observable.h"
#include "engine/Scheduler.h"

#include <string>
#include <vector>

namespace bw {

class AnimationPlayer;
class Button;
class EndlessModePanel;
class GameConfig;
class Image;
class Node;
class Routine;
class SaveData;
class Text;

// The top band of a classic game: the current score counting up to its new value, the best score, the combo glow
// in the combo's colour, a one-time celebration when the score passes the best score the game started with, and
// the settings button through which the player replays or goes home.
class EndlessModePanelHeader : public Component
{
public:
    struct Parts
    {
        Button* SettingsButton = nullptr;
        Text* BestScoreLabel = nullptr;
        Text* CurrentScoreLabel = nullptr;
        Node* ComboGlow = nullptr;
        Node* NewRecordEffectRoot = nullptr;
        std::vector<Image*> GlowImages;
        AnimationPlayer* OutlineAnim = nullptr;
        Node* OutlineObject = nullptr;
    };

    static constexpr float DEFAULT_UPDATE_SCORE_TIME = 0.5f;
    static constexpr float RECORD_EFFECT_LIFETIME = 5.0f;
    static constexpr const char* REPLAY_INTERSTITIAL = "ad_interstitial_replay_click";
    static constexpr const char* HOME_INTERSTITIAL = "ad_interstitial_home_click";

    explicit EndlessModePanelHeader(Parts parts);

    // Called by the classic panel's Show and Hide.
    void Initialize(EndlessModePanel& panel, SaveData& saveData);
    void DeInitialize();

    void OnScoreDeltaAdded(int scoreDelta);
    void OnRefreshComboView(const SaveData& saveData);
    void SetInteractable(bool isInteractable);

    void OnSettingsButtonClick();
    void OnReplay();
    void OnHomeButtonClick();

    // The value the counter shows and the one it runs to.
    int CurrentScoreValue() const { return m_currentScoreValue; }
    int TargetScoreValue() const { return m_targetScoreValue; }
    // The texts the score counter and the best score show.
    const std::string& CurrentScoreText() const;
    const std::string& BestScoreText() const;

    // The header's band across the top of the parent, with the component on its root.
    static EndlessModePanelHeader& Build(Node& parent);

private:
    Routine CountUp();
    void ShowCurrentScore();
    void PunchCurrentScore();
    void TryCelebrateRecord();
    void TintGlow(Color color);
    void PlayOutline();

    Button* m_settingsButton;
    Text* m_bestScoreLabel;
    Text* m_currentScoreLabel;
    Node* m_comboGlow;
    Node* m_newRecordEffectRoot;
    std::vector<Image*> m_glowImages;
    AnimationPlayer* m_outlineAnim;
    Node* m_outlineObject;
    float m_updateScoreTime = DEFAULT_UPDATE_SCORE_TIME;
    const GameConfig* m_gameConfig = nullptr;
    EndlessModePanel* m_panel = nullptr;
    SaveData* m_saveData = nullptr;
    DisposableCollection m_disposable;
    RoutineHandle m_countUp;
    int m_currentScoreValue = 0;
    int m_targetScoreValue = 0;
    int m_scoreForCrown = -1;
    int m_lastProceededComboNumber = -1;
};

} // namespace bw
