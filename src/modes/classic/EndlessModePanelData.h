#pragma once

#include "app/UIPanelData.h"

#include <string>

namespace bw {

// What a classic game is opened with.
class EndlessModePanelData : public UIPanelData
{
public:
    int SizeX = 8;
    int SizeY = 8;
    // Sent as an analytics event when the panel shows, unless empty.
    std::string TrackEventName;
};

} // namespace bw
