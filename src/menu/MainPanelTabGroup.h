#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <map>
#include <vector>

namespace bw {

class MainPanel;
class MainPanelTabButton;
class Subpanel;

// Switches the menu's pages by moving them on and off screen: every page stays active and initialised, the
// pages that are not current sit far away by the inactive shift.
class MainPanelTabGroup : public Component
{
public:
    static constexpr int DEFAULT_START_INDEX = 2;
    static constexpr Vec2 INACTIVE_SHIFT = {5000.0f, 5000.0f};

    MainPanelTabGroup(std::vector<Subpanel*> subpanels, std::vector<MainPanelTabButton*> tabButtons,
        int startIndex = DEFAULT_START_INDEX);

    // Opens the forced tab of the menu's data when there is one, else the start tab.
    void Initialize(MainPanel& panel);
    void DeInitialize();
    // Nothing when the tab is already current.
    void OnTabButtonClick(int index);

    int CurrentIndex() const { return m_currentIndex; }
    Subpanel* Page(int index) const;

private:
    bool HasPage(int index) const;
    void RefreshTabButtons();

    int m_startIndex;
    std::vector<Subpanel*> m_subpanels;
    std::vector<MainPanelTabButton*> m_tabButtons;
    std::map<int, Subpanel*> m_pages;
    int m_currentIndex = DEFAULT_START_INDEX;
    MainPanel* m_mainPanel = nullptr;
};

} // namespace bw
