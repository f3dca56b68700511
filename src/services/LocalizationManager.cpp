/*
 * Asks the remote catalogue before the config table and turns a miss in both into an empty string;
 * the switch is tested first, so with remote texts off the catalogue is not asked.
 */
#include "services/LocalizationManager.h"

#include "publisher/Vormel.h"
#include "services/GameConfig.h"

namespace bw {

std::string LocalizationManager::Translate(std::string_view key) const
{
    if (m_gameConfig->RemoteLocalizationEnabled() && Vormel::hasLocalizedMessage(key))
        return Vormel::getLocalizedString(key);
    const LocalizationConfig::Item* item = m_gameConfig->localizationConfig.Get(key);
    return item != nullptr ? item->value : std::string();
}

} // namespace bw
