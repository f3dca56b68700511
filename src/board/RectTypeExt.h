#pragma once

#include "board/RectType.h"

namespace bw {

// The groups of cell kinds. The integer forms take stored values, where -1 (no item) belongs to no group.
class RectTypeExt
{
public:
    static constexpr int ORDINARY_FIRST = 0;
    static constexpr int ORDINARY_LAST = 6;
    static constexpr int GEM_FIRST = 11;
    static constexpr int GEM_LAST = 17;

    static constexpr bool IsOrdinary(int type) { return type >= ORDINARY_FIRST && type <= ORDINARY_LAST; }
    static constexpr bool IsOrdinary(RectType type) { return IsOrdinary(static_cast<int>(type)); }

    static constexpr bool IsGem(int type) { return type >= GEM_FIRST && type <= GEM_LAST; }
    static constexpr bool IsGem(RectType type) { return IsGem(static_cast<int>(type)); }

    static constexpr bool IsSpecial(int type)
    {
        return type == static_cast<int>(RectType::FieldCoin) || type == static_cast<int>(RectType::CollectInEventItem)
            || type == static_cast<int>(RectType::DailyPictureItem);
    }
    static constexpr bool IsSpecial(RectType type) { return IsSpecial(static_cast<int>(type)); }

    // Drawn uniformly from the ordinary colours with the engine's random source.
    static RectType GetRandomOrdinary();
};

} // namespace bw
