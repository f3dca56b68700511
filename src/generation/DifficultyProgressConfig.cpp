#include "generation/DifficultyProgressConfig.h"

#include "services/ConfigJson.h"
#include "services/RemoteJsonOverride.h"

namespace bw {

void DifficultyProgressConfig::Initialize(const std::string& remoteJson)
{
    m_currentData = ParseRemoteJson(remoteJson, m_data);
}

void from_json(const nlohmann::json& json, DifficultyProgressConfig::Data& data)
{
    ReadField(json, "winValue", data.winValue);
    ReadField(json, "loseValue", data.loseValue);
    ReadField(json, "memoryCapacity", data.memoryCapacity);
    ReadField(json, "presets", data.presets);
}

void from_json(const nlohmann::json& json, DifficultyProgressConfig& config)
{
    ReadField(json, "m_data", config.m_data);
    config.m_currentData = config.m_data;
}

} // namespace bw
