#pragma once

#include "app/UIPanelData.h"
#include "board/RectType.h"
#include "modes/quest/QuestModePanelData.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace bw {

// What the result popup of a quest level is opened with.
class QuestModeResultPanelData : public UIPanelData
{
public:
    bool IsWin = false;
    // The level that ended.
    std::shared_ptr<QuestModePanelData> PanelData;
    int Score = 0;
    // Gems collected per kind; set only for a lost level.
    std::optional<std::map<RectType, int>> GemsCollected;
    bool NeedInterstitial = false;
    // The deferred level-end save, run once right after the interstitial request.
    std::function<void()> SaveCallback;

    const QuestLevelConfig* LevelConfig() const { return PanelData ? PanelData->Config : nullptr; }
};

} // namespace bw
