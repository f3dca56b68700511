#pragma once

#include "engine/Sprite.h"

namespace bw {

// The application icon: a few of the game's blocks on a rounded dark board, painted with the game's own
// painters and palette. It is painted once at MASTER_SIZE and scaled down by averaging, so every size keeps
// the same proportions.
class IconPainter
{
public:
    static constexpr int MASTER_SIZE = 512;

    // True for the sizes that divide MASTER_SIZE evenly.
    static bool IsSupportedSize(int size);
    // Null for an unsupported size.
    static SpritePtr Paint(int size);
};

} // namespace bw
