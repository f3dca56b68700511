/*
 * Ties each source to at most one voice of the current engine's output: Play starts it, volume and
 * mute changes reach it while m_voice is non-zero, and Stop gives it up.
 */
#include "engine/Audio.h"

#include "engine/Engine.h"
#include "engine/Haptics.h"

#include <algorithm>

namespace bw {

void AudioSource::SetVolume(float volume)
{
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    if (m_voice != 0)
        Engine::Current().Audio().SetVolume(m_voice, EffectiveVolume());
}

void AudioSource::SetMute(bool mute)
{
    m_mute = mute;
    if (m_voice != 0)
        Engine::Current().Audio().SetVolume(m_voice, EffectiveVolume());
}

void AudioSource::Play()
{
    Stop();
    if (!Clip)
        return;
    m_playing = true;
    m_startedAt = Time::RealtimeSinceStartup();
    // A 3 s clip at pitch 1.5 lasts 2 s. SetPitch keeps the divisor at 0.01 or more.
    m_duration = Clip->Length() / static_cast<double>(m_pitch);
    m_voice = Engine::Current().Audio().Start(Clip, EffectiveVolume(), m_pitch, Loop);
}

void AudioSource::Stop()
{
    // Current() throws without an engine, so HasCurrent() is asked first.
    if (m_voice != 0 && Engine::HasCurrent())
        Engine::Current().Audio().Stop(m_voice);
    m_voice = 0;
    m_playing = false;
}

bool AudioSource::IsPlaying() const
{
    if (!m_playing)
        return false;
    return Loop || Time::RealtimeSinceStartup() - m_startedAt < m_duration;
}

bool Haptics::IsSupported()
{
    return Engine::HasCurrent() && Engine::Current().HapticsMotor().IsSupported();
}

void Haptics::Play(HapticPreset preset)
{
    if (IsSupported())
        Engine::Current().HapticsMotor().Play(preset);
}

} // namespace bw
