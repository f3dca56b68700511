/*
 * Turns a rectangle given by its screen corners into an origin and two edge vectors in y-down
 * target pixels, then draws parts of it as two triangles. Since points are built from the edges,
 * rotation and scale need no separate handling.
 */
#include "platform/sdl/SdlQuad.h"

namespace bw {

namespace {

Vec2 ToTarget(Vec2 screen, float targetHeight)
{
    return {screen.x, targetHeight - screen.y};
}

} // namespace

SdlQuad::SdlQuad(const std::array<Vec2, 4>& corners, float targetHeight)
    : m_origin(ToTarget(corners[0], targetHeight))
    , m_right(ToTarget(corners[3], targetHeight) - m_origin)
    , m_up(ToTarget(corners[1], targetHeight) - m_origin)
{
}

SdlQuad SdlQuad::Moved(Vec2 offset) const
{
    return {m_origin + offset, m_right, m_up};
}

SDL_FPoint SdlQuad::Map(Vec2 unit) const
{
    // With origin (10, 90), right (40, 0) and up (0, -20), the unit point (0.5, 1) lands on (30,
    // 70).
    const Vec2 point = m_origin + m_right * unit.x + m_up * unit.y;
    return {point.x, point.y};
}

void SdlQuad::Draw(SDL_Renderer* renderer, SDL_Texture* texture, const Rect& region, const Rect& source, SDL_Color colour) const
{
    const Vec2 low = region.Min();
    const Vec2 high = region.Max();
    const Vec2 sourceLow = source.Min();
    const Vec2 sourceHigh = source.Max();
    // Bottom-left, top-left, top-right, bottom-right; texture rows run downwards.
    const SDL_Vertex vertices[4] = {
        {Map(low), colour, {sourceLow.x, sourceHigh.y}},
        {Map({low.x, high.y}), colour, {sourceLow.x, sourceLow.y}},
        {Map(high), colour, {sourceHigh.x, sourceLow.y}},
        {Map({high.x, low.y}), colour, {sourceHigh.x, sourceHigh.y}},
    };
    // Two triangles that share the diagonal from bottom-left to top-right.
    static constexpr int INDICES[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, texture, vertices, 4, INDICES, 6);
}

} // namespace bw
