/*
 * Turns recent results into a choice of preset. RecordResult adds win or lose values to a memory
 * the caller owns, and GetPreset sums that memory to find the matching range. Two copies of the
 * data are kept: presets come from the one read by from_json, result values and capacity from the
 * one Initialize replaces.
 */
#include "generation/DifficultyProgressConfig.h"

#include "services/ConfigJson.h"
#include "services/RemoteJsonOverride.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>

namespace bw {

namespace {

// With ranges -5 to -2 and 0 to 3, a sum of -9 chooses the first, 7 the last and -1 neither. Where
// ranges overlap, GetPreset's forward search lets the earlier one win.
bool Chooses(const std::vector<DifficultyPreset>& presets, std::size_t index, std::int64_t sum)
{
    const DifficultyPreset& preset = presets[index];
    return (index == 0 && sum < preset.from) || (preset.from <= sum && sum <= preset.to)
        || (index + 1 == presets.size() && sum > preset.to);
}

} // namespace

void DifficultyProgressConfig::Initialize(const std::string& remoteJson)
{
    m_currentData = ParseRemoteJson(remoteJson, m_data);
}

const DifficultyPreset* DifficultyProgressConfig::GetPreset(std::span<const int> progress) const
{
    // Summed wide, so that remote result values cannot overflow the sum.
    const std::int64_t sum = std::accumulate(progress.begin(), progress.end(), std::int64_t{0});
    const std::vector<DifficultyPreset>& presets = m_data.presets;
    for (std::size_t i = 0; i < presets.size(); ++i)
    {
        if (Chooses(presets, i, sum))
            return &presets[i];
    }
    return nullptr;
}

void DifficultyProgressConfig::RecordResult(std::vector<int>& progressMemory, bool isWin) const
{
    progressMemory.insert(progressMemory.begin(), isWin ? m_currentData.winValue : m_currentData.loseValue);
    // Clamped before the cast, since a negative capacity would become a huge size and nothing
    // would be dropped. With capacity 3, a loss of -1 turns 1, -1, 1 into -1, 1, -1.
    const auto capacity = static_cast<std::size_t>(std::max(m_currentData.memoryCapacity, 0));
    if (progressMemory.size() > capacity)
        progressMemory.resize(capacity);
}

void from_json(const nlohmann::json& json, DifficultyProgressConfig::Data& data)
{
    ReadField(json, "winValue", data.winValue);
    ReadField(json, "loseValue", data.loseValue);
    ReadField(json, "memoryCapacity", data.memoryCapacity);
    ReadField(json, "presets", data.presets);
    if (data.memoryCapacity < 0)
        throw JsonReadError("memoryCapacity", "expected 0 or more");
}

void from_json(const nlohmann::json& json, DifficultyProgressConfig& config)
{
    ReadField(json, "m_data", config.m_data);
    // Puts the design-time data in force, so the config is usable before Initialize runs.
    config.m_currentData = config.m_data;
}

} // namespace bw
