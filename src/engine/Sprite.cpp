/*
 * Checks at construction that the pixel buffer matches the sprite's size, and draws each id from
 * one atomic counter, so sprites made on different threads do not share an id.
 */
#include "engine/Sprite.h"

#include <atomic>
#include <stdexcept>

namespace bw {

namespace {
std::atomic<std::uint64_t> s_nextSpriteId{1};
} // namespace

Sprite::Sprite(std::string name, int width, int height, std::vector<std::uint32_t> pixels, SpriteBorder border)
    : m_id(s_nextSpriteId++)
    , m_name(std::move(name))
    , m_width(width)
    , m_height(height)
    , m_pixels(std::move(pixels))
    , m_border(border)
{
    if (width <= 0 || height <= 0 || m_pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        throw std::invalid_argument("Sprite '" + m_name + "' has pixels that do not match its size");
}

} // namespace bw
