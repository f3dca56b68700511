#pragma once

#include "engine/Component.h"
#include "services/sound/AudioSourcesPool.h"
#include "services/sound/SoundsConfig.h"

#include <string_view>

namespace bw {

class AudioSource;
class Node;
class Routine;

// Plays the named sound effects through a pool of sources and the one looping music track. The sound and music
// switches live in the preference store. One manager is in use at a time: the last one created, which keeps
// itself alive across scene unloads.
class SoundManager : public Component
{
public:
    static constexpr const char* SOUND_ENABLED_KEY = "IsSoundEnabled";
    static constexpr const char* MUSIC_ENABLED_KEY = "IsMusicEnabled";

    SoundManager(SoundsConfig soundsConfig, AudioSource& musicSource, AudioSource& sourcePrototype,
        int defaultSourcesCount = AudioSourcesPool::DEFAULT_SOURCES_COUNT);

    // Builds a manager under `parent`: a music source playing the asset's music in a loop, and the template of
    // the effect sources.
    static SoundManager& CreateIn(Node& parent, SoundsConfig soundsConfig);
    // None before a manager is created.
    static SoundManager* Instance() { return s_instance; }

    // The stored switches; a missing key counts as on.
    static bool IsSoundEnabled();
    static void SetIsSoundEnabled(bool enabled);
    static bool IsMusicEnabled();
    // Also mutes or unmutes the music of the manager in use, which keeps running either way.
    static void SetIsMusicEnabled(bool enabled);

    // Once at start: a player who never chose gets `enabledByDefault` stored; then the music starts, muted when
    // switched off.
    void InitializeMusic(bool enabledByDefault);
    void PlayMusic();
    // Nothing when sound is off or the asset has no such sound.
    void PlaySound(std::string_view soundName);

    const SoundsConfig& Sounds() const { return m_soundsConfig; }
    const AudioSourcesPool& SourcesPool() const { return m_sourcesPool; }
    AudioSource& MusicSource() const { return *m_musicSource; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Routine ReleaseWhenPlayed(AudioSource& source, double seconds);

    static SoundManager* s_instance;

    SoundsConfig m_soundsConfig;
    AudioSource* m_musicSource;
    AudioSourcesPool m_sourcesPool;
};

} // namespace bw
