#pragma once

#include <cstdint>

namespace bw {

// The kind of a cell item. The values are stored in save records and must not change.
enum class RectType : std::int32_t
{
    OrdinaryBlue = 0,
    OrdinaryCyan = 1,
    OrdinaryGreen = 2,
    OrdinaryOrange = 3,
    OrdinaryPurple = 4,
    OrdinaryRed = 5,
    OrdinaryYellow = 6,
    GemBlue = 11,
    GemGreen = 12,
    GemOrange = 13,
    GemPurple = 14,
    GemRed = 15,
    GemYellow = 16,
    GemQuestSpecific = 17,
    FieldCoin = 101,
    CollectInEventItem = 201,
    DailyPictureItem = 301,
};

} // namespace bw
