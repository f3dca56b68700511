#pragma once

#include "engine/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace bw {

// The "perfect" banner shown for a clear of up to maxLinesCount lines.
struct PerfectSettings
{
    int maxLinesCount = 4;
    // Template path of the banner.
    std::string perfect;
};

// The shake of the game panel from combo number maxComboNumber on.
struct CameraShakeSettings
{
    int maxComboNumber = 1;
    float duration = 1.0f;
    // Strength per axis of the canvas.
    Vec2 strenght;
    int vibrato = 1;
    float randomness = 90.0f;
};

// The score, combo, record and banner effects. Effects are named by their template paths.
class VisualEffectsConfig
{
public:
    static constexpr int BOOSTER_SHAKE_COMBO_NUMBER = 5;

    std::string newRecordEffect;
    std::string scoreDeltaEffect;
    std::string comboEffect;
    std::vector<PerfectSettings> perfectSettingsList;
    std::vector<CameraShakeSettings> cameraShakeSettingsList;
    std::string clearFieldPerfect;

    // The first entry that covers linesCount, else the last entry; none for an empty list.
    const PerfectSettings* GetPerfectSettings(int linesCount) const;
    // The last entry whose maxComboNumber the combo has reached, walking in list order up to the first entry it
    // has not reached; none when it has not reached the first one.
    const CameraShakeSettings* GetCameraShakeSettings(int comboNumber) const;
    // The entry made for boosters; none when the list has no such entry.
    const CameraShakeSettings* GetBoosterShakeSettings() const;
};

void from_json(const nlohmann::json& json, PerfectSettings& settings);
void from_json(const nlohmann::json& json, CameraShakeSettings& settings);
void from_json(const nlohmann::json& json, VisualEffectsConfig& config);

} // namespace bw
