#pragma once

#include "board/RectType.h"
#include "engine/Component.h"

#include <string>

namespace bw {

class GameConfig;
class IEffectParent;
class Image;
class Node;
class QuestConfig;
class RectTransform;
class Text;

// One gem counter of the header: the gem's picture with the number still to collect, or a done mark.
class QuestModeGemGoal : public Component
{
public:
    static constexpr float COLLECTED_FX_LIFETIME = 2.0f;
    static constexpr float PUNCH = 0.2f;
    static constexpr float PUNCH_TIME = 0.3f;
    static constexpr int PUNCH_VIBRATO = 10;
    static constexpr const char* COLLECTED_FX_PATH = "Effects/QuestGemCollected";

    struct Parts
    {
        Image* Icon = nullptr;
        Text* CountLabel = nullptr;
        Node* Completed = nullptr;
        Node* FxRoot = nullptr;
    };

    explicit QuestModeGemGoal(Parts parts);

    // The counter's template: a round plate with the gem, its number below and a done mark.
    static QuestModeGemGoal& Build(Node& parent);

    void Initialize(RectType gem, const GameConfig& gameConfig, int remainingCount, const QuestConfig* questConfig,
        IEffectParent* effectParent);
    // A gem of this kind arrived from the field.
    void GemCollected();
    // The goal popup's gem arrived.
    void GemGoalFlyCompleted();
    void RefreshView();

    RectType GemType = RectType::GemBlue;
    int RemainingCount = 0;
    RectTransform& FlyingGemTarget() const;

private:
    void PunchLabel();
    void SpawnCollectedFx();

    Image* m_icon;
    Text* m_countLabel;
    Node* m_completed;
    Node* m_fxRoot;
    std::string m_fxCollectedPrototype = COLLECTED_FX_PATH;
    IEffectParent* m_effectParent = nullptr;
};

} // namespace bw
