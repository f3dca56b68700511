#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace bw {

enum class Waveform : int
{
    Sine = 0,
    Triangle = 1,
    // Rounded edges: a shaped sine rather than a hard step, so it never buzzes.
    Square = 2,
    Saw = 3,
    Noise = 4,
    // A plucked string (a short noise burst in a damped delay loop).
    Pluck = 5,
};

// One voice of a sound: an oscillator with an envelope, an optional pitch glide, vibrato, frequency
// modulation and filters. A non-empty arpeggio plays the voice once per entry (semitones above the note),
// `ArpeggioStep` seconds apart; a step of 0 plays them together as a chord. Noise and plucked strings keep their
// pitch: the glide, vibrato and modulation shape the other waves only.
struct SoundLayer
{
    Waveform Wave = Waveform::Sine;
    float Frequency = 440.0f;
    float Start = 0.0f;
    // Seconds from the start of the note to the start of its release.
    float Length = 0.1f;
    float Attack = 0.005f;
    float Decay = 0.05f;
    float Sustain = 0.7f;
    float Release = 0.1f;
    float Gain = 0.5f;
    // A glide of this many semitones over `SweepTime` seconds (0: over the note's length).
    float Sweep = 0.0f;
    float SweepTime = 0.0f;
    float VibratoRate = 0.0f;
    // Semitones.
    float VibratoDepth = 0.0f;
    // Frequency modulation by a sine at `FmRatio` times the note, its depth fading with `FmDecay` seconds.
    float FmRatio = 0.0f;
    float FmIndex = 0.0f;
    float FmDecay = 0.0f;
    // How square the square wave is: higher is brighter.
    float Sharpness = 3.0f;
    // How fast a plucked string loses its brightness, 0 to 1.
    float Damping = 0.5f;
    // Plays a second oscillator this many cents apart, for warmth.
    float Detune = 0.0f;
    // Low-pass cutoff in Hz (0: none), gliding to `LowpassEnd` over the note (0: stays).
    float Lowpass = 0.0f;
    float LowpassEnd = 0.0f;
    float Highpass = 0.0f;
    std::vector<float> Arpeggio;
    float ArpeggioStep = 0.0f;

    // Seconds from the layer's start until its last note has faded out.
    float End() const;
};

// A feedback delay: each repeat `Feedback` times softer, mixed in at `Mix`.
struct EchoSettings
{
    float Delay = 0.12f;
    float Feedback = 0.3f;
    float Mix = 0.3f;

    float TailSeconds() const;
};

// A small room: parallel damped combs and two all-passes. `RoomSize` 0 to 1 sets how long it rings,
// `Damping` 0 to 1 how fast its highs fade.
struct ReverbSettings
{
    static constexpr std::array<float, 4> COMB_SECONDS = {0.0253f, 0.0269f, 0.0290f, 0.0307f};
    static constexpr std::array<float, 2> ALLPASS_SECONDS = {0.0126f, 0.0100f};

    float RoomSize = 0.6f;
    float Damping = 0.5f;
    float Mix = 0.25f;

    float CombFeedback() const { return 0.7f + 0.28f * RoomSize; }
    float TailSeconds() const;
};

// How one named sound is made.
struct SoundRecipe
{
    // Longest a sound effect may be, so that a typing slip in the data cannot fill the memory.
    static constexpr float MAX_SECONDS = 10.0f;

    std::vector<SoundLayer> Layers;
    std::optional<EchoSettings> Echo;
    std::optional<ReverbSettings> Reverb;

    // Seconds until every layer and the echo have faded out.
    float Duration() const;
};

// The frequency of a note written as a letter, an optional sharp or flat and an octave: "A4" is 440 Hz,
// "C#5", "Bb3". None for anything else.
std::optional<float> NoteFrequency(std::string_view note);

// Raises a reading error naming the member when a rule of the recipe data is broken.
void RequireRecipeRule(bool condition, const char* member, const char* rule);

// Reading errors name the member and the rule broken, so a bad entry in the data can be found at once.
void from_json(const nlohmann::json& json, SoundLayer& layer);
void from_json(const nlohmann::json& json, EchoSettings& echo);
void from_json(const nlohmann::json& json, ReverbSettings& reverb);
void from_json(const nlohmann::json& json, SoundRecipe& recipe);
// The optional "echo" and "reverb" members that sounds and music share.
void ReadEffects(const nlohmann::json& json, std::optional<EchoSettings>& echo, std::optional<ReverbSettings>& reverb);

} // namespace bw
