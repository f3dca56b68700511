/*
 * Turns the JSON description of a sound into checked recipe data and works out how long the sound
 * lasts. Each from_json reads its members first and then tests them with RequireRecipeRule, which
 * throws on the first broken rule, so a recipe that is read without an exception has met every
 * rule here. The whole recipe is checked last, because its length depends on the layers and on the
 * echo and reverb tails. NoteFrequency lets a layer give its pitch as a note name instead of a
 * number of hertz.
 */
#include "services/sound/SoundRecipe.h"

#include "services/ConfigJson.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace bw {

namespace {

// Upper limit in Hz for pitches and filter cutoffs; the checks exclude the limit itself.
constexpr float MAX_FREQUENCY = 20000.0f;
constexpr float MAX_SWEEP_SEMITONES = 48.0f;
constexpr float MAX_DETUNE_CENTS = 100.0f;
constexpr float MAX_GAIN = 2.0f;
constexpr std::size_t MAX_ARPEGGIO_NOTES = 64;
// An echo is heard until it has fallen below a thousandth of the sound.
constexpr float ECHO_AUDIBLE_LEVEL = 0.001f;
// The limits are written out in these messages as text, so a change to MAX_FREQUENCY or
// MAX_SWEEP_SEMITONES must be repeated here.
constexpr const char* AUDIBLE_RANGE = "must be between 0 and 20000 Hz";
constexpr const char* WITHIN_SWEEP = "must be within 48 semitones";
// Ceilings in seconds on the computed tails. Together they add at most 5 seconds to a recipe, so
// layers that end within 5 seconds always fit the 10 second limit.
constexpr float MAX_ECHO_TAIL = 2.0f;
constexpr float MAX_REVERB_TAIL = 3.0f;

struct WaveName
{
    std::string_view Name;
    Waveform Wave;
};

// Names are matched exactly, including case. A new wave also has to be added to the list in
// ReadWave's error text.
constexpr std::array WAVE_NAMES = {
    WaveName{"sine", Waveform::Sine},
    WaveName{"triangle", Waveform::Triangle},
    WaveName{"square", Waveform::Square},
    WaveName{"saw", Waveform::Saw},
    WaveName{"noise", Waveform::Noise},
    WaveName{"pluck", Waveform::Pluck},
};

// A filter cutoff, or 0 for no filter.
bool IsCutoff(float frequency)
{
    return frequency >= 0.0f && frequency < MAX_FREQUENCY;
}

Waveform ReadWave(const nlohmann::json& json)
{
    const auto name = json.get<std::string>();
    for (const WaveName& wave : WAVE_NAMES)
        if (wave.Name == name)
            return wave.Wave;
    throw std::invalid_argument(
        fmt::format("unknown wave '{0}'; expected sine, triangle, square, saw, noise or pluck", name));
}

float ReadNote(const nlohmann::json& json)
{
    // A value that is not a string throws here, before the name is looked up.
    const auto note = json.get<std::string>();
    if (const auto frequency = NoteFrequency(note))
        return *frequency;
    throw std::invalid_argument(fmt::format("'{0}' is not a note such as A4, C#5 or Bb3", note));
}

void ReadTiming(const nlohmann::json& json, SoundLayer& layer)
{
    ReadField(json, "start", layer.Start);
    ReadField(json, "length", layer.Length);
    ReadField(json, "attack", layer.Attack);
    ReadField(json, "decay", layer.Decay);
    ReadField(json, "sustain", layer.Sustain);
    ReadField(json, "release", layer.Release);
    RequireRecipeRule(layer.Start >= 0.0f, "start", "must not be negative");
    RequireRecipeRule(layer.Length >= 0.0f, "length", "must not be negative");
    RequireRecipeRule(layer.Attack >= 0.0f, "attack", "must not be negative");
    RequireRecipeRule(layer.Decay >= 0.0f, "decay", "must not be negative");
    RequireRecipeRule(layer.Sustain >= 0.0f && layer.Sustain <= 1.0f, "sustain", "must be between 0 and 1");
    RequireRecipeRule(layer.Release >= 0.0f, "release", "must not be negative");
}

void ReadPitch(const nlohmann::json& json, SoundLayer& layer)
{
    // "note" and "frequency" fill the same field. The frequency is read second, so it wins when an
    // entry gives both.
    ReadFieldWith(json, "note", layer.Frequency, ReadNote);
    ReadField(json, "frequency", layer.Frequency);
    ReadField(json, "sweep", layer.Sweep);
    ReadField(json, "sweepTime", layer.SweepTime);
    ReadField(json, "vibratoRate", layer.VibratoRate);
    ReadField(json, "vibratoDepth", layer.VibratoDepth);
    ReadField(json, "detune", layer.Detune);
    ReadField(json, "arpeggio", layer.Arpeggio);
    ReadField(json, "arpeggioStep", layer.ArpeggioStep);
    // This also covers a frequency that came from a note, though the highest one NoteFrequency
    // accepts, B#9, is about 16744 Hz and passes.
    RequireRecipeRule(layer.Frequency > 0.0f && layer.Frequency < MAX_FREQUENCY, "frequency", AUDIBLE_RANGE);
    RequireRecipeRule(std::abs(layer.Sweep) <= MAX_SWEEP_SEMITONES, "sweep", WITHIN_SWEEP);
    RequireRecipeRule(layer.SweepTime >= 0.0f, "sweepTime", "must not be negative");
    RequireRecipeRule(layer.VibratoRate >= 0.0f, "vibratoRate", "must not be negative");
    // The absolute value is tested, so a negative depth is accepted, as a negative sweep is.
    RequireRecipeRule(std::abs(layer.VibratoDepth) <= MAX_SWEEP_SEMITONES, "vibratoDepth", WITHIN_SWEEP);
    RequireRecipeRule(
        layer.Detune >= 0.0f && layer.Detune <= MAX_DETUNE_CENTS, "detune", "must be between 0 and 100 cents");
    RequireRecipeRule(layer.Arpeggio.size() <= MAX_ARPEGGIO_NOTES, "arpeggio", "must have at most 64 notes");
    // Offsets may be negative, for notes below the layer's pitch. An empty arpeggio passes,
    // because all_of is true for an empty range.
    RequireRecipeRule(std::all_of(layer.Arpeggio.begin(), layer.Arpeggio.end(),
                [](float offset) { return std::abs(offset) <= MAX_SWEEP_SEMITONES; }),
        "arpeggio", "notes must be within 48 semitones");
    RequireRecipeRule(layer.ArpeggioStep >= 0.0f, "arpeggioStep", "must not be negative");
}

void ReadTone(const nlohmann::json& json, SoundLayer& layer)
{
    ReadFieldWith(json, "wave", layer.Wave, ReadWave);
    ReadField(json, "gain", layer.Gain);
    ReadField(json, "fmRatio", layer.FmRatio);
    ReadField(json, "fmIndex", layer.FmIndex);
    ReadField(json, "fmDecay", layer.FmDecay);
    ReadField(json, "sharpness", layer.Sharpness);
    ReadField(json, "damping", layer.Damping);
    ReadField(json, "lowpass", layer.Lowpass);
    ReadField(json, "lowpassEnd", layer.LowpassEnd);
    ReadField(json, "highpass", layer.Highpass);
    RequireRecipeRule(layer.Gain >= 0.0f && layer.Gain <= MAX_GAIN, "gain", "must be between 0 and 2");
    RequireRecipeRule(layer.FmRatio >= 0.0f, "fmRatio", "must not be negative");
    RequireRecipeRule(layer.FmIndex >= 0.0f, "fmIndex", "must not be negative");
    RequireRecipeRule(layer.FmDecay >= 0.0f, "fmDecay", "must not be negative");
    RequireRecipeRule(layer.Sharpness > 0.0f, "sharpness", "must be positive");
    RequireRecipeRule(layer.Damping >= 0.0f && layer.Damping <= 1.0f, "damping", "must be between 0 and 1");
    RequireRecipeRule(IsCutoff(layer.Lowpass), "lowpass", AUDIBLE_RANGE);
    RequireRecipeRule(IsCutoff(layer.LowpassEnd), "lowpassEnd", AUDIBLE_RANGE);
    RequireRecipeRule(IsCutoff(layer.Highpass), "highpass", AUDIBLE_RANGE);
}

} // namespace

