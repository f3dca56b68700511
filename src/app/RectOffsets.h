#pragma once

#include "engine/Math.h"
#include "engine/Node.h"

namespace bw {

// The edges of a rectangle as offsets from its anchors: the bottom-left corner from the lower anchors and the
// top-right corner from the upper ones. Insetting a stretched rectangle is setting these.
namespace RectOffsets {

inline Vec2 Min(const RectTransform& rect)
{
    return rect.AnchoredPosition() - rect.SizeDelta().Scaled(rect.Pivot());
}

inline Vec2 Max(const RectTransform& rect)
{
    return rect.AnchoredPosition() + rect.SizeDelta().Scaled(Vec2::One() - rect.Pivot());
}

// Keeps the anchors and the pivot.
inline void Set(RectTransform& rect, Vec2 min, Vec2 max)
{
    const Vec2 size = max - min;
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(min + size.Scaled(rect.Pivot()));
}

} // namespace RectOffsets

} // namespace bw
