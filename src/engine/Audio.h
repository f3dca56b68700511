#pragma once

#include "engine/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace bw {

// Mono floating-point samples made by the game's synthesiser.
struct AudioClip
{
    std::string Name;
    int SampleRate = 44100;
    std::vector<float> Samples;

    double Length() const { return SampleRate > 0 ? static_cast<double>(Samples.size()) / SampleRate : 0.0; }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// The sound device of a backend. Voices are numbered by the device; 0 means no voice.
class AudioOutput
{
public:
    virtual ~AudioOutput() = default;
    virtual bool IsAvailable() const = 0;
    virtual int Start(const AudioClipPtr& clip, float volume, float pitch, bool loop) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void Stop(int voice) = 0;
};

// For machines without sound: voices exist but make no noise.
class SilentAudioOutput final : public AudioOutput
{
public:
    bool IsAvailable() const override { return false; }
    int Start(const AudioClipPtr&, float, float, bool) override { return 0; }
    void SetVolume(int, float) override {}
    void Stop(int) override {}
};

// Plays clips on the engine's audio output. Whether it is playing follows the clip's length and pitch in real
// time, so a muted or silent source still runs its course, the same in a window and headless.
class AudioSource : public Component
{
public:
    AudioClipPtr Clip;
    bool Loop = false;

    float Volume() const { return m_volume; }
    void SetVolume(float volume);
    float Pitch() const { return m_pitch; }
    void SetPitch(float pitch) { m_pitch = pitch > 0.01f ? pitch : 0.01f; }
    bool Mute() const { return m_mute; }
    void SetMute(bool mute);

    void Play();
    void Stop();
    bool IsPlaying() const;

protected:
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    float EffectiveVolume() const { return m_mute ? 0.0f : m_volume; }

    float m_volume = 1.0f;
    float m_pitch = 1.0f;
    bool m_mute = false;
    int m_voice = 0;
    bool m_playing = false;
    double m_startedAt = 0.0;
    double m_duration = 0.0;
};

} // namespace bw