float SoundLayer::End() const
{
    // An empty arpeggio still plays one note. The minimum of 1 also keeps the unsigned `notes - 1`
    // from wrapping around to a huge number.
    const std::size_t notes = std::max<std::size_t>(Arpeggio.size(), 1);
    // Start is included, so the result counts from the beginning of the sound. With start 0.2,
    // three notes 0.1 apart, length 0.1 and release 0.1, the layer ends at 0.2 + 0.2 + 0.1 + 0.1 =
    // 0.6 seconds.
    return Start + ArpeggioStep * static_cast<float>(notes - 1) + Length + Release;
}

float EchoSettings::TailSeconds() const
{
    // The logarithm of a feedback of 0 has no finite value, so this case is answered before the
    // formula below.
    if (Feedback <= 0.0f || Mix <= 0.0f)
        return Delay;
    // Solves Feedback^n = 0.001 for n and rounds up to whole repeats. The default feedback of 0.3
    // gives 5.74, so 6 repeats, and with a delay of 0.12 a tail of 0.72 seconds. Reading from JSON
    // keeps the feedback below 1, which keeps its logarithm negative and the count positive.
    const float repeats = std::ceil(std::log(ECHO_AUDIBLE_LEVEL) / std::log(Feedback));
    return std::min(Delay * repeats, MAX_ECHO_TAIL);
}

