/*
 * Moves the player between the quest panel and the main menu through the UI manager, passing each
 * panel it opens a data object that says what to show.
 */
#include "modes/quest/QuestNavigation.h"

#include "app/UIManager.h"
#include "menu/MainPanelData.h"
#include "modes/quest/QuestModePanelData.h"

namespace bw {

void QuestNavigation::ReopenQuestPanel(std::shared_ptr<QuestModePanelData> panelData)
{
    UIManager& ui = UIManager::I();
    ui.HidePanel(QUEST_PANEL);
    ui.ShowPanel(QUEST_PANEL, std::move(panelData));
}

void QuestNavigation::ChangeToMainMenu(int tabIndex)
{
    auto menuData = std::make_shared<MainPanelData>();
    menuData->ForceShowTabIndex = tabIndex;
    UIManager::I().ChangePanel(QUEST_PANEL, MAIN_PANEL, std::move(menuData));
}

} // namespace bw
