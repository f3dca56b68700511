#include "services/LocalizationConfig.h"

#include "services/ConfigJson.h"

namespace bw {

void from_json(const nlohmann::json& json, LocalizationConfig::Item& item)
{
    ReadField(json, "key", item.key);
    ReadField(json, "value", item.value);
}

void from_json(const nlohmann::json& json, LocalizationConfig& config)
{
    ReadField(json, "m_items", config.m_items);
}

} // namespace bw