float ReverbSettings::TailSeconds() const
{
    // Relies on COMB_SECONDS being in ascending order; the comb with the longest delay rings
    // longest at equal feedback.
    const float longestComb = COMB_SECONDS.back();
    // The same formula as for the echo, without rounding. The default room size of 0.6 gives a
    // feedback of 0.868 and a tail of about 1.5 seconds; room size 1 gives 0.98, which would ring
    // for about 10.5 seconds and is cut to 3.
    return std::min(longestComb * std::log(ECHO_AUDIBLE_LEVEL) / std::log(CombFeedback()), MAX_REVERB_TAIL);
}

float SoundRecipe::Duration() const
{
    float end = 0.0f;
    // Layers sound at the same time, so the latest end counts and not the sum.
    for (const SoundLayer& layer : Layers)
        end = std::max(end, layer.End());
    // The tails are added one after the other, since the reverb can still ring on the last echo. A
    // default layer with default echo and reverb lasts 0.2 + 0.72 + 1.5, about 2.42 seconds.
    return end + (Echo ? Echo->TailSeconds() : 0.0f) + (Reverb ? Reverb->TailSeconds() : 0.0f);
}

void RequireRecipeRule(bool condition, const char* member, const char* rule)
{
    if (!condition)
        throw JsonReadError(member, rule);
}

