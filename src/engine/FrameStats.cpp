/*
 * Counts frame durations into one geometric histogram per phase and reads the median and 99th
 * percentile back from the counts. A Scope passes its elapsed time to Add, which picks a bucket;
 * Summarize walks the buckets, and Report turns both summaries into text. The histograms and frame
 * totals are static and change together, since ranks are computed from the totals.
 */
#include "engine/FrameStats.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace bw {

std::array<FrameStats::Histogram, 2> FrameStats::s_histograms{};
std::array<std::uint64_t, 2> FrameStats::s_frames{};

namespace {

std::size_t PhaseIndex(FramePhase phase)
{
    return static_cast<std::size_t>(phase);
}

std::string PhaseReport(const char* name, FramePhase phase)
{
    const auto summary = FrameStats::Summarize(phase);
    if (!summary)
        return fmt::format("{0}: none", name);
    return fmt::format("{0}: median {1:.3f} ms, p99 {2:.3f} ms over {3} frames", name, summary->MedianMilliseconds,
        summary->P99Milliseconds, summary->Frames);
}

} // namespace

void FrameStats::Scope::End()
{
    // An explicit End followed by the destructor would otherwise count the frame twice.
    if (m_ended)
        return;
    m_ended = true;
    Add(m_phase, std::chrono::steady_clock::now() - m_start);
}

void FrameStats::Add(FramePhase phase, std::chrono::nanoseconds duration)
{
    ++s_histograms[PhaseIndex(phase)][BucketOf(duration)];
    ++s_frames[PhaseIndex(phase)];
}

std::optional<FrameStats::Summary> FrameStats::Summarize(FramePhase phase)
{
    const std::uint64_t frames = s_frames[PhaseIndex(phase)];
    if (frames == 0)
        return std::nullopt;
    const Histogram& histogram = s_histograms[PhaseIndex(phase)];
    return Summary{frames, Percentile(histogram, frames, 0.5), Percentile(histogram, frames, 0.99)};
}

std::string FrameStats::Report()
{
    return PhaseReport("update", FramePhase::Update) + "; " + PhaseReport("render", FramePhase::Render);
}

void FrameStats::Reset()
{
    s_histograms = {};
    s_frames = {};
}

std::size_t FrameStats::BucketOf(std::chrono::nanoseconds duration)
{
    const double microseconds = static_cast<double>(duration.count()) / 1000.0;
    // Keeps the logarithm from going negative, also for zero durations, before the cast to an
    // unsigned index.
    if (microseconds <= 1.0)
        return 0;
    // Adding 0.5 rounds to the nearest power: 1000 microseconds gives 348.8, so bucket 349, which
    // reads back as about 1.003 ms.
    const auto bucket = static_cast<std::size_t>(std::log(microseconds) / std::log(GROWTH) + 0.5);
    return std::min(bucket, BUCKET_COUNT - 1);
}

double FrameStats::BucketMilliseconds(std::size_t bucket)
{
    return std::pow(GROWTH, static_cast<double>(bucket)) / 1000.0;
}

// The bucket holding the frame at the fraction of the sorted durations (nearest rank).
double FrameStats::Percentile(const Histogram& histogram, std::uint64_t frames, double fraction)
{
    // Ranks count from 1: with 5 frames the median is rank ceil(2.5) = 3 and p99 is rank 5.
    const auto rank = std::max<std::uint64_t>(1, static_cast<std::uint64_t>(std::ceil(fraction * static_cast<double>(frames))));
    std::uint64_t seen = 0;
    for (std::size_t bucket = 0; bucket < BUCKET_COUNT; ++bucket)
    {
        seen += histogram[bucket];
        if (seen >= rank)
            return BucketMilliseconds(bucket);
    }
    return BucketMilliseconds(BUCKET_COUNT - 1);
}

} // namespace bw
