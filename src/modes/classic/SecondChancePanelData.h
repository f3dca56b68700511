#pragma once

#include "app/UIPanelData.h"

#include <functional>

namespace bw {

// What the revive offer is opened with.
class SecondChancePanelData : public UIPanelData
{
public:
    // Called once with true when the player was revived, false when the offer was declined or ran out; not
    // called at all when the game panel has gone meanwhile.
    std::function<void(bool)> OnComplete;
};

} // namespace bw
