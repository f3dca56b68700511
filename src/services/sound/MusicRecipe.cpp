/*
 * Turns JSON into a checked music recipe and works out the pitch of each chord tone. A part is
 * checked as it is read; the rules on harmony and timing run once the whole recipe is filled in,
 * harmony first. Pitch is found in two wraps, from tone to scale degree and from degree to
 * semitone. Both divide by a list size, so ToneFrequency relies on the rules that keep chords and
 * scale from being empty.
 */
#include "services/sound/MusicRecipe.h"

#include "services/ConfigJson.h"
#include "services/sound/Synthesizer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace bw {

namespace {

constexpr int MAX_OCTAVE_SHIFT = 4;
constexpr int MAX_BEATS_PER_BAR = 16;
constexpr int MAX_BARS_PER_CHORD = 16;
constexpr float MIN_TEMPO = 30.0f;
constexpr float MAX_TEMPO = 240.0f;
constexpr int SEMITONES_PER_OCTAVE = 12;
// Must equal the REST of the music composer, which skips steps with this value.
constexpr int REST = -1;
constexpr int MAX_TONE = 32;

// Rounds towards minus infinity, so that tones and degrees below zero fall into the octaves below.
int FloorDivide(int value, int divisor)
{
    // Integer division truncates towards zero: -1 / 5 gives 0 with remainder -1, so one is taken
    // off to give -1, while -5 / 5 leaves no remainder and stays -1. The divisor must be positive.
    const int quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

int FloorModulo(int value, int divisor)
{
    // Not negative for a positive divisor, so the result can serve as an index: -1 and 5 give -1 +
    // 5 = 4.
    return value - FloorDivide(value, divisor) * divisor;
}

float ReadKey(const nlohmann::json& json)
{
    const auto note = json.get<std::string>();
    if (const auto frequency = NoteFrequency(note))
        return *frequency;
    throw std::invalid_argument(fmt::format("'{0}' is not a note such as D3 or F#2", note));
}

void ValidateHarmony(const MusicRecipe& recipe)
{
    RequireRecipeRule(!recipe.Scale.empty(), "scale", "must hold at least one note");
    // An empty scale would pass this test, since all_of is true for no elements; the rule before
    // it covers that case.
    RequireRecipeRule(std::all_of(recipe.Scale.begin(), recipe.Scale.end(),
                          [](int semitone) { return semitone >= 0 && semitone < SEMITONES_PER_OCTAVE; }),
        "scale", "notes must be semitones from 0 to 11");
    RequireRecipeRule(!recipe.Chords.empty(), "chords", "must hold at least one chord");
    RequireRecipeRule(std::none_of(recipe.Chords.begin(), recipe.Chords.end(),
                          [](const std::vector<int>& chord) { return chord.empty(); }),
        "chords", "every chord must hold at least one degree");
}

void ValidateTiming(const MusicRecipe& recipe)
{
    RequireRecipeRule(recipe.SampleRate == 0
            || (recipe.SampleRate >= Synthesizer::MIN_SAMPLE_RATE && recipe.SampleRate <= Synthesizer::MAX_SAMPLE_RATE),
        "sampleRate", "must be 0 (the effects' rate) or between 8000 and 48000");
    RequireRecipeRule(recipe.Volume >= 0.0f && recipe.Volume <= 1.0f, "volume", "must be between 0 and 1");
    RequireRecipeRule(recipe.Tempo >= MIN_TEMPO && recipe.Tempo <= MAX_TEMPO, "tempo",
        "must be between 30 and 240 beats a minute");
    RequireRecipeRule(recipe.BeatsPerBar >= 1 && recipe.BeatsPerBar <= MAX_BEATS_PER_BAR, "beatsPerBar",
        "must be between 1 and 16");
    RequireRecipeRule(recipe.BarsPerChord >= 1 && recipe.BarsPerChord <= MAX_BARS_PER_CHORD, "barsPerChord",
        "must be between 1 and 16");
    // Seconds() divides by Tempo, so the tempo rule comes first. At 60 beats a minute, 4 beats a
    // bar and 2 bars a chord, a chord lasts 8 seconds: 15 chords just fit, 16 do not.
    RequireRecipeRule(recipe.Seconds() <= MusicRecipe::MAX_SECONDS, "chords", "the loop must last at most 120 seconds");
    RequireRecipeRule(!recipe.Parts.empty(), "parts", "must hold at least one part");
}

} // namespace

float MusicRecipe::ToneFrequency(const std::vector<int>& chord, int tone, int octave) const
{
    const int chordSize = static_cast<int>(chord.size());
    const int scaleSize = static_cast<int>(Scale.size());
    // With chord {0, 2, 3} and a five-note scale, tone 4 wraps to index 1 one octave up: degree 2
    // + 5 = 7.
    const int degree = chord[static_cast<std::size_t>(FloorModulo(tone, chordSize))]
        + scaleSize * FloorDivide(tone, chordSize);
    // In scale {0, 2, 4, 7, 9}, degree 7 is index 2 one octave up: 4 + 12 = 16 semitones, so with
    // octave 0 a key of 146.83 gives about 370.
    const int semitone = Scale[static_cast<std::size_t>(FloorModulo(degree, scaleSize))]
        + SEMITONES_PER_OCTAVE * (FloorDivide(degree, scaleSize) + octave);
    return Key * std::exp2(static_cast<float>(semitone) / static_cast<float>(SEMITONES_PER_OCTAVE));
}

void from_json(const nlohmann::json& json, MusicPart& part)
{
    ReadField(json, "voice", part.Voice);
    ReadField(json, "octave", part.Octave);
    ReadField(json, "pattern", part.Pattern);
    ReadField(json, "stepBeats", part.StepBeats);
    ReadField(json, "noteBeats", part.NoteBeats);
    ReadField(json, "playsChord", part.PlaysChord);
    RequireRecipeRule(std::abs(part.Octave) <= MAX_OCTAVE_SHIFT, "octave", "must be within 4 octaves");
    RequireRecipeRule(!part.Pattern.empty(), "pattern", "must hold at least one step");
    RequireRecipeRule(std::all_of(part.Pattern.begin(), part.Pattern.end(),
                          [](int step) { return step >= REST && step <= MAX_TONE; }),
        "pattern", "steps must be -1 (a rest) or a tone from 0 to 32");
    RequireRecipeRule(part.StepBeats > 0.0f, "stepBeats", "must be positive");
    RequireRecipeRule(part.NoteBeats > 0.0f, "noteBeats", "must be positive");
}

void from_json(const nlohmann::json& json, MusicRecipe& recipe)
{
    ReadField(json, "sampleRate", recipe.SampleRate);
    ReadField(json, "volume", recipe.Volume);
    ReadField(json, "tempo", recipe.Tempo);
    ReadField(json, "beatsPerBar", recipe.BeatsPerBar);
    ReadField(json, "barsPerChord", recipe.BarsPerChord);
    ReadFieldWith(json, "key", recipe.Key, ReadKey);
    ReadField(json, "scale", recipe.Scale);
    ReadField(json, "chords", recipe.Chords);
    ReadField(json, "parts", recipe.Parts);
    ReadEffects(json, recipe.Echo, recipe.Reverb);
    ValidateHarmony(recipe);
    ValidateTiming(recipe);
}

} // namespace bw