std::optional<float> NoteFrequency(std::string_view note)
{
    // Semitones above C, because octave numbers change at C: A and B are the top notes of their
    // octave and not the first.
    constexpr std::array<int, 7> LETTER_SEMITONES = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    constexpr int A4_MIDI = 69;
    constexpr float A4_FREQUENCY = 440.0f;
    if (note.size() < 2)
        return std::nullopt;
    // The letter may be in either case. The cast to unsigned char is needed because toupper is
    // undefined for negative values, which a plain char may hold.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
    if (letter < 'A' || letter > 'G')
        return std::nullopt;
    int semitone = LETTER_SEMITONES[static_cast<std::size_t>(letter - 'A')];
    std::size_t position = 1;
    // Reading this character relies on the size check above. Only a lowercase 'b' is a flat, so
    // "bb3" is B flat 3. The increment moves past the sign to the octave.
    if (note[position] == '#' || note[position] == 'b')
        semitone += note[position++] == '#' ? 1 : -1;
    int octave = 0;
    const char* first = note.data() + position;
    const char* last = note.data() + note.size();
    const auto [end, error] = std::from_chars(first, last, octave);
    // The octave must be a whole number that uses up the rest of the text: "A4x" leaves a
    // character over, "A#" has no digits, and "A-1" and "A10" are out of range.
    if (error != std::errc() || end != last || octave < 0 || octave > 9)
        return std::nullopt;
    // MIDI numbering puts C4 at 60. A4 is 5 * 12 + 9 = 69, and Bb3 is 4 * 12 + 11 - 1 = 58, which
    // is 11 semitones below A4 and about 233 Hz.
    const int midi = (octave + 1) * 12 + semitone;
    return A4_FREQUENCY * std::exp2(static_cast<float>(midi - A4_MIDI) / 12.0f);
}

void from_json(const nlohmann::json& json, SoundLayer& layer)
{
    // Each step checks its own members before the next one reads, so an entry with several
    // mistakes reports only the first in this order.
    ReadTone(json, layer);
    ReadPitch(json, layer);
    ReadTiming(json, layer);
}

void from_json(const nlohmann::json& json, EchoSettings& echo)
{
    ReadField(json, "delay", echo.Delay);
    ReadField(json, "feedback", echo.Feedback);
    ReadField(json, "mix", echo.Mix);
    RequireRecipeRule(echo.Delay > 0.0f && echo.Delay <= 1.0f, "delay", "must be between 0 and 1 second");
    RequireRecipeRule(echo.Feedback >= 0.0f && echo.Feedback < 1.0f, "feedback", "must be at least 0 and below 1");
    RequireRecipeRule(echo.Mix >= 0.0f && echo.Mix <= 1.0f, "mix", "must be between 0 and 1");
}

void from_json(const nlohmann::json& json, ReverbSettings& reverb)
{
    ReadField(json, "roomSize", reverb.RoomSize);
    ReadField(json, "damping", reverb.Damping);
    ReadField(json, "mix", reverb.Mix);
    RequireRecipeRule(reverb.RoomSize >= 0.0f && reverb.RoomSize <= 1.0f, "roomSize", "must be between 0 and 1");
    RequireRecipeRule(reverb.Damping >= 0.0f && reverb.Damping <= 1.0f, "damping", "must be between 0 and 1");
    RequireRecipeRule(reverb.Mix >= 0.0f && reverb.Mix <= 1.0f, "mix", "must be between 0 and 1");
}

void ReadEffects(const nlohmann::json& json, std::optional<EchoSettings>& echo, std::optional<ReverbSettings>& reverb)
{
    // Each effect is read as its plain settings type, which runs the checks above, and is then
    // stored in the optional.
    ReadFieldWith(json, "echo", echo, [](const nlohmann::json& member) { return ReadValue<EchoSettings>(member); });
    ReadFieldWith(
        json, "reverb", reverb, [](const nlohmann::json& member) { return ReadValue<ReverbSettings>(member); });
}

void from_json(const nlohmann::json& json, SoundRecipe& recipe)
{
    ReadField(json, "layers", recipe.Layers);
    ReadEffects(json, recipe.Echo, recipe.Reverb);
    // Tested before the length, since a recipe without layers would be short enough to pass that
    // rule.
    RequireRecipeRule(!recipe.Layers.empty(), "layers", "must hold at least one layer");
    // Needs the layers and both effects in place. The tails count towards the limit, although the
    // error names "layers".
    RequireRecipeRule(recipe.Duration() <= SoundRecipe::MAX_SECONDS, "layers", "must end within 10 seconds");
}

} // namespace bw
