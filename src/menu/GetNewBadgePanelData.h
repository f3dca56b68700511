#pragma once

#include "app/UIPanelData.h"
#include "engine/Sprite.h"

#include <functional>

namespace bw {

// What the new-badge popup shows, and what runs when it is closed.
class GetNewBadgePanelData : public UIPanelData
{
public:
    SpritePtr Badge;
    std::function<void()> OnClose;
};

} // namespace bw
