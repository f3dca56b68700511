#pragma once

#include "app/UIPanelData.h"

#include <string>

namespace bw {

// What the main menu is opened with.
class MainPanelData : public UIPanelData
{
public:
    // Sent as an analytics event when the panel shows, unless empty.
    std::string TrackEventName;
    // The tab to open instead of the default one; -1 for none.
    int ForceShowTabIndex = -1;
};

} // namespace bw
