/*
 * Renders a recipe by adding the notes of its parts into one sample buffer of fixed length. Each
 * part steps through its pattern, looks up the chord in force at that moment and adds one layer
 * per tone. Echo, reverb and the limiter then work on the finished mix, in that order.
 */
#include "services/sound/MusicComposer.h"

#include "services/sound/Synthesizer.h"

#include <cmath>

namespace bw {

namespace {

constexpr int REST = -1;

const std::vector<int>& ChordAt(const MusicRecipe& recipe, float seconds)
{
    // At 8 seconds a chord, a note at 9 seconds has index 1; the modulo keeps the index in range
    // if rounding pushes it to the list's size.
    const auto index = static_cast<std::size_t>(std::floor(seconds / recipe.ChordSeconds()));
    return recipe.Chords[index % recipe.Chords.size()];
}

void PlayNote(const MusicPart& part, float start, float frequency, int sampleRate, NoiseSource& noise,
    std::vector<float>& buffer)
{
    SoundLayer note = part.Voice;
    note.Start = start;
    note.Frequency = frequency;
    Synthesizer::AddLayer(note, 1.0f, sampleRate, noise, buffer, true);
}

void PlayPart(const MusicRecipe& recipe, const MusicPart& part, int sampleRate, NoiseSource& noise,
    std::vector<float>& buffer)
{
    const float stepSeconds = part.StepBeats * recipe.BeatSeconds();
    // Only whole steps count: an 8 second loop with 0.75 second steps gives 10, and the last half
    // second starts no note.
    const auto steps = static_cast<std::size_t>(std::floor(recipe.Seconds() / stepSeconds));
    MusicPart timed = part;
    timed.Voice.Length = part.NoteBeats * recipe.BeatSeconds();
    for (std::size_t step = 0; step < steps; ++step)
    {
        const int tone = part.Pattern[step % part.Pattern.size()];
        if (tone == REST)
            continue;
        const float start = static_cast<float>(step) * stepSeconds;
        const std::vector<int>& chord = ChordAt(recipe, start);
        const int tones = part.PlaysChord ? static_cast<int>(chord.size()) : 1;
        for (int offset = 0; offset < tones; ++offset)
            PlayNote(timed, start, recipe.ToneFrequency(chord, tone + offset, part.Octave), sampleRate, noise, buffer);
    }
}

} // namespace

AudioClip MusicComposer::Compose(const MusicRecipe& recipe, std::string name, int sampleRate)
{
    AudioClip clip;
    clip.Name = std::move(name);
    clip.SampleRate = sampleRate;
    clip.Samples.assign(static_cast<std::size_t>(std::lround(recipe.Seconds() * static_cast<float>(sampleRate))), 0.0f);
    NoiseSource noise;
    for (const MusicPart& part : recipe.Parts)
        PlayPart(recipe, part, sampleRate, noise, clip.Samples);
    if (recipe.Echo)
        Synthesizer::ApplyEcho(*recipe.Echo, sampleRate, clip.Samples, true);
    if (recipe.Reverb)
        Synthesizer::ApplyReverb(*recipe.Reverb, sampleRate, clip.Samples, true);
    // Runs last because overlapping notes and effects can add up beyond the level of a single
    // note.
    Synthesizer::Limit(clip.Samples);
    return clip;
}

} // namespace bw
