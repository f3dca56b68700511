#pragma once

#include "engine/Audio.h"
#include "services/sound/SoundRecipe.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bw {

// White noise from its own seeded generator: the same recipe always renders the same samples, and rendering
// never draws from the game's random generator.
class NoiseSource
{
public:
    explicit NoiseSource(std::uint32_t seed = 0x9E3779B9u) : m_state(seed != 0 ? seed : 1u) {}

    // In [-1, 1].
    float Next();

private:
    std::uint32_t m_state;
};

// Renders sound recipes into clips. Buffers are mono floats; a looping buffer wraps notes and effect tails
// that run past its end round to its start, so it joins up without a seam.
class Synthesizer
{
public:
    static constexpr int DEFAULT_SAMPLE_RATE = 44100;
    static constexpr int MIN_SAMPLE_RATE = 8000;
    static constexpr int MAX_SAMPLE_RATE = 48000;
    // The loudest sample a clip is left with: some headroom for the device's own mixing.
    static constexpr float PEAK = 0.9f;

    // The recipe `transpose` semitones higher (lower when negative).
    static AudioClip Render(const SoundRecipe& recipe, std::string name, int sampleRate, float transpose = 0.0f);

    // Adds every note of the layer into the buffer, its frequency scaled by `frequencyScale`.
    static void AddLayer(const SoundLayer& layer, float frequencyScale, int sampleRate, NoiseSource& noise,
        std::vector<float>& buffer, bool loop);
    static void ApplyEcho(const EchoSettings& echo, int sampleRate, std::vector<float>& buffer, bool loop);
    static void ApplyReverb(const ReverbSettings& reverb, int sampleRate, std::vector<float>& buffer, bool loop);
    // Scales the buffer down when its loudest sample is above `peak`, so nothing clips.
    static void Limit(std::vector<float>& buffer, float peak = PEAK);
};

} // namespace bw
