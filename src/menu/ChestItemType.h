#pragma once

namespace bw {

// What a chest entry gives.
enum class ChestItemType : int
{
    SpecificBooster = 0,
    RandomBooster = 1,
    Coins = 2,
};

} // namespace bw
