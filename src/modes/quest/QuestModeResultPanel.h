#pragma once

#include "app/UIPanel.h"
#include "engine/Ease.h"
#include "engine/Observable.h"
#include "engine/Routine.h"
#include "modes/quest/QuestModeResultPanelData.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace bw {

class AnimationPlayer;
class Button;
class CanvasGroup;
class GameConfig;
class LocalizedUIText;
class Node;
class QuestConfig;
class QuestModeResultGemView;
class RectTransform;
class Slider;
class Text;

// Closes a quest level: a well-done celebration of the goal for a win (the target counted up or the goal gems
// fanned out, then confetti), the progress reached for a loss, then the goal once more with the next step: the
// next level or the quest map after a win, a replay after a loss, and a way back at any time. On the way it places
// the quest's interstitial and runs the deferred level-end save.
class QuestModeResultPanel : public UIPanelOf<QuestModeResultPanelData>
{
public:
    static constexpr const char* TEMPLATE_PATH = "UI/Panels/QuestModeResultPanel";
    static constexpr const char* SHOW_POPUP_ANIM = "QuestModeResultPanel_ShowPopup";
    static constexpr const char* TITLE_ANIM = "QuestModeResultPanel_ShowTitle";
    static constexpr const char* INTERSTITIAL_PLACE = "ad_interstitial_continue_quest";
    static constexpr const char* NEXT_LEVEL_KEY = "button_nextLevel";
    static constexpr const char* CONTINUE_KEY = "button_continue";
    static constexpr float END_DELAY = 0.3f;

    // The progress bar of a lost score level.
    struct ScoreLoseSlider
    {
        Node* root = nullptr;
        Slider* slider = nullptr;
        Text* current = nullptr;
        Text* target = nullptr;
        float fillTime = 1.0f;
    };

    // One fan-out layout: where each of count gems ends up.
    struct WellDoneGemsPositions
    {
        int count = 1;
        std::vector<RectTransform*> positions;
    };

    struct WellDoneGemsSettings
    {
        Node* root = nullptr;
        Node* viewRoot = nullptr;
        RectTransform* labelTransform = nullptr;
        float labelScaleTime = 0.3f;
        Ease labelScaleCurve = Ease::OutBack;
        RectTransform* gemCentralPoint = nullptr;
        std::vector<WellDoneGemsPositions> positions;
        float delayBeforeGemsMoving = 0.5f;
        float gemsMovingTime = 0.5f;
        Ease gemsMovingSpeed = Ease::OutCubic;
        float gemsDelayTime = 1.0f;
        std::string confettiFx;
        Node* confettiRoot = nullptr;
        float delayAfterFx = 1.0f;
    };

    struct WellDoneScoreSettings
    {
        Node* root = nullptr;
        std::vector<RectTransform*> scaleRootList;
        float scaleTime = 0.5f;
        Ease scaleCurve = Ease::OutBack;
        float delayBeforeFillScore = 0.5f;
        Text* scoreLabel = nullptr;
        float fillScoreTime = 1.0f;
        float delayAfterFillScore = 0.5f;
        std::string confettiFx;
        Node* confettiRoot = nullptr;
        float delayAfterFx = 1.0f;
    };

    struct Parts
    {
        Button* ContinueButton = nullptr;
        Button* ReplayButton = nullptr;
        Button* BackButton = nullptr;
        LocalizedUIText* ContinueButtonLabel = nullptr;
        Node* ScoreGoalRoot = nullptr;
        Node* GemsGoalRoot = nullptr;
        Node* GemsRoot = nullptr;
        float DelayBetweenGems = 0.05f;
        Node* ScoreLabelRoot = nullptr;
        Text* ScoreLabel = nullptr;
        ScoreLoseSlider LoseSlider;
        AnimationPlayer* Animation = nullptr;
        AnimationPlayer* LogoAnimation = nullptr;
        AnimationPlayer* SoCloseAnimation = nullptr;
        CanvasGroup* TitleGroup = nullptr;
        WellDoneGemsSettings WellDoneGems;
        WellDoneScoreSettings WellDoneScore;
    };

    explicit QuestModeResultPanel(Parts parts);

    void Show(const std::shared_ptr<UIPanelData>& data) override;
    void Hide() override;

    void OnContinueClick();
    void OnReplayClick();
    void OnBackClick();
    void ReturnToMenu();
    void StartLevel(int questID, int levelIndex, const QuestLevelConfig* levelConfig);

    // The haptic of the popup's appearance.
    void PlayShowPopupFeedback();
    // Called by the popup's opening animation.
    void OnAnimationEventScoreEffect();

    // The template registered under TEMPLATE_PATH.
    static Node& Build(Node& parent);

private:
    bool IsWin() const { return Data && Data->IsWin; }
    int TargetScore() const;
    const QuestConfig* CurrentQuest() const;
    bool HasNextLevel() const;

    Routine ScoreSequence();
    Routine GemsSequence();
    Routine WellDoneScore();
    Routine WellDoneGems();
    Routine FillLoseSlider();
    // The fan-out layout for that many gems; none, with an error line, when the design data has none.
    const WellDoneGemsPositions* FanLayout(std::size_t gemCount) const;
    Routine FanOut(const WellDoneGemsPositions& layout);
    Routine ShowGoalGems();
    void CommonStart();
    Routine CommonMiddle();
    Routine CommonEnd();
    // The deferred level-end save, at most once per result.
    void RunSaveOnce();
    void RequestInterstitial() const;
    void SpawnConfetti(const std::string& effect, Node* root, float lifetime);
    // The gem goals of the level in order, with the count each item shows.
    std::vector<std::pair<RectType, int>> GoalGems() const;
    QuestModeResultGemView& MakeGemItem(Node& parent, RectType gem, int count) const;

    Button* m_continueButton;
    Button* m_replayButton;
    Button* m_backButton;
    LocalizedUIText* m_continueButtonLabel;
    Node* m_scoreGoalRoot;
    Node* m_gemsGoalRoot;
    Node* m_gemsRoot;
    float m_delayBetweenGems;
    Node* m_scoreLabelRoot;
    Text* m_scoreLabel;
    ScoreLoseSlider m_scoreLoseSlider;
    AnimationPlayer* m_animation;
    AnimationPlayer* m_logoAnimation;
    AnimationPlayer* m_soCloseAnimation;
    CanvasGroup* m_titleGroup;
    WellDoneGemsSettings m_wellDoneGemsSettings;
    WellDoneScoreSettings m_wellDoneScoreSettings;
    const GameConfig* m_gameConfig = nullptr;
    AnimationPlayer* m_title = nullptr;
    std::vector<QuestModeResultGemView*> m_wellDoneGems;
    DisposableCollection m_subscriptions;
};

} // namespace bw
