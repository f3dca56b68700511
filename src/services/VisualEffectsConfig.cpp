/*
 * Reads the effect settings from JSON and picks the entry that fits a line count or a combo
 * number. The lookups walk their list in stored order without sorting it, so the order of the
 * entries decides the result. The returned pointers refer into the config's own vectors and hold
 * only while those lists stay unchanged.
 */
#include "services/VisualEffectsConfig.h"

#include "services/ConfigJson.h"

#include <algorithm>

namespace bw {

const PerfectSettings* VisualEffectsConfig::GetPerfectSettings(int linesCount) const
{
    if (perfectSettingsList.empty())
        return nullptr;
    // With entries for 2 and 4 lines, 3 lines take the entry for 4; 6 lines exceed both and fall
    // back to the last.
    const auto covering = std::find_if(perfectSettingsList.begin(), perfectSettingsList.end(),
        [linesCount](const PerfectSettings& settings) { return settings.maxLinesCount >= linesCount; });
    return covering != perfectSettingsList.end() ? &*covering : &perfectSettingsList.back();
}

const CameraShakeSettings* VisualEffectsConfig::GetCameraShakeSettings(int comboNumber) const
{
    const CameraShakeSettings* reached = nullptr;
    for (const CameraShakeSettings& settings : cameraShakeSettingsList)
    {
        // With entries at 2, 4 and 6, combo 5 reaches 2 and 4, then 6 stops the walk and the entry
        // at 4 is returned. Entries must ascend, as a high one placed early hides those after it.
        if (comboNumber < settings.maxComboNumber)
            break;
        reached = &settings;
    }
    return reached;
}

const CameraShakeSettings* VisualEffectsConfig::GetBoosterShakeSettings() const
{
    const auto booster = std::find_if(cameraShakeSettingsList.begin(), cameraShakeSettingsList.end(),
        [](const CameraShakeSettings& settings) { return settings.maxComboNumber == BOOSTER_SHAKE_COMBO_NUMBER; });
    return booster != cameraShakeSettingsList.end() ? &*booster : nullptr;
}

void from_json(const nlohmann::json& json, PerfectSettings& settings)
{
    ReadField(json, "maxLinesCount", settings.maxLinesCount);
    ReadField(json, "perfect", settings.perfect);
}

void from_json(const nlohmann::json& json, CameraShakeSettings& settings)
{
    ReadField(json, "maxComboNumber", settings.maxComboNumber);
    ReadField(json, "duration", settings.duration);
    ReadField(json, "strenght", settings.strenght);
    ReadField(json, "vibrato", settings.vibrato);
    ReadField(json, "randomness", settings.randomness);
}

void from_json(const nlohmann::json& json, VisualEffectsConfig& config)
{
    ReadField(json, "newRecordEffect", config.newRecordEffect);
    ReadField(json, "scoreDeltaEffect", config.scoreDeltaEffect);
    ReadField(json, "comboEffect", config.comboEffect);
    ReadField(json, "perfectSettingsList", config.perfectSettingsList);
    ReadField(json, "cameraShakeSettingsList", config.cameraShakeSettingsList);
    ReadField(json, "clearFieldPerfect", config.clearFieldPerfect);
}

} // namespace bw
