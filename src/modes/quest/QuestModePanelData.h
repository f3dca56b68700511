#pragma once

#include "app/UIPanelData.h"

namespace bw {

class QuestLevelConfig;

// What a quest level is opened with. The level belongs to the quests list, which lives for the whole run.
class QuestModePanelData : public UIPanelData
{
public:
    int QuestID = 0;
    int LevelIndex = 0;
    const QuestLevelConfig* Config = nullptr;
};

} // namespace bw
