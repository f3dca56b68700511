/*
 * Shows a marker while its list of owners is not empty, refreshing it when owners are added or
 * removed.
 */
#include "menu/MainPanelTabNotification.h"

#include "engine/Node.h"

#include <algorithm>

namespace bw {

MainPanelTabNotification::MainPanelTabNotification(Node& view)
    : m_view(&view)
{
}

void MainPanelTabNotification::Awake()
{
    m_view->SetActive(false);
}

void MainPanelTabNotification::AddUniqueOwner(const void* owner)
{
    if (std::find(m_owners.begin(), m_owners.end(), owner) == m_owners.end())
        AddOwner(owner);
}

// The same owner may be listed more than once: after two AddOwner calls, one RemoveOwner still
// leaves the marker shown.
void MainPanelTabNotification::AddOwner(const void* owner)
{
    m_owners.push_back(owner);
    Refresh();
}

void MainPanelTabNotification::RemoveOwner(const void* owner)
{
    // Only the first match goes; an unknown owner changes nothing.
    const auto found = std::find(m_owners.begin(), m_owners.end(), owner);
    if (found != m_owners.end())
        m_owners.erase(found);
    Refresh();
}

bool MainPanelTabNotification::IsShown() const
{
    return m_view->ActiveSelf();
}

void MainPanelTabNotification::Refresh()
{
    m_view->SetActive(!m_owners.empty());
}

} // namespace bw
