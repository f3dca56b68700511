/*
 * Draws random numbers from a 64-bit Mersenne Twister; every draw moves the stream's state on, so
 * equal seeds and call orders give equal results.
 */
#include "engine/Random.h"

namespace bw {

int RandomStream::Range(int min, int max)
{
    // Also keeps span above zero for the modulo below.
    if (max <= min)
        return min;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps the draw exactly uniform whatever the span.
    const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % span;
    std::uint64_t draw = m_engine();
    while (draw >= limit)
        draw = m_engine();
    return static_cast<int>(min + static_cast<std::int64_t>(draw % span));
}

float RandomStream::Range(float min, float max)
{
    return min + (max - min) * Value();
}

float RandomStream::Value()
{
    // The top 53 bits divided by their largest value, so 1 can come up; NextDouble divides by 2^53
    // and stays below 1.
    return static_cast<float>(static_cast<double>(m_engine() >> 11) / static_cast<double>((1ull << 53) - 1));
}

double RandomStream::NextDouble()
{
    return static_cast<double>(m_engine() >> 11) / static_cast<double>(1ull << 53);
}

RandomStream& Random::Global()
{
    static RandomStream generator(std::random_device{}());
    return generator;
}

} // namespace bw
