#include "modes/classic/ClassicNavigation.h"

#include "app/FadePanel.h"
#include "app/UIManager.h"
#include "menu/MainPanelData.h"
#include "modes/classic/EndlessModePanel.h"
#include "modes/classic/EndlessModePanelData.h"

namespace bw {

void ClassicNavigation::ReopenClassicPanel(std::shared_ptr<EndlessModePanelData> panelData)
{
    UIManager& ui = UIManager::I();
    ui.HidePanel<EndlessModePanel>();
    ui.ShowPanel<EndlessModePanel>(panelData ? std::move(panelData) : std::make_shared<EndlessModePanelData>());
}

void ClassicNavigation::ChangeToMainMenu()
{
    // The menu is opened by its template's name, so that the classic mode does not depend on the menu's code.
    UIManager& ui = UIManager::I();
    ui.ShowPanel<FadePanel>(FadePanelData::Empty(), [&ui] {
        ui.ShowPanel(MAIN_PANEL, std::make_shared<MainPanelData>(), [&ui] {
            ui.HidePanel<EndlessModePanel>();
            ui.HidePanel<FadePanel>();
        });
    });
}

} // namespace bw
