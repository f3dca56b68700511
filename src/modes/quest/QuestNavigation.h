#pragma once

#include <memory>

namespace bw {

class QuestModePanelData;

// The ways out of a quest level shared by its screens. The quest panel and the main menu are named by their
// types, so that these screens need neither the controller's nor the menu's code.
class QuestNavigation
{
public:
    static constexpr const char* QUEST_PANEL = "QuestModePanel";
    static constexpr const char* MAIN_PANEL = "MainPanel";
    // The main menu's home and quest map tabs.
    static constexpr int HOME_TAB = 2;
    static constexpr int QUEST_MAP_TAB = 3;

    // Closes the quest panel and opens it again with the given level.
    static void ReopenQuestPanel(std::shared_ptr<QuestModePanelData> panelData);
    // From the quest panel to the main menu, on the given tab, behind the fade.
    static void ChangeToMainMenu(int tabIndex);
};

} // namespace bw
