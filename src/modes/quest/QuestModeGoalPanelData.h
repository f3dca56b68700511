#pragma once

#include "app/UIPanelData.h"
#include "engine/NodeRef.h"

namespace bw {

class QuestLevelConfig;
class QuestModeGemsGoalView;
class QuestModeScoreGoalView;

// What the goal popup of a quest level is opened with: the level and the header's goal views its goals fly to.
class QuestModeGoalPanelData : public UIPanelData
{
public:
    const QuestLevelConfig* LevelConfig = nullptr;
    QuestModeGemsGoalView* GemsGoalView = nullptr;
    QuestModeScoreGoalView* ScoreGoalView = nullptr;
    // The level screen the views belong to: a popup that comes up after it has gone has nothing to show.
    NodeRef Owner;
};

} // namespace bw
