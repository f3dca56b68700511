#pragma once

#include "board/RectType.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/Routine.h"

#include <string>
#include <vector>

namespace bw {

class GameConfig;
class IEffectParent;
class Node;
class QuestConfig;
class QuestLevelConfig;
class QuestModeGemGoal;
class SaveData;

// The header's goal of a gem level: one counter per gem kind of the goal, and the gems that fly from the field to
// their counters. Whether the goal is met is read from the save record; the counters only show it.
class QuestModeGemsGoalView : public Component
{
public:
    // The burst a cleared gem of a kind plays on the field before it flies.
    struct GemEffect
    {
        RectType type = RectType::GemBlue;
        std::string effect;
    };

    static constexpr float BURST_LIFETIME = 2.0f;
    static constexpr float COUNTER_SPACING = 190.0f;

    struct Parts
    {
        TemplateFactory GoalPrototype;
        Node* GoalsRoot = nullptr;
        TemplateFactory FlyingGem;
        Node* FlyingGemsRoot = nullptr;
        std::vector<GemEffect> Effects;
    };

    explicit QuestModeGemsGoalView(Parts parts);

    // The counters' row, with the component on its root; flying gems go under flyingGemsRoot.
    static QuestModeGemsGoalView& Build(Node& parent, Node& flyingGemsRoot);

    void Initialize(SaveData& saveData, const QuestLevelConfig& levelConfig, IEffectParent* effectParent);
    // The first counter of that kind; none when the goal has no such kind.
    QuestModeGemGoal* GetGemGoal(RectType gemType) const;
    // A gem cleared at startPosition (world) bursts there and flies to its counter.
    Routine CreateFlyingGem(RectType gemType, Vec2 startPosition);
    void OnGemCollected(RectType gemType, Vec2 startPosition);

    // The record's count of the kind, 0 when it has none.
    static int Collected(const SaveData& saveData, RectType gemType);

    bool FlyingGemsInProgress() const { return m_flyingGemsCount > 0; }
    // Every goal kind collected at least as often as the goal asks.
    bool IsWin() const;

    float MinDelayBeforeEffect = 0.0f;
    float MaxDelayBeforeEffect = 0.5f;

protected:
    void Update() override;

private:
    void ClearGoals();
    const GemEffect* FindEffect(RectType gemType) const;
    void Prewarm(RectType gemType) const;

    TemplateFactory m_goalPrototype;
    Node* m_goalsRoot;
    TemplateFactory m_flyingGem;
    Node* m_flyingGemsRoot;
    std::vector<GemEffect> m_effects;
    std::vector<QuestModeGemGoal*> m_goalViewList;
    const GameConfig* m_gameConfig = nullptr;
    SaveData* m_saveData = nullptr;
    const QuestLevelConfig* m_levelConfig = nullptr;
    const QuestConfig* m_currentQuestConfig = nullptr;
    IEffectParent* m_effectParent = nullptr;
    int m_flyingGemsCount = 0;
    bool m_needGemsEffect = false;
};

} // namespace bw
