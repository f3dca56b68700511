#pragma once

#include "services/sound/SoundRecipe.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <vector>

namespace bw {

// One instrument of the music: a voice played on a rhythm of steps. Each step names a tone of the chord in force
// (0 its lowest, counting on through the chord into higher octaves; -1 is a rest); a chord part plays the whole
// chord from that tone up. The voice's own note and timing are replaced by the step's.
struct MusicPart
{
    SoundLayer Voice;
    int Octave = 0;
    std::vector<int> Pattern = {0};
    float StepBeats = 1.0f;
    float NoteBeats = 1.0f;
    bool PlaysChord = false;
};

// A loop of chords in a scale. Chords are written as degrees of the scale (0 the key note, the scale's size one
// octave up), each held for `BarsPerChord` bars; the loop lasts the whole progression once.
struct MusicRecipe
{
    static constexpr float MAX_SECONDS = 120.0f;

    // Soft music loses nothing at a lower rate than the effects, and renders in half the time. 0: the effects' rate.
    int SampleRate = 0;
    float Volume = 0.35f;
    float Tempo = 76.0f;
    int BeatsPerBar = 4;
    int BarsPerChord = 2;
    float Key = 146.83f;
    std::vector<int> Scale = {0, 2, 4, 7, 9};
    std::vector<std::vector<int>> Chords = {{0, 2, 3}};
    std::vector<MusicPart> Parts;
    std::optional<EchoSettings> Echo;
    std::optional<ReverbSettings> Reverb;

    float BeatSeconds() const { return 60.0f / Tempo; }
    float ChordSeconds() const { return BeatSeconds() * static_cast<float>(BeatsPerBar * BarsPerChord); }
    float Seconds() const { return ChordSeconds() * static_cast<float>(Chords.size()); }
    // The frequency of a tone of a chord, counted as in MusicPart, `octave` octaves up.
    float ToneFrequency(const std::vector<int>& chord, int tone, int octave) const;
};

void from_json(const nlohmann::json& json, MusicPart& part);
void from_json(const nlohmann::json& json, MusicRecipe& recipe);

} // namespace bw
