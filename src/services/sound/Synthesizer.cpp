/*
 * Renders sound recipes into mono float samples. Each note is made in a buffer of its own, where a
 * source (oscillator, noise or plucked string) passes through the highpass, the lowpass and the
 * envelope, and is then added into the shared buffer. Echo and reverb run over the finished mix,
 * never over single notes. One NoiseSource is handed through all layers of a clip, so changing the
 * order of layers or notes that use noise changes the samples. With `loop` set, notes and effect
 * tails wrap round to the buffer's start; Render itself works without it.
 */
#include "services/sound/Synthesizer.h"

#include <algorithm>
#include <cmath>

namespace bw {

namespace {

constexpr float TWO_PI = 6.28318530718f;
// Highest frequency an oscillator may reach, as a share of the sample rate: below half, so nothing folds back.
constexpr float MAX_FREQUENCY_SHARE = 0.45f;
// A clip cut short at its end (a long echo) fades out over this time instead of stopping with a click.
constexpr float END_FADE_SECONDS = 0.01f;
// A plucked string's loop keeps this share of its energy per pass; damping takes away the highs.
constexpr float PLUCK_FEEDBACK = 0.998f;
// Damping picks the blend between these two: 0 gives 0.05 and a long bright ring, 1 gives 0.5, the
// plain average of two neighbours and the strongest smoothing.
constexpr float PLUCK_MIN_BLEND = 0.05f;
constexpr float PLUCK_MAX_BLEND = 0.5f;
// Freeverb-style room: the combs' input level and how strongly damping acts.
constexpr float REVERB_INPUT_GAIN = 0.12f;
constexpr float REVERB_DAMPING_SCALE = 0.4f;
constexpr float ALLPASS_FEEDBACK = 0.5f;

// Rounds up, so a part of a sample still gets a place: 0.0001 s at 44100 is 4.41 and gives 5. A
// negative time counts as zero, which keeps the cast to an unsigned type valid.
std::size_t SampleCount(float seconds, int sampleRate)
{
    return static_cast<std::size_t>(std::ceil(std::max(seconds, 0.0f) * static_cast<float>(sampleRate)));
}

// Works below zero too, as frequency modulation can push a phase there: -0.25 becomes 0.75.
float Wrap01(float phase)
{
    return phase - std::floor(phase);
}

// Smooths the saw's jump so that it does not alias into a harsh buzz.
float PolyBlep(float phase, float step)
{
    // Only the samples within one step of the jump are corrected. At phase 0 the result is -1,
    // which lifts the saw from -1 to 0, the middle of its jump; just before the wrap it nears 1
    // and pulls the saw down to 0 likewise.
    if (phase < step)
    {
        const float t = phase / step;
        return t + t - t * t - 1.0f;
    }
    if (phase > 1.0f - step)
    {
        const float t = (phase - 1.0f) / step;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

float Oscillate(const SoundLayer& layer, float phase, float step, NoiseSource& noise)
{
    switch (layer.Wave)
    {
    case Waveform::Sine:
        return std::sin(TWO_PI * phase);
    case Waveform::Triangle:
        // The quarter shift makes the wave start at 0 and rise like the sine: phase 0 gives 0,
        // 0.25 gives 1 and 0.75 gives -1.
        return 1.0f - 4.0f * std::abs(Wrap01(phase + 0.25f) - 0.5f);
    case Waveform::Square:
        // A sine pressed flat: the higher the Sharpness, the steeper the edges. The division
        // brings the peaks back to 1, so Sharpness changes the tone but not the peak level; it
        // must not be zero.
        return std::tanh(layer.Sharpness * std::sin(TWO_PI * phase)) / std::tanh(layer.Sharpness);
    case Waveform::Saw:
        return 2.0f * phase - 1.0f - PolyBlep(phase, step);
    case Waveform::Noise:
        return noise.Next();
    // AddSource sends plucked strings to AddPluck, so this case only completes the switch.
    case Waveform::Pluck:
        break;
    }
    return 0.0f;
}

// Adds to the tone instead of overwriting it, so that two detuned voices can share one buffer. The
// phase is summed up step by step rather than computed from the time, which keeps the wave
// continuous while its frequency moves.
void AddOscillator(const SoundLayer& layer, float frequency, int sampleRate, float weight, NoiseSource& noise,
    std::vector<float>& tone)
{
    const float secondsPerSample = 1.0f / static_cast<float>(sampleRate);
    // Without a sweep time the glide takes the whole held length.
    const float sweepTime = layer.SweepTime > 0.0f ? layer.SweepTime : std::max(layer.Length, secondsPerSample);
    const auto sweepSamples = static_cast<std::size_t>(sweepTime * static_cast<float>(sampleRate));
    // The glide is exponential, so it moves the frequency by the same factor every sample.
    const float sweepFactor = std::exp2(layer.Sweep / 12.0f / std::max(static_cast<float>(sweepSamples), 1.0f));
    const bool vibrates = layer.VibratoDepth != 0.0f && layer.VibratoRate > 0.0f;
    const bool modulated = layer.FmIndex > 0.0f && layer.FmRatio > 0.0f;
    // A factor per sample that brings the modulation down to 1/e of its depth after FmDecay
    // seconds; without a decay it stays constant.
    const float modulationFade = layer.FmDecay > 0.0f ? std::exp(-secondsPerSample / layer.FmDecay) : 1.0f;
    const float maxFrequency = MAX_FREQUENCY_SHARE * static_cast<float>(sampleRate);
    float glided = frequency;
    // The index is in radians while phases here count whole cycles.
    float modulationDepth = layer.FmIndex / TWO_PI;
    float phase = 0.0f;
    float modulatorPhase = 0.0f;
    for (std::size_t i = 0; i < tone.size(); ++i)
    {
        // Vibrato bends only this copy; applied to the glide itself it would pile up from sample
        // to sample.
        float current = glided;
        if (vibrates)
        {
            const float t = static_cast<float>(i) * secondsPerSample;
            current *= std::exp2(layer.VibratoDepth * std::sin(TWO_PI * layer.VibratoRate * t) / 12.0f);
        }
        if (i < sweepSamples)
            glided *= sweepFactor;
        // In cycles per sample. The cap also keeps a step at 0.45 or less, so the single
        // subtraction below is enough to wrap the phase.
        const float step = std::min(current, maxFrequency) * secondsPerSample;
        float shapedPhase = phase;
        if (modulated)
        {
            shapedPhase = Wrap01(phase + modulationDepth * std::sin(TWO_PI * modulatorPhase));
            // Derived from the carrier's step, so the modulator follows glide and vibrato and the
            // ratio between the two holds.
            modulatorPhase = Wrap01(modulatorPhase + step * layer.FmRatio);
            modulationDepth *= modulationFade;
        }
        tone[i] += weight * Oscillate(layer, shapedPhase, step, noise);
        phase += step;
        if (phase >= 1.0f)
            phase -= 1.0f;
    }
}

// A noise burst circulating in a delay one period long, smoothed on every pass: a plucked string.
void AddPluck(const SoundLayer& layer, float frequency, int sampleRate, float weight, NoiseSource& noise,
    std::vector<float>& tone)
{
    // The loop holds whole samples only: 440 Hz at 44100 asks for 100.2 and gets 100. At least two
    // are needed for a sample to have a neighbour to blend with.
    const auto period = static_cast<std::size_t>(std::max(2L, std::lround(static_cast<float>(sampleRate) / frequency)));
    std::vector<float> string(period);
    for (float& sample : string)
        sample = noise.Next();
    const float blend = PLUCK_MIN_BLEND + (PLUCK_MAX_BLEND - PLUCK_MIN_BLEND) * layer.Damping;
    std::size_t position = 0;
    for (float& sample : tone)
    {
        const std::size_t next = position + 1 < period ? position + 1 : 0;
        const float current = string[position];
        // The old value is read before this write and is what sounds now; the smoothed one is
        // heard a period later.
        string[position] = PLUCK_FEEDBACK * ((1.0f - blend) * current + blend * string[next]);
        sample += weight * current;
        position = next;
    }
}

void AddSource(const SoundLayer& layer, float frequency, int sampleRate, float weight, NoiseSource& noise,
    std::vector<float>& tone)
{
    if (layer.Wave == Waveform::Pluck)
        AddPluck(layer, frequency, sampleRate, weight, noise, tone);
    else
        AddOscillator(layer, frequency, sampleRate, weight, noise, tone);
}

// The share of the gap to its input that a one-pole filter closes per sample: 1000 Hz at 44100
// gives about 0.13. Higher cutoffs come closer to 1 and follow faster.
float FilterCoefficient(float cutoff, int sampleRate)
{
    return 1.0f - std::exp(-TWO_PI * cutoff / static_cast<float>(sampleRate));
}

// Tracks the lows with a one-pole lowpass and subtracts them, leaving what is above the cutoff.
void ApplyHighpass(float cutoff, int sampleRate, std::vector<float>& tone)
{
    const float coefficient = FilterCoefficient(cutoff, sampleRate);
    float low = 0.0f;
    for (float& sample : tone)
    {
        low += coefficient * (sample - low);
        sample -= low;
    }
}

// Two one-pole stages: a soft 12 dB per octave slope, its cutoff gliding over the note's length.
void ApplyLowpass(const SoundLayer& layer, int sampleRate, std::vector<float>& tone)
{
    // A gliding cutoff is worked out afresh every few samples only; the ear cannot tell.
    constexpr std::size_t GLIDE_UPDATE_SAMPLES = 16;
    // Without an end value the cutoff stays where it starts.
    const float end = layer.LowpassEnd > 0.0f ? layer.LowpassEnd : layer.Lowpass;
    const auto glideSamples = static_cast<float>(std::max(layer.Length * static_cast<float>(sampleRate), 1.0f));
    const float maxCutoff = MAX_FREQUENCY_SHARE * static_cast<float>(sampleRate);
    const bool glides = end != layer.Lowpass;
    float coefficient = FilterCoefficient(std::min(layer.Lowpass, maxCutoff), sampleRate);
    float first = 0.0f;
    float second = 0.0f;
    for (std::size_t i = 0; i < tone.size(); ++i)
    {
        if (glides && i % GLIDE_UPDATE_SAMPLES == 0)
        {
            const float progress = std::min(static_cast<float>(i) / glideSamples, 1.0f);
            // Moves by equal ratios, as pitch is heard: from 8000 to 500 Hz the halfway point is
            // 2000. This divides by Lowpass, and RenderNote calls here only when that is above
            // zero. Past the held length the progress stays at 1, so the release keeps the end
            // cutoff.
            const float cutoff = layer.Lowpass * std::pow(end / layer.Lowpass, progress);
            coefficient = FilterCoefficient(std::min(cutoff, maxCutoff), sampleRate);
        }
        first += coefficient * (tone[i] - first);
        second += coefficient * (first - second);
        tone[i] = second;
    }
}

// Attack, then a curved fall to the sustain level while the note is held, then a curved release.
class Envelope
{
public:
    // An inverse of zero marks a stage that is absent, which spares the later code any division by
    // zero.
    explicit Envelope(const SoundLayer& layer)
        : m_layer(layer)
        , m_inverseAttack(layer.Attack > 0.0f ? 1.0f / layer.Attack : 0.0f)
        , m_inverseDecay(layer.Decay > 0.0f ? 1.0f / layer.Decay : 0.0f)
        , m_inverseRelease(layer.Release > 0.0f ? 1.0f / layer.Release : 0.0f)
        , m_releaseFrom(Held(layer.Length))
    {
    }

    // The release starts from the level reached when the note ends, so a note shorter than its
    // attack does not jump: with an attack of 0.2 s and a length of 0.1 s it falls from 0.5.
    // Halfway through the release a quarter of that level is left. Without a release the note is
    // cut at once.
    float Level(float t) const
    {
        if (t < m_layer.Length)
            return Held(t);
        const float remaining = 1.0f - std::min((t - m_layer.Length) * m_inverseRelease, 1.0f);
        return m_inverseRelease > 0.0f ? m_releaseFrom * remaining * remaining : 0.0f;
    }

private:
    float Held(float t) const
    {
        if (t < m_layer.Attack)
            return t * m_inverseAttack;
        // Without a decay the level goes straight to the sustain. With a sustain of 0.4, halfway
        // through the decay it is 0.4 + 0.6 * 0.25 = 0.55.
        const float progress = m_inverseDecay > 0.0f ? std::min((t - m_layer.Attack) * m_inverseDecay, 1.0f) : 1.0f;
        const float remaining = 1.0f - progress;
        return m_layer.Sustain + (1.0f - m_layer.Sustain) * remaining * remaining;
    }

    // A reference, so the layer must outlive the envelope.
    const SoundLayer& m_layer;
    float m_inverseAttack;
    float m_inverseDecay;
    float m_inverseRelease;
    // Must stay declared after the other members: its initializer calls Held, which reads the
    // layer and the attack and decay inverses.
    float m_releaseFrom;
};

void ApplyEnvelope(const SoundLayer& layer, int sampleRate, std::vector<float>& tone)
{
    const Envelope envelope(layer);
    const float secondsPerSample = 1.0f / static_cast<float>(sampleRate);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] *= layer.Gain * envelope.Level(static_cast<float>(i) * secondsPerSample);
}

std::vector<float> RenderNote(const SoundLayer& layer, float frequency, int sampleRate, NoiseSource& noise)
{
    // Leaves room for the release after the held length. The envelope comes last, so it also
    // shapes what the filters smear over time.
    std::vector<float> tone(SampleCount(layer.Length + layer.Release, sampleRate), 0.0f);
    if (layer.Detune > 0.0f)
    {
        // Detune is the distance between the two voices in cents, 1200 to the octave, and each
        // voice takes half: 10 puts one 5 cents down and the other 5 up. Their half weights keep
        // the pair's level within that of a single voice.
        const float spread = std::exp2(layer.Detune / 2400.0f);
        AddSource(layer, frequency / spread, sampleRate, 0.5f, noise, tone);
        AddSource(layer, frequency * spread, sampleRate, 0.5f, noise, tone);
    }
    else
    {
        AddSource(layer, frequency, sampleRate, 1.0f, noise, tone);
    }
    if (layer.Highpass > 0.0f)
        ApplyHighpass(layer.Highpass, sampleRate, tone);
    if (layer.Lowpass > 0.0f)
        ApplyLowpass(layer, sampleRate, tone);
    ApplyEnvelope(layer, sampleRate, tone);
    return tone;
}

void MixInto(const std::vector<float>& tone, float start, int sampleRate, std::vector<float>& buffer, bool loop)
{
    // Also keeps the modulo below from dividing by zero.
    if (buffer.empty())
        return;
    std::size_t index = SampleCount(start, sampleRate);
    if (loop)
        index %= buffer.size();
    // In a loop of 100 samples a tone of 30 starting at 90 fills 90 to 99 and then adds to 0 to
    // 19. Without looping, whatever runs past the end is dropped.
    for (const float sample : tone)
    {
        if (index >= buffer.size())
        {
            if (!loop)
                return;
            index = 0;
        }
        buffer[index++] += sample;
    }
}

// A ring buffer whose read and write place are the same slot: Front gives the sample pushed a full
// length ago, and Push overwrites it. Read Front before Push in each step, or that sample is lost.
class DelayLine
{
public:
    explicit DelayLine(std::size_t length) : m_samples(std::max<std::size_t>(length, 1), 0.0f) {}

    float Front() const { return m_samples[m_position]; }
    void Push(float sample)
    {
        m_samples[m_position] = sample;
        if (++m_position == m_samples.size())
            m_position = 0;
    }

private:
    std::vector<float> m_samples;
    std::size_t m_position = 0;
};

class Echo
{
public:
    Echo(const EchoSettings& settings, int sampleRate)
        : m_line(SampleCount(settings.Delay, sampleRate)), m_feedback(settings.Feedback)
    {
    }

    // Returns only the delayed sound, as RunEffect adds the dry one. The output is fed back, so
    // with a feedback of 0.5 a click returns at 1, 0.5, 0.25 and so on.
    float Process(float sample)
    {
        const float delayed = m_line.Front();
        m_line.Push(sample + m_feedback * delayed);
        return delayed;
    }

private:
    DelayLine m_line;
    float m_feedback;
};

// Combs side by side build up the decaying echoes, and the allpasses, one after the other, then
// blur their sum into a denser tail.
class Reverb
{
public:
    Reverb(const ReverbSettings& settings, int sampleRate)
        : m_feedback(settings.CombFeedback()), m_damping(settings.Damping * REVERB_DAMPING_SCALE)
    {
        for (const float seconds : ReverbSettings::COMB_SECONDS)
            m_combs.push_back({DelayLine(SampleCount(seconds, sampleRate)), 0.0f});
        for (const float seconds : ReverbSettings::ALLPASS_SECONDS)
            m_allpasses.emplace_back(SampleCount(seconds, sampleRate));
    }

    float Process(float sample)
    {
        const float input = sample * REVERB_INPUT_GAIN;
        float sum = 0.0f;
        for (Comb& comb : m_combs)
        {
            const float out = comb.Line.Front();
            // A one-pole lowpass inside the feedback path: the highs lose more on every pass, so
            // the tail grows duller as it fades.
            comb.Store = out * (1.0f - m_damping) + comb.Store * m_damping;
            comb.Line.Push(input + comb.Store * m_feedback);
            sum += out;
        }
        for (DelayLine& allpass : m_allpasses)
        {
            const float buffered = allpass.Front();
            // Has to come before `sum` is replaced, since the line takes this stage's input and
            // not its output.
            allpass.Push(sum + buffered * ALLPASS_FEEDBACK);
            sum = buffered - sum;
        }
        return sum;
    }

private:
    struct Comb
    {
        DelayLine Line;
        float Store;
    };

    float m_feedback;
    float m_damping;
    std::vector<Comb> m_combs;
    std::vector<DelayLine> m_allpasses;
};

// A looping buffer runs through the effect twice and keeps the second lap, so the tail of its end is heard
// over its start.
template <class Effect>
void RunEffect(Effect& effect, float wetGain, std::vector<float>& buffer, bool loop)
{
    const std::vector<float> dry = buffer;
    const int laps = loop ? 2 : 1;
    for (int lap = 0; lap < laps; ++lap)
    {
        // The first lap of a loop only fills the delay lines and its output is dropped. The effect
        // is not reset in between, which is what carries the tail over.
        const bool keep = lap == laps - 1;
        for (std::size_t i = 0; i < dry.size(); ++i)
        {
            const float wet = effect.Process(dry[i]);
            if (keep)
                buffer[i] = dry[i] + wetGain * wet;
        }
    }
}

void FadeOutEnd(std::vector<float>& buffer, int sampleRate)
{
    // A clip shorter than the fade fades over its whole length. The loop runs backwards from the
    // last sample, which becomes exactly 0.
    const std::size_t length = std::min(buffer.size(), SampleCount(END_FADE_SECONDS, sampleRate));
    for (std::size_t i = 0; i < length; ++i)
        buffer[buffer.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(length);
}

} // namespace

float NoiseSource::Next()
{
    // xorshift32
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    // Maps the 32-bit state onto the range: 2147483648, the middle, gives 0. The state never
    // becomes zero, since the constructor rules out a zero seed and these shifts turn no other
    // value into it.
    return static_cast<float>(m_state) / 2147483648.0f - 1.0f;
}

// Transposing scales frequencies only, so the clip keeps its length: 12 semitones double each
// frequency. Echo runs before reverb, so the repeats get room sound as well. Limit comes last
// because it has to measure the samples as they will be played.
AudioClip Synthesizer::Render(const SoundRecipe& recipe, std::string name, int sampleRate, float transpose)
{
    AudioClip clip;
    clip.Name = std::move(name);
    clip.SampleRate = sampleRate;
    clip.Samples.assign(SampleCount(recipe.Duration(), sampleRate), 0.0f);
    NoiseSource noise;
    const float frequencyScale = std::exp2(transpose / 12.0f);
    for (const SoundLayer& layer : recipe.Layers)
        AddLayer(layer, frequencyScale, sampleRate, noise, clip.Samples, false);
    if (recipe.Echo)
        ApplyEcho(*recipe.Echo, sampleRate, clip.Samples, false);
    if (recipe.Reverb)
        ApplyReverb(*recipe.Reverb, sampleRate, clip.Samples, false);
    FadeOutEnd(clip.Samples, sampleRate);
    Limit(clip.Samples);
    return clip;
}

void Synthesizer::AddLayer(const SoundLayer& layer, float frequencyScale, int sampleRate, NoiseSource& noise,
    std::vector<float>& buffer, bool loop)
{
    // A layer without an arpeggio plays a single note at its own frequency.
    const std::size_t notes = std::max<std::size_t>(layer.Arpeggio.size(), 1);
    for (std::size_t note = 0; note < notes; ++note)
    {
        const float offset = layer.Arpeggio.empty() ? 0.0f : layer.Arpeggio[note];
        const float frequency = layer.Frequency * frequencyScale * std::exp2(offset / 12.0f);
        // An arpeggio of 0, 4, 7 with a step of 0.1 s starts its notes at 0, 0.1 and 0.2 s after
        // the layer's start. The step does not shorten them, so longer notes overlap.
        const float start = layer.Start + layer.ArpeggioStep * static_cast<float>(note);
        MixInto(RenderNote(layer, frequency, sampleRate, noise), start, sampleRate, buffer, loop);
    }
}

void Synthesizer::ApplyEcho(const EchoSettings& echo, int sampleRate, std::vector<float>& buffer, bool loop)
{
    Echo effect(echo, sampleRate);
    RunEffect(effect, echo.Mix, buffer, loop);
}

void Synthesizer::ApplyReverb(const ReverbSettings& reverb, int sampleRate, std::vector<float>& buffer, bool loop)
{
    Reverb effect(reverb, sampleRate);
    RunEffect(effect, reverb.Mix, buffer, loop);
}

void Synthesizer::Limit(std::vector<float>& buffer, float peak)
{
    float loudest = 0.0f;
    for (const float sample : buffer)
        loudest = std::max(loudest, std::abs(sample));
    // Quiet buffers are not raised, and a silent one leaves here before the division.
    if (loudest <= peak)
        return;
    // One factor for the whole buffer keeps the balance between its parts: a loudest sample of 1.8
    // against a peak of 0.9 halves everything.
    const float scale = peak / loudest;
    for (float& sample : buffer)
        sample *= scale;
}

} // namespace bw
