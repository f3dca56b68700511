#pragma once

#include "engine/Observable.h"
#include "engine/Routine.h"
#include "menu/Subpanel.h"

#include <functional>
#include <string>
#include <vector>

namespace bw {

class AbstractLocalizedText;
class AnimationPlayer;
class Button;
class GameConfig;
class MainPanelTabGroup;
class Node;
class QuestConfig;
class QuestPictureCellView;
class UserData;

// The quest tab: the current quest's picture, one cell per passed level, the button that plays the next level
// and the trophy once the picture is complete.
class QuestSubpanel : public Subpanel
{
public:
    static constexpr int INDEX = 3;
    static constexpr int HOME_INDEX = 2;
    static constexpr float REVEAL_TIME = 0.5f;
    static constexpr float TROPHY_EFFECT_LIFETIME = 2.0f;
    static constexpr const char* QUEST_PANEL = "QuestModePanel";
    static constexpr const char* PLAY_LABEL_KEY = "button_playQuestLevel";

    struct Parts
    {
        Button* BackButton = nullptr;
        MainPanelTabGroup* TabGroup = nullptr;
        Button* PlayButton = nullptr;
        AbstractLocalizedText* PlayButtonLabel = nullptr;
        Node* TrophyDisabled = nullptr;
        Node* TrophyEnabled = nullptr;
        AnimationPlayer* TrophyAnimation = nullptr;
        Node* TrophyEffectRoot = nullptr;
        std::string TrophyEffectTemplate;
        Node* RaycastBlocker = nullptr;
        // In picture order: cell i shows tile i of the quest.
        std::vector<QuestPictureCellView*> Cells;
    };

    explicit QuestSubpanel(Parts parts);

    void Initialize(bw::MainPanel& mainPanel) override;
    void DeInitialize() override;
    void OnShow() override;

    // Lays out the current quest's picture with the cells revealed so far; the callback runs before a level opens.
    void ApplyQuest(std::function<void()> onStartPlayQuestAction);
    // Reveals the cells of the levels passed since the last visit.
    void PlayCellsAppearAnimation();
    void OnPlayButtonClick();
    void OnBackButtonClick();
    // Replays a reveal: the next level becomes current, prev the number of cells already shown.
    void SetState(int prev, int current);

    // The tab group is set once the menu's pages are all built.
    void SetTabGroup(MainPanelTabGroup& tabGroup) { m_tabGroup = &tabGroup; }
    Button& PlayButton() const { return *m_playButton; }
    bool IsQuestApplied() const { return m_isQuestApplied; }
    bool IsRevealRunning() const;
    const std::vector<QuestPictureCellView*>& Cells() const { return m_cells; }

private:
    const QuestConfig* CurrentQuest() const;
    // The cell that the level's win reveals; none, with an error line, when the record names no cell of the picture.
    QuestPictureCellView* CellOfLevel(const UserData& user, int levelIndex) const;
    void RefreshPlayButton(const QuestConfig& quest);
    Routine FinishReveal();

    Button* m_backButton;
    MainPanelTabGroup* m_tabGroup;
    Button* m_playButton;
    AbstractLocalizedText* m_playButtonLabel;
    Node* m_trophyDisabled;
    Node* m_trophyEnabled;
    AnimationPlayer* m_trophyAnimation;
    Node* m_trophyEffectRoot;
    std::string m_trophyEffectTemplate;
    Node* m_raycastBlocker;
    std::vector<QuestPictureCellView*> m_cells;

    GameConfig* m_gameConfig = nullptr;
    std::function<void()> m_onStartPlayQuestAction;
    bool m_isQuestApplied = false;
    bool m_isShown = false;
    DisposableCollection m_subscriptions;
};

} // namespace bw
