/*
 * Joins one button of the tab bar to its tab group: a tap passes Index to the group, and the group
 * calls SetSelected back to switch the looks.
 */
#include "menu/MainPanelTabButton.h"

#include "engine/Button.h"
#include "engine/Node.h"
#include "menu/MainPanelTabGroup.h"

namespace bw {

MainPanelTabButton::MainPanelTabButton(int index, Button& button, Node& selectedLook, Node& notSelectedLook)
    : Index(index)
    , m_button(&button)
    , m_selectedLook(&selectedLook)
    , m_notSelectedLook(&notSelectedLook)
{
}

void MainPanelTabButton::Initialize(MainPanelTabGroup& tabGroup)
{
    m_tabGroup = &tabGroup;
    m_click = m_button->OnClick.Subscribe([this] { OnClick(); });
}

void MainPanelTabButton::DeInitialize()
{
    m_click.Dispose();
    // Clearing the group makes a later OnClick do nothing until Initialize runs again.
    m_tabGroup = nullptr;
}

void MainPanelTabButton::SetSelected(bool isSelected)
{
    IsActive.SetValue(isSelected);
    m_selectedLook->SetActive(isSelected);
    m_notSelectedLook->SetActive(!isSelected);
}

void MainPanelTabButton::OnClick()
{
    if (m_tabGroup != nullptr)
        m_tabGroup->OnTabButtonClick(Index);
}

} // namespace bw
