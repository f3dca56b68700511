/*
 * Plays sound clips through SDL_mixer, each converted to the device's format beforehand. Open
 * starts the audio system and learns that format; Start gets a converted chunk from ChunkFor,
 * claims a channel and returns a voice number. SetVolume and Stop find the channel again through
 * m_channelVoices, which holds the latest voice started on each channel. Conversions stay cached
 * in m_converted by clip address and pitch, and Trim makes room before a new one is added.
 */
#include "platform/sdl/SdlAudioOutput.h"

#include "engine/Log.h"
#include "engine/Math.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace bw {

namespace {

constexpr int FIRST_CHANNELS = 16;
constexpr int MAX_CHANNELS = 256;
constexpr std::size_t MAX_CONVERTED = 128;

int MixerVolume(float volume)
{
    return static_cast<int>(std::lround(Clamp01(volume) * static_cast<float>(MIX_MAX_VOLUME)));
}

} // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        Log::Warning("No sound: the audio system did not start ({0})", SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0)
    {
        Log::Warning("No sound: no audio device could be opened ({0})", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    DeviceFormat device;
    // The device may have settled on another rate or channel count than the one asked for; Convert
    // aims at what it really uses.
    Mix_QuerySpec(&device.Rate, &device.Format, &device.Channels);
    return std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput(device));
}

SdlAudioOutput::SdlAudioOutput(DeviceFormat device) : m_device(device)
{
    m_channelVoices.assign(static_cast<std::size_t>(Mix_AllocateChannels(FIRST_CHANNELS)), 0);
}

