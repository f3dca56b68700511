#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace bw {

enum class FramePhase : int
{
    Update = 0,
    Render = 1,
};

// Real time the engine spends per frame in its update and render phases, kept as a histogram so that a run of
// any length costs the same small memory. Percentiles are exact to about one percent.
class FrameStats
{
public:
    // Measures the real time from its construction to End() (or its own end) as one frame of the phase.
    class Scope
    {
    public:
        explicit Scope(FramePhase phase) : m_phase(phase), m_start(std::chrono::steady_clock::now()) {}
        ~Scope() { End(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

        // Only the first call counts.
        void End();

    private:
        FramePhase m_phase;
        std::chrono::steady_clock::time_point m_start;
        bool m_ended = false;
    };

    struct Summary
    {
        std::uint64_t Frames = 0;
        double MedianMilliseconds = 0.0;
        double P99Milliseconds = 0.0;
    };

    static void Add(FramePhase phase, std::chrono::nanoseconds duration);
    // None while no frame of the phase was measured.
    static std::optional<Summary> Summarize(FramePhase phase);
    // "update: median 0.42 ms, p99 1.31 ms over 5000 frames; render: none", one phase after the other.
    static std::string Report();
    static void Reset();

private:
    // Bucket i holds durations of about GROWTH^i microseconds; the last one everything longer.
    static constexpr std::size_t BUCKET_COUNT = 900;
    static constexpr double GROWTH = 1.02;
    using Histogram = std::array<std::uint64_t, BUCKET_COUNT>;

    static std::size_t BucketOf(std::chrono::nanoseconds duration);
    static double BucketMilliseconds(std::size_t bucket);
    static double Percentile(const Histogram& histogram, std::uint64_t frames, double fraction);

    static std::array<Histogram, 2> s_histograms;
    static std::array<std::uint64_t, 2> s_frames;
};

} // namespace bw
