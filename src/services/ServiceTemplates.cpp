/*
 * Binds the panels path plus a panel's name to that panel's Build function; only the functions are
 * handed over, so registering builds no popup.
 */
#include "services/ServiceTemplates.h"

#include "app/UIManager.h"
#include "engine/Engine.h"
#include "services/AndroidRateUsPanel.h"
#include "services/SettingsPanel.h"

#include <string>

namespace bw {

void ServiceTemplates::Register(Engine& engine)
{
    const std::string panels = UIManager::PANELS_PATH;
    engine.Templates().Register(panels + "SettingsPanel", SettingsPanel::Build);
    engine.Templates().Register(panels + "AndroidRateUsPanel", AndroidRateUsPanel::Build);
}

} // namespace bw
