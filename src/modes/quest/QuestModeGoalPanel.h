#pragma once

#include "app/UIPanel.h"
#include "engine/NodeRef.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "modes/quest/QuestModeGoalPanelData.h"

#include <functional>

namespace bw {

class AnimationPlayer;
class GameConfig;
class Node;
class Text;

// The popup that opens a quest level: it shows the goal for a moment, then the goal flies up into the header's
// goal view and the popup closes once everything has arrived.
class QuestModeGoalPanel : public UIPanelOf<QuestModeGoalPanelData>
{
public:
    static constexpr float DEFAULT_LIFETIME = 2.0f;
    static constexpr float DEFAULT_DELAY_BEFORE_HIDE = 0.4f;
    static constexpr float DEFAULT_DELAY_BETWEEN_GEMS = 0.05f;
    static constexpr const char* SHOW_ANIM = "QuestModeGoalPanel_Show";
    static constexpr const char* HIDE_ANIM = "QuestModeGoalPanel_Hide";

    struct Parts
    {
        Node* ScoreGoalRoot = nullptr;
        Node* GemsGoalRoot = nullptr;
        Node* ScoreViewRoot = nullptr;
        Text* ScoreGoalLabel = nullptr;
        Text* ScoreCaption = nullptr;
        Node* GemsRoot = nullptr;
        TemplateFactory GemsPrototype;
        AnimationPlayer* Animation = nullptr;
        TemplateFactory FlyingGemPrototype;
        TemplateFactory FlyingScorePrototype;
        Node* FlyingEffectsRoot = nullptr;
    };

    explicit QuestModeGoalPanel(Parts parts);

    // The template registered under "UI/Panels/QuestModeGoalPanel".
    static Node& Build(Node& parent);

    void Show(const std::shared_ptr<UIPanelData>& data) override;

    float Lifetime = DEFAULT_LIFETIME;
    float DelayBeforeHide = DEFAULT_DELAY_BEFORE_HIDE;
    float DelayBetweenGems = DEFAULT_DELAY_BETWEEN_GEMS;

private:
    Routine ScoreSequence();
    Routine GemsSequence();
    // Closes the popup once done() holds, playing the hide animation DelayBeforeHide seconds after the flights
    // began if they take that long.
    Routine HideWhen(std::function<bool()> done);
    float EffectsSpeed() const;

    Node* m_scoreGoalRoot;
    Node* m_gemsGoalRoot;
    Node* m_scoreViewRoot;
    Text* m_scoreGoalLabel;
    Text* m_scoreCaption;
    Node* m_gemsRoot;
    TemplateFactory m_gemsPrototype;
    AnimationPlayer* m_animation;
    TemplateFactory m_flyingGemPrototype;
    TemplateFactory m_flyingScorePrototype;
    Node* m_flyingEffectsRoot;
    const GameConfig* m_gameConfig = nullptr;
    // Alive while the header's goal views are.
    NodeRef m_viewsRef;
};

} // namespace bw
