#pragma once

#include "generation/DifficultyPreset.h"

#include <nlohmann/json_fwd.hpp>

#include <span>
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
        // How many of the most recent results the memory keeps.
        int memoryCapacity = 5;
        // Rising by progress range.
        std::vector<DifficultyPreset> presets;
    };

    // Run once at start with the remote text for this mode: a readable text becomes the data in force, an empty
    // or unreadable one leaves the design-time data in force.
    void Initialize(const std::string& remoteJson);
    const Data& ConfigData() const { return m_currentData; }

    // The design-time preset whose range holds the sum of progress (0 for no progress); the first preset below
    // every range, the last above them; none in a gap between two ranges or when there is no preset. A remote
    // text tunes the results and the memory, not the presets.
    const DifficultyPreset* GetPreset(std::span<const int> progress = {}) const;

    // Puts the result in force at the front of the memory (newest first) and drops the oldest entries beyond the
    // capacity in force. The caller saves the record that holds the memory.
    void RecordResult(std::vector<int>& progressMemory, bool isWin) const;

    // Read from {"m_data": {"winValue": 1, "loseValue": -1, "memoryCapacity": 5, "presets": [...]}}.
    friend void from_json(const nlohmann::json& json, DifficultyProgressConfig& config);

private:
    Data m_data;
    Data m_currentData;
};

// Missing members keep their defaults; a negative memory capacity is a reading error.
void from_json(const nlohmann::json& json, DifficultyProgressConfig::Data& data);

} // namespace bw
