#pragma once

#include "engine/Random.h"

#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

namespace bw {

class ListExt
{
public:
    // Shuffles in place with a generator of its own: seeded with `seed`, or from the clock when it is 0, so
    // a given seed always gives the same order.
    template <class T>
    static void Shuffle(std::vector<T>& list, int seed)
    {
        RandomStream generator(seed != 0 ? static_cast<std::uint64_t>(seed) : ClockSeed());
        for (std::size_t k = list.size(); k >= 2; --k)
        {
            const auto j = static_cast<std::size_t>(generator.Range(0, static_cast<int>(k)));
            std::swap(list[j], list[k - 1]);
        }
    }

private:
    static std::uint64_t ClockSeed()
    {
        return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
};

} // namespace bw
