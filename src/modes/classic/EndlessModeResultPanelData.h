#pragma once

#include "app/UIPanelData.h"
#include "modes/classic/EndlessModePanelData.h"

#include <memory>

namespace bw {

// What the result popup of a finished classic game is opened with.
class EndlessModeResultPanelData : public UIPanelData
{
public:
    int Score = 0;
    bool IsNewBestScore = false;
    // The data of the finished game's panel, with which the next game opens.
    std::shared_ptr<EndlessModePanelData> PanelData;
};

} // namespace bw
