#pragma once

#include "engine/Audio.h"

#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace bw {

// Plays clips through SDL_mixer. Each clip is converted once per pitch to the device's rate and format;
// each voice is a mixer channel, and more channels are allocated when all are busy.
class SdlAudioOutput final : public AudioOutput
{
public:
    // Null, with one log line, when there is no sound device.
    static std::unique_ptr<SdlAudioOutput> Open();
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    bool IsAvailable() const override { return true; }
    int Start(const AudioClipPtr& clip, float volume, float pitch, bool loop) override;
    void SetVolume(int voice, float volume) override;
    void Stop(int voice) override;

private:
    struct DeviceFormat
    {
        int Rate = 44100;
        Uint16 Format = AUDIO_S16SYS;
        int Channels = 2;
    };
    // A clip by identity and pitch in thousandths.
    using Key = std::pair<const AudioClip*, int>;
    struct Converted
    {
        std::weak_ptr<const AudioClip> Clip;
        std::vector<Uint8> Bytes;
        Mix_Chunk* Chunk = nullptr;
        std::uint64_t LastUsed = 0;
    };

    explicit SdlAudioOutput(DeviceFormat device);
    Mix_Chunk* ChunkFor(const AudioClipPtr& clip, float pitch);
    std::vector<Uint8> Convert(const AudioClip& clip, float pitch) const;
    void Trim();
    bool IsPlaying(const Mix_Chunk* chunk) const;
    int FreeChannel();
    // The channel still playing a voice, or -1 once it has finished.
    int ChannelOf(int voice) const;

    DeviceFormat m_device;
    std::map<Key, Converted> m_converted;
    std::vector<int> m_channelVoices;
    int m_nextVoice = 1;
    std::uint64_t m_uses = 0;
};

} // namespace bw
