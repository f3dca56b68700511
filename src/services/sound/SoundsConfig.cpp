/*
 * Picks the settings for a sound name, looking in the selected override preset first and in the
 * default sounds after that. An unknown preset name, or a preset without the sound, leads to the
 * default.
 */
#include "services/sound/SoundsConfig.h"

#include "publisher/Vormel.h"

#include <algorithm>

namespace bw {

SoundsConfig::SoundsConfig(std::vector<SoundSettings> settings, std::vector<OverrideSoundsPreset> overrides,
    AudioClipPtr musicClip, float musicVolume)
    : m_settings(std::move(settings))
    , m_overrides(std::move(overrides))
    , m_musicClip(std::move(musicClip))
    , m_musicVolume(musicVolume)
{
}

const SoundSettings* SoundsConfig::Get(std::string_view soundName) const
{
    const std::string& presetName = OverrideName();
    if (!presetName.empty())
    {
        // The first preset with the name is used, should there be two.
        const auto preset = std::find_if(m_overrides.begin(), m_overrides.end(),
            [&presetName](const OverrideSoundsPreset& candidate) { return candidate.name == presetName; });
        if (preset != m_overrides.end())
            if (const SoundSettings* overridden = preset->settings.Find(soundName))
                return overridden;
    }
    return m_settings.Find(soundName);
}

const std::string& SoundsConfig::OverrideName()
{
    return Vormel::gameConfig().soundsOverridePresetName;
}

} // namespace bw
