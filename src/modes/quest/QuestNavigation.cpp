#include "modes/quest/QuestNavigation.h"

#include "app/UIManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "menu/MainPanelData.h"
#include "modes/quest/QuestModePanelData.h"

#include <string>

namespace bw {

void QuestNavigation::ReopenQuestPanel(std::shared_ptr<QuestModePanelData> panelData)
{
    UIManager& ui = UIManager::I();
    ui.HidePanel(QUEST_PANEL);
    ui.ShowPanel(QUEST_PANEL, std::move(panelData));
}

void QuestNavigation::ChangeToQuestMap(std::shared_ptr<QuestModePanelData> fallback)
{
    if (!Engine::Current().Templates().Has(std::string(UIManager::PANELS_PATH) + MAIN_PANEL))
    {
        Log::Warning("There is no {0} yet; the quest level opens again instead", MAIN_PANEL);
        ReopenQuestPanel(fallback ? std::move(fallback) : std::make_shared<QuestModePanelData>());
        return;
    }
    auto menuData = std::make_shared<MainPanelData>();
    menuData->ForceShowTabIndex = QUEST_MAP_TAB;
    UIManager::I().ChangePanel(QUEST_PANEL, MAIN_PANEL, std::move(menuData));
}

} // namespace bw
