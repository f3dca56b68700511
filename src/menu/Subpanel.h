#pragma once

#include "engine/Component.h"

namespace bw {

class MainPanel;

// One page of the main menu. Pages stay active and initialised while the menu is up; the tab group moves the
// pages that are not current off screen.
class Subpanel : public Component
{
public:
    explicit Subpanel(int index) : Index(index) {}

    // The tab this page belongs to.
    const int Index;

    RectTransform& ScreenRect() const { return Transform(); }
    bw::MainPanel* MainPanel() const { return m_mainPanel; }

    virtual void Initialize(bw::MainPanel& mainPanel) { m_mainPanel = &mainPanel; }
    virtual void DeInitialize() {}
    // The page has come on screen.
    virtual void OnShow() {}

private:
    bw::MainPanel* m_mainPanel = nullptr;
};

} // namespace bw
