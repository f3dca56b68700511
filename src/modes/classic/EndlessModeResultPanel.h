#pragma once

#include "app/UIPanel.h"
#include "engine/Observable.h"
#include "modes/classic/EndlessModeResultPanelData.h"

#include <vector>

namespace bw {

class Button;
class GameConfig;
class Node;
class Text;

// Closes a finished classic game: its score, the best score and, for a new best, a record banner. Continue starts
// the next game, or opens the main menu once the player has lost enough games while the menu was still locked.
class EndlessModeResultPanel : public UIPanelOf<EndlessModeResultPanelData>
{
public:
    static constexpr const char* CONTINUE_SOUND = "continue_button";

    struct Parts
    {
        Node* BestScoreRoot = nullptr;
        Node* NoBestScoreRoot = nullptr;
        std::vector<Text*> ScoreLabels;
        std::vector<Text*> BestScoreLabels;
        std::vector<Button*> ContinueButtons;
    };

    explicit EndlessModeResultPanel(Parts parts);

    void Show(const std::shared_ptr<UIPanelData>& data) override;
    void Hide() override;

    void OnContinueButtonClick();
    // Called by the popup's opening animation.
    void PlaySoundAnimationEvent();

    // The template registered under "UI/Panels/EndlessModeResultPanel".
    static Node& Build(Node& parent);

private:
    bool OpensNextGameDirectly() const;

    Node* m_bestScoreRoot;
    Node* m_noBestScoreRoot;
    std::vector<Text*> m_scoreLabels;
    std::vector<Text*> m_bestScoreLabels;
    std::vector<Button*> m_continueButtons;
    const GameConfig* m_gameConfig = nullptr;
    DisposableCollection m_subscriptions;
};

} // namespace bw
