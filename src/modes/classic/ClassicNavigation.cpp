/*
 * Leaves a classic game through UIManager, for a newly opened classic panel or for the main menu.
 */
#include "modes/classic/ClassicNavigation.h"

#include "app/UIManager.h"
#include "menu/MainPanel.h"
#include "menu/MainPanelData.h"
#include "modes/classic/EndlessModePanel.h"
#include "modes/classic/EndlessModePanelData.h"

namespace bw {

void ClassicNavigation::ReopenClassicPanel(std::shared_ptr<EndlessModePanelData> panelData)
{
    UIManager& ui = UIManager::I();
    ui.HidePanel<EndlessModePanel>();
    // Default data replaces a null pointer, so the panel is never shown without any.
    ui.ShowPanel<EndlessModePanel>(panelData ? std::move(panelData) : std::make_shared<EndlessModePanelData>());
}

void ClassicNavigation::ChangeToMainMenu()
{
    UIManager::I().ChangePanel<EndlessModePanel, MainPanel>(std::make_shared<MainPanelData>());
}

} // namespace bw
