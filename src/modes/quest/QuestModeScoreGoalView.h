#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Scheduler.h"

#include <deque>
#include <string>

namespace bw {

class Node;
class RectTransform;
class Slider;
class Text;

// The header's goal of a score level: a bar that fills towards the target, the score shown so far and the target.
// Score gains are shown one after another; the shown score stops at the target.
class QuestModeScoreGoalView : public Component
{
public:
    static constexpr float DEFAULT_FILLING_SPEED = 0.5f;
    static constexpr float GOAL_FX_LIFETIME = 1.0f;
    static constexpr const char* GOAL_FX_PATH = "Effects/QuestGoalArrived";

    struct Parts
    {
        Slider* Bar = nullptr;
        Text* CurrentScore = nullptr;
        Text* GoalScore = nullptr;
        Node* GoalRoot = nullptr;
    };

    explicit QuestModeScoreGoalView(Parts parts);

    // The bar with the score on its left and the target marker on its right, the component on its root.
    static QuestModeScoreGoalView& Build(Node& parent);

    void Initialize(int currentScore, int goalScore);
    void OnScoreDeltaAdded(int scoreDelta);
    // The goal popup's flying target has arrived at the marker.
    void FlyingGoalCompleted();

    bool IsWin() const { return m_actualScoreValue >= m_goalScoreValue; }
    bool BarFillingInProgress() const { return m_barFillingInProgress; }
    RectTransform& GoalTransform() const;
    int CurrentScoreValue() const { return m_currentScoreValue; }
    float BarValue() const;

    // Bar units per second.
    float ProgressBarFillingSpeed = DEFAULT_FILLING_SPEED;

private:
    Routine Fill();
    float Fraction(int score) const;

    Slider* m_slider;
    Text* m_currentScore;
    Text* m_goalScore;
    Node* m_goalRoot;
    std::string m_flyingGoalFx = GOAL_FX_PATH;
    int m_actualScoreValue = 0;
    int m_currentScoreValue = 0;
    int m_goalScoreValue = 0;
    std::deque<int> m_scoreDeltaQueue;
    RoutineHandle m_filling;
    bool m_barFillingInProgress = false;
};

} // namespace bw
