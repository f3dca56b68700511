#pragma once

#include "board/RectType.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Observable.h"
#include "modes/quest/QuestLevelType.h"

namespace bw {

class Button;
class GameConfig;
class Node;
class QuestModeGemsGoalView;
class QuestModePanel;
class QuestModeScoreGoalView;
class Text;

// The top band of a quest level: the level number, the goal (a score bar or gem counters), the back button to
// the quest map and the settings button through which the player replays the level or goes home. It decides
// whether the goal is met and counts the gems cleared from the field.
class QuestModePanelHeader : public Component
{
public:
    static constexpr const char* REPLAY_INTERSTITIAL = "ad_interstitial_replay_click";
    static constexpr const char* HOME_INTERSTITIAL = "ad_interstitial_home_click";
    // The main menu's home tab.

    struct Parts
    {
        Button* SettingsButton = nullptr;
        Button* BackButton = nullptr;
        Text* LevelLabel = nullptr;
        QuestModeScoreGoalView* ScoreGoalView = nullptr;
        QuestModeGemsGoalView* GemsGoalView = nullptr;
    };

    explicit QuestModePanelHeader(Parts parts);

    // The band across the top of the parent; gems cleared from the field fly under flyingGemsRoot.
    static QuestModePanelHeader& Build(Node& parent, Node& flyingGemsRoot);

    // Called by the quest panel's Show and Hide.
    void Initialize(QuestModePanel& panel);
    void DeInitialize();

    bool CheckWin() const;
    // A goal animation is still running: gems in flight, or the score bar filling.
    bool AnimationInProgress() const;

    void OnSlotCollapsed(RectType rectType, Vec2 startPosition);
    void OnScoreDeltaAdded(int scoreDelta);
    void OnSettingsButtonClick();
    void OnBackButtonClick();
    void OnHomeButtonClick();
    void OnReplay();

    QuestModeScoreGoalView& ScoreGoalView() const { return *m_scoreGoalView; }
    QuestModeGemsGoalView& GemsGoalView() const { return *m_gemsGoalView; }

private:
    void TryShowHomeInterstitial() const;

    Button* m_settingsButton;
    Button* m_backButton;
    Text* m_levelLabel;
    QuestModeScoreGoalView* m_scoreGoalView;
    QuestModeGemsGoalView* m_gemsGoalView;
    QuestModePanel* m_panel = nullptr;
    QuestLevelType m_levelType = QuestLevelType::Score;
    const GameConfig* m_gameConfig = nullptr;
    DisposableCollection m_buttons;
    DisposableCollection m_goalSubscription;
};

} // namespace bw
