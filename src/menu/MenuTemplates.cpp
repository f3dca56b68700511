/*
 * Registers builder functions under template names with the engine, so that the main panel, the
 * new-badge popup and the trophy burst can be built on request by name.
 */
#include "menu/MenuTemplates.h"

#include "app/UIManager.h"
#include "engine/Engine.h"
#include "menu/GetNewBadgePanel.h"
#include "menu/MainPanel.h"
#include "menu/MenuScreens.h"

#include <string>

namespace bw {

void MenuTemplates::Register(Engine& engine)
{
    Resources& templates = engine.Templates();
    templates.Register(std::string(UIManager::PANELS_PATH) + "MainPanel", MainPanel::Build);
    templates.Register(std::string(UIManager::PANELS_PATH) + "GetNewBadgePanel", GetNewBadgePanel::Build);
    templates.Register(MenuScreens::TROPHY_EFFECT, MenuScreens::BuildTrophyEffect);
}

} // namespace bw
