#include "modes/classic/ClassicNavigation.h"

#include "app/FadePanel.h"
#include "app/UIManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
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
    // A build without the menu keeps the player in classic games rather than behind a fade that never lifts.
    if (!Engine::Current().Templates().Has(std::string(UIManager::PANELS_PATH) + MAIN_PANEL))
    {
        Log::Warning("There is no {0} yet; the next classic game starts instead", MAIN_PANEL);
        ReopenClassicPanel(nullptr);
        return;
    }
    UIManager& ui = UIManager::I();
    ui.ShowPanel<FadePanel>(FadePanelData::Empty(), [&ui] {
        ui.ShowPanel(MAIN_PANEL, std::make_shared<MainPanelData>(), [&ui] {
            ui.HidePanel<EndlessModePanel>();
            ui.HidePanel<FadePanel>();
        });
    });
}

} // namespace bw
