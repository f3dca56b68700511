#pragma once

#include "board/RectType.h"

#include <string>

namespace bw {

class Engine;

// The templates of the quest mode: its level panel, goal popup, result popup and their effects. The score
// pop-ups and line bursts are the classic mode's.
class QuestTemplates
{
public:
    static constexpr const char* PANEL_PATH = "UI/Panels/QuestModePanel";
    static constexpr const char* GOAL_PANEL_PATH = "UI/Panels/QuestModeGoalPanel";

    // The burst a cleared gem plays before it flies, named by the kind's number: "Effects/GemBurst11".
    static std::string GemBurstPath(RectType gem);

    static void Register(Engine& engine);
};

} // namespace bw