SdlAudioOutput::~SdlAudioOutput()
{
    // Playback stops first, because the channels read from the chunks, and the chunks are freed
    // while the mixer is still open.
    Mix_HaltChannel(-1);
    for (auto& [key, converted] : m_converted)
        Mix_FreeChunk(converted.Chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioOutput::Start(const AudioClipPtr& clip, float volume, float pitch, bool loop)
{
    if (!clip || clip->Samples.empty() || clip->SampleRate <= 0 || pitch <= 0.0f)
        return 0;
    Mix_Chunk* chunk = ChunkFor(clip, pitch);
    const int channel = chunk != nullptr ? FreeChannel() : -1;
    if (channel < 0)
        return 0;
    // The volume goes on before the sound starts, so no loud first samples slip out.
    Mix_Volume(channel, MixerVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0)
        return 0;
    const int voice = m_nextVoice;
    // Wraps to 1, since 0 is the answer for a sound that did not start.
    m_nextVoice = m_nextVoice == std::numeric_limits<int>::max() ? 1 : m_nextVoice + 1;
    m_channelVoices[static_cast<std::size_t>(channel)] = voice;
    return voice;
}

void SdlAudioOutput::SetVolume(int voice, float volume)
{
    if (const int channel = ChannelOf(voice); channel >= 0)
        Mix_Volume(channel, MixerVolume(volume));
}

void SdlAudioOutput::Stop(int voice)
{
    if (const int channel = ChannelOf(voice); channel >= 0)
        Mix_HaltChannel(channel);
}

Mix_Chunk* SdlAudioOutput::ChunkFor(const AudioClipPtr& clip, float pitch)
{
    // Pitch is rounded to thousandths so that close values share a conversion: 1.0004 and 1.0 both
    // give 1000.
    const Key key = {clip.get(), static_cast<int>(std::lround(pitch * 1000.0f))};
    auto found = m_converted.find(key);
    // Another clip may since have been made at a dead one's address.
    if (found != m_converted.end() && found->second.Clip.lock() != clip)
    {
        Mix_FreeChunk(found->second.Chunk);
        m_converted.erase(found);
        found = m_converted.end();
    }
    if (found == m_converted.end())
    {
        Trim();
        Converted converted{clip, Convert(*clip, static_cast<float>(key.second) / 1000.0f), nullptr, 0};
        // The chunk only points at the bytes, so the entry must keep them as long as the chunk
        // lives. Moving the entry into the map leaves the vector's buffer in place, and the
        // pointer stays valid.
        converted.Chunk = Mix_QuickLoad_RAW(converted.Bytes.data(), static_cast<Uint32>(converted.Bytes.size()));
        if (converted.Chunk == nullptr)
        {
            Log::Error("Cannot play the sound '{0}': {1}", clip->Name, Mix_GetError());
            return nullptr;
        }
        found = m_converted.emplace(key, std::move(converted)).first;
    }
    found->second.LastUsed = ++m_uses;
    return found->second.Chunk;
}

std::vector<Uint8> SdlAudioOutput::Convert(const AudioClip& clip, float pitch) const
{
    // Resample to the device rate with the pitch folded in (linear interpolation), one float per channel...
    const double step = static_cast<double>(clip.SampleRate) * static_cast<double>(pitch) / m_device.Rate;
    // A 22050 Hz clip at pitch 1 on a 44100 Hz device has a step of 0.5, so 1000 samples become
    // 2000 frames; pitch 2 makes the step 1 and gives 1000.
    const auto frames = static_cast<std::size_t>(std::ceil(static_cast<double>(clip.Samples.size()) / step));
    const auto channels = static_cast<std::size_t>(std::max(m_device.Channels, 1));
    std::vector<float> mixed(frames * channels);
    for (std::size_t frame = 0; frame < frames; ++frame)
    {
        const double position = static_cast<double>(frame) * step;
        const auto index = static_cast<std::size_t>(position);
        // After the last sample the signal runs towards 0 instead of reading outside the clip.
        const float next = index + 1 < clip.Samples.size() ? clip.Samples[index + 1] : 0.0f;
        const float current = index < clip.Samples.size() ? clip.Samples[index] : 0.0f;
        const float sample = std::clamp(Lerp(current, next, static_cast<float>(position - static_cast<double>(index))), -1.0f, 1.0f);
        std::fill_n(mixed.begin() + static_cast<std::ptrdiff_t>(frame * channels), channels, sample);
    }
    // ...then let SDL turn the floats into the device's sample format.
    const std::size_t floatBytes = mixed.size() * sizeof(float);
    SDL_AudioCVT conversion;
    SDL_BuildAudioCVT(&conversion, AUDIO_F32SYS, static_cast<Uint8>(channels), m_device.Rate, m_device.Format,
        static_cast<Uint8>(channels), m_device.Rate);
    // SDL converts in place, so the buffer needs room for len_mult times the input. len_cvt then
    // gives the true size: 16-bit output takes half the float bytes.
    std::vector<Uint8> bytes(floatBytes * static_cast<std::size_t>(std::max(conversion.len_mult, 1)));
    std::memcpy(bytes.data(), mixed.data(), floatBytes);
    if (conversion.needed == 0)
        return bytes;
    conversion.buf = bytes.data();
    conversion.len = static_cast<int>(floatBytes);
    SDL_ConvertAudio(&conversion);
    bytes.resize(static_cast<std::size_t>(conversion.len_cvt));
    return bytes;
}

// Frees conversions whose clip is gone, and the least recently used ones when too many are kept; never one
// still playing.
void SdlAudioOutput::Trim()
{
    for (auto it = m_converted.begin(); it != m_converted.end();)
    {
        const bool dead = it->second.Clip.expired() && !IsPlaying(it->second.Chunk);
        if (dead)
            Mix_FreeChunk(it->second.Chunk);
        it = dead ? m_converted.erase(it) : std::next(it);
    }
    // Going below the limit leaves room for the entry ChunkFor is about to add. If every chunk is
    // playing, the loop gives up and the cache grows past the limit.
    while (m_converted.size() >= MAX_CONVERTED)
    {
        auto oldest = m_converted.end();
        for (auto it = m_converted.begin(); it != m_converted.end(); ++it)
            if (!IsPlaying(it->second.Chunk) && (oldest == m_converted.end() || it->second.LastUsed < oldest->second.LastUsed))
                oldest = it;
        if (oldest == m_converted.end())
            return;
        Mix_FreeChunk(oldest->second.Chunk);
        m_converted.erase(oldest);
    }
}

bool SdlAudioOutput::IsPlaying(const Mix_Chunk* chunk) const
{
    // A channel still reports its last chunk after the sound has ended, so Mix_Playing has to be
    // asked too.
    for (std::size_t channel = 0; channel < m_channelVoices.size(); ++channel)
        if (Mix_Playing(static_cast<int>(channel)) != 0 && Mix_GetChunk(static_cast<int>(channel)) == chunk)
            return true;
    return false;
}

int SdlAudioOutput::FreeChannel()
{
    const int free = Mix_GroupAvailable(-1);
    if (free >= 0)
        return free;
    const int count = static_cast<int>(m_channelVoices.size());
    if (count >= MAX_CHANNELS)
        return -1;
    // Doubles the channels, from 16 to 32 and on up to 256. The first new channel's number is the
    // old count, and the added slots start at 0, meaning no voice.
    const int allocated = Mix_AllocateChannels(std::min(count * 2, MAX_CHANNELS));
    m_channelVoices.resize(static_cast<std::size_t>(allocated), 0);
    return allocated > count ? count : -1;
}

int SdlAudioOutput::ChannelOf(int voice) const
{
    // Unused channels hold 0, so a voice of 0 must be turned away before the search would match
    // one.
    if (voice <= 0)
        return -1;
    const auto found = std::find(m_channelVoices.begin(), m_channelVoices.end(), voice);
    if (found == m_channelVoices.end())
        return -1;
    const auto channel = static_cast<int>(found - m_channelVoices.begin());
    // A finished sound leaves its voice in the list until the channel is used again, so a match
    // counts only while the channel plays.
    return Mix_Playing(channel) != 0 ? channel : -1;
}

} // namespace bw
