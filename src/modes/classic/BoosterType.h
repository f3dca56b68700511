#pragma once

namespace bw {

// The kinds of boosters; stored and sent by value.
enum class BoosterType : int
{
    None = 0,
    Lightning = 1,
    Magnet = 2,
    Rotate = 3,
    SaveSlot = 4,
    SecondChance = 5,
    TNT = 6,
};

} // namespace bw
