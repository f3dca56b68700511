#pragma once

namespace bw {

// What a panel is shown with. Every panel type has its own data type derived from this one.
class UIPanelData
{
public:
    virtual ~UIPanelData() = default;
    // Orders queued popups: higher first. Every data type of the game keeps -1.
    virtual int Priority() const { return -1; }
};

} // namespace bw
