#pragma once

#include <cstdint>
#include <limits>
#include <random>

namespace bw {

// A seedable uniform generator with the draws game code uses. Integer ranges are [min, max): the upper bound
// is excluded; an empty range gives min.
class RandomStream
{
public:
    explicit RandomStream(std::uint64_t seed = 5489u) : m_engine(seed) {}

    void Seed(std::uint64_t seed) { m_engine.seed(seed); }
    int Range(int min, int max);
    // Inclusive of both ends.
    float Range(float min, float max);
    // In [0, 1].
    float Value();
    // In [0, 1).
    double NextDouble();

private:
    std::mt19937_64 m_engine;
};

// The game's global generator.
class Random
{
public:
    static int Range(int min, int max) { return Global().Range(min, max); }
    static float Range(float min, float max) { return Global().Range(min, max); }
    static float Value() { return Global().Value(); }
    static void InitState(std::uint64_t seed) { Global().Seed(seed); }
    static RandomStream& Global();
};

} // namespace bw
