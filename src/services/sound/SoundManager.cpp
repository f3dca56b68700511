/*
 * Plays named effects on pooled sources and keeps one music source whose mute follows a stored
 * switch. PlaySound looks up the settings, borrows a source, loads it and starts a routine that
 * hands it back once the clip has run out. Awake registers the manager for the static calls and
 * fills the pool; OnDestroy withdraws it.
 */
#include "services/sound/SoundManager.h"

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/PreferenceStore.h"
#include "engine/Routine.h"

namespace bw {

namespace {

constexpr int SWITCH_ON = 1;
constexpr int SWITCH_OFF = 0;

bool ReadSwitch(const char* key)
{
    // A stored value other than 1 reads as off.
    return Engine::Current().Preferences().GetInt(key, SWITCH_ON) == SWITCH_ON;
}

void StoreSwitch(const char* key, bool enabled)
{
    Engine::Current().Preferences().SetInt(key, enabled ? SWITCH_ON : SWITCH_OFF);
}

} // namespace

SoundManager* SoundManager::s_instance = nullptr;

SoundManager::SoundManager(SoundsConfig soundsConfig, AudioSource& musicSource, AudioSource& sourcePrototype,
    int defaultSourcesCount)
    : m_soundsConfig(std::move(soundsConfig))
    , m_musicSource(&musicSource)
    , m_sourcesPool(sourcePrototype, defaultSourcesCount)
{
}

SoundManager& SoundManager::CreateIn(Node& parent, SoundsConfig soundsConfig)
{
    Node& root = parent.CreateChild("SoundManager");
    auto& music = root.CreateChild("Music").AddComponent<AudioSource>();
    // Clip and volume are read here because the config is moved away in the return statement.
    music.Clip = soundsConfig.MusicClip();
    music.Loop = true;
    music.SetVolume(soundsConfig.MusicVolume());
    auto& prototype = root.CreateChild("SoundSource").AddComponent<AudioSource>();
    return root.AddComponent<SoundManager>(std::move(soundsConfig), music, prototype);
}

void SoundManager::Awake()
{
    s_instance = this;
    m_sourcesPool.Initialize();
    GetNode().MarkSurviveUnload();
}

void SoundManager::OnDestroy()
{
    // Leaves the slot alone if a newer manager has taken it.
    if (s_instance == this)
        s_instance = nullptr;
}

bool SoundManager::IsSoundEnabled()
{
    return ReadSwitch(SOUND_ENABLED_KEY);
}

void SoundManager::SetIsSoundEnabled(bool enabled)
{
    StoreSwitch(SOUND_ENABLED_KEY, enabled);
}

bool SoundManager::IsMusicEnabled()
{
    return ReadSwitch(MUSIC_ENABLED_KEY);
}

void SoundManager::SetIsMusicEnabled(bool enabled)
{
    StoreSwitch(MUSIC_ENABLED_KEY, enabled);
    if (s_instance != nullptr)
        s_instance->m_musicSource->SetMute(!enabled);
}

void SoundManager::InitializeMusic(bool enabledByDefault)
{
    // A missing key reads as on, so a default of off must be stored before the switch is read for
    // muting.
    if (!Engine::Current().Preferences().HasKey(MUSIC_ENABLED_KEY))
        StoreSwitch(MUSIC_ENABLED_KEY, enabledByDefault);
    m_musicSource->SetMute(!IsMusicEnabled());
    PlayMusic();
}

void SoundManager::PlayMusic()
{
    // Calling again while the music plays does not restart it.
    if (!m_musicSource->IsPlaying())
        m_musicSource->Play();
}

void SoundManager::PlaySound(std::string_view soundName)
{
    if (!IsSoundEnabled())
        return;
    const SoundSettings* settings = m_soundsConfig.Get(soundName);
    if (settings == nullptr || !settings->clip)
        return;
    AudioSource& source = m_sourcesPool.Get();
    source.Clip = settings->clip;
    source.SetVolume(settings->volume);
    source.SetPitch(settings->pitch);
    source.Play();
    // The source plays on real time at its pitch, so it is free again once the whole clip has been heard.
    StartRoutine(ReleaseWhenPlayed(source, settings->clip->Length() / static_cast<double>(source.Pitch())));
}

// The source stays enabled during the wait, which keeps the pool from handing it out again; a 2
// second clip at pitch 1.25 is released after 1.6 seconds.
Routine SoundManager::ReleaseWhenPlayed(AudioSource& source, double seconds)
{
    co_await WaitRealtime(seconds);
    m_sourcesPool.Release(source);
}

} // namespace bw
