#pragma once

#include "engine/Audio.h"
#include "services/sound/OverrideSoundsPreset.h"
#include "services/sound/SoundSettingsTable.h"

#include <string>
#include <string_view>
#include <vector>

namespace bw {

// The sounds asset: the default sounds by name, the override presets the remote configuration may select, and
// the music track.
class SoundsConfig
{
public:
    static constexpr float DEFAULT_MUSIC_VOLUME = 0.35f;

    SoundsConfig() = default;
    SoundsConfig(std::vector<SoundSettings> settings, std::vector<OverrideSoundsPreset> overrides,
        AudioClipPtr musicClip, float musicVolume);

    // The sound of the preset named by the remote configuration when that preset holds it, else the default
    // sound, else none. The remote name is read at every call, so a new preset is heard from the next sound on.
    const SoundSettings* Get(std::string_view soundName) const;
    // The remote preset name; empty when none is selected.
    static const std::string& OverrideName();

    const SoundSettingsTable& Settings() const { return m_settings; }
    const std::vector<OverrideSoundsPreset>& Overrides() const { return m_overrides; }
    // None when the asset has no usable music.
    const AudioClipPtr& MusicClip() const { return m_musicClip; }
    float MusicVolume() const { return m_musicVolume; }

private:
    SoundSettingsTable m_settings;
    std::vector<OverrideSoundsPreset> m_overrides;
    AudioClipPtr m_musicClip;
    float m_musicVolume = DEFAULT_MUSIC_VOLUME;
};

} // namespace bw
