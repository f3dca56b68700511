/*
 * Keeps one menu page at the origin and the rest shifted out of view. Initialize picks the first
 * tab, sets up pages and buttons, and then calls OnShow on the current page; a tap on another tab
 * afterwards only swaps positions, updates the buttons and calls OnShow on the new page. Pages are
 * found by their Index, not by their place in the list.
 */
#include "menu/MainPanelTabGroup.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "menu/MainPanel.h"
#include "menu/MainPanelTabButton.h"
#include "menu/Subpanel.h"

#include <algorithm>

namespace bw {

MainPanelTabGroup::MainPanelTabGroup(
    std::vector<Subpanel*> subpanels, std::vector<MainPanelTabButton*> tabButtons, int startIndex)
    : m_startIndex(startIndex)
    , m_subpanels(std::move(subpanels))
    , m_tabButtons(std::move(tabButtons))
    , m_currentIndex(startIndex)
{
}

void MainPanelTabGroup::Initialize(MainPanel& panel)
{
    m_mainPanel = &panel;
    const int forced = panel.Data ? panel.Data->ForceShowTabIndex : -1;
    m_currentIndex = forced >= 0 ? forced : m_startIndex;
    // HasPage searches the list itself, because m_pages is filled only further down.
    if (!HasPage(m_currentIndex))
    {
        Log::Error("There is no menu tab {0} to show; tab {1} opens instead", m_currentIndex, m_startIndex);
        m_currentIndex = m_startIndex;
    }
    m_pages.clear();
    for (Subpanel* page : m_subpanels)
        page->GetNode().SetActive(false);
    // Each page becomes active just before its own Initialize, and one that is not current ends at
    // exactly (5000, 5000).
    for (Subpanel* page : m_subpanels)
    {
        m_pages[page->Index] = page;
        page->GetNode().SetActive(true);
        page->Initialize(panel);
        page->ScreenRect().SetLocalPosition(Vec2::Zero());
        if (page->Index != m_currentIndex)
            page->ScreenRect().SetLocalPosition(INACTIVE_SHIFT);
    }
    for (MainPanelTabButton* button : m_tabButtons)
        button->Initialize(*this);
    RefreshTabButtons();
    if (Subpanel* current = Page(m_currentIndex))
        current->OnShow();
}

void MainPanelTabGroup::DeInitialize()
{
    // Buttons go first, so no tap can reach a page that has been shut down.
    for (MainPanelTabButton* button : m_tabButtons)
        button->DeInitialize();
    for (Subpanel* page : m_subpanels)
        page->DeInitialize();
}

void MainPanelTabGroup::OnTabButtonClick(int index)
{
    if (index == m_currentIndex)
        return;
    Subpanel* next = Page(index);
    if (next == nullptr)
    {
        Log::Error("There is no menu tab {0} to show", index);
        return;
    }
    // The current page sits at the origin, so adding the shift parks it where Initialize puts the
    // others.
    if (Subpanel* current = Page(m_currentIndex))
        current->ScreenRect().SetLocalPosition(current->ScreenRect().LocalPosition() + INACTIVE_SHIFT);
    m_currentIndex = index;
    next->ScreenRect().SetLocalPosition(Vec2::Zero());
    RefreshTabButtons();
    next->OnShow();
}

Subpanel* MainPanelTabGroup::Page(int index) const
{
    const auto found = m_pages.find(index);
    return found != m_pages.end() ? found->second : nullptr;
}

bool MainPanelTabGroup::HasPage(int index) const
{
    return std::any_of(m_subpanels.begin(), m_subpanels.end(), [index](const Subpanel* page) { return page->Index == index; });
}

void MainPanelTabGroup::RefreshTabButtons()
{
    for (MainPanelTabButton* button : m_tabButtons)
        button->SetSelected(button->Index == m_currentIndex);
}

} // namespace bw
