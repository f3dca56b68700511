#pragma once

#include "engine/Math.h"

#include <SDL.h>

#include <array>

namespace bw {

// A draw command's rectangle as seen by SDL: maps the unit square of the rectangle (u to the right, v up) to
// render-target pixels (origin top-left, y down), so rotated and scaled rectangles draw as they are.
class SdlQuad
{
public:
    // Corners in screen pixels (origin bottom-left): bottom-left, top-left, top-right, bottom-right.
    SdlQuad(const std::array<Vec2, 4>& corners, float targetHeight);

    // Lengths of the bottom and left edges in pixels.
    float Width() const { return m_right.Length(); }
    float Height() const { return m_up.Length(); }

    // The same quad moved by a vector in target pixels.
    SdlQuad Moved(Vec2 offset) const;
    SDL_FPoint Map(Vec2 unit) const;

    // Fills the part `region` of the unit square with the part `source` of a texture, in texture units
    // (origin top-left, y down). Without a texture the part is filled with the colour.
    void Draw(SDL_Renderer* renderer, SDL_Texture* texture, const Rect& region, const Rect& source, SDL_Color colour) const;

private:
    SdlQuad(Vec2 origin, Vec2 right, Vec2 up) : m_origin(origin), m_right(right), m_up(up) {}

    Vec2 m_origin;
    Vec2 m_right;
    Vec2 m_up;
};

} // namespace bw
