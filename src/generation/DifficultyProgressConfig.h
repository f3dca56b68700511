#pragma once

#include "generation/DifficultyPreset.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace bw {

// The difficulty progression of one mode: how results move the progress memory, and the presets it selects.
class DifficultyProgressConfig
{
public:
    struct Data
    {
        int winValue = 1;
        int loseValue = -1;
        int memoryCapacity = 5;
        std::vector<DifficultyPreset> presets;
    };

    // Run once at start with the remote text for this mode: a readable text becomes the data in force, an empty
    // or unreadable one leaves the design-time data in force.
    void Initialize(const std::string& remoteJson);
    const Data& ConfigData() const { return m_currentData; }

    // Read from {"m_data": {"winValue": 1, "loseValue": -1, "memoryCapacity": 5, "presets": [...]}}.
    friend void from_json(const nlohmann::json& json, DifficultyProgressConfig& config);

private:
    Data m_data;
    Data m_currentData;
};

void from_json(const nlohmann::json& json, DifficultyProgressConfig::Data& data);

} // namespace bw
