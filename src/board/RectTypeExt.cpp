/*
 * Draws an ordinary kind by casting a random integer from 0 to 6.
 */
#include "board/RectTypeExt.h"

#include "engine/Random.h"

namespace bw {

RectType RectTypeExt::GetRandomOrdinary()
{
    return static_cast<RectType>(Random::Range(ORDINARY_FIRST, ORDINARY_LAST + 1));
}

} // namespace bw
