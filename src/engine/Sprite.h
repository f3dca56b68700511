#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bw {

// Border widths in pixels that stay unstretched when the sprite is drawn nine-sliced.
struct SpriteBorder
{
    int Left = 0;
    int Bottom = 0;
    int Right = 0;
    int Top = 0;
    bool IsZero() const { return Left == 0 && Bottom == 0 && Right == 0 && Top == 0; }
};

// A picture made by the game's own code: straight-alpha RGBA pixels, row 0 at the top.
// Immutable once made; backends upload it on first use and drop the upload when the sprite dies.
class Sprite
{
public:
    Sprite(std::string name, int width, int height, std::vector<std::uint32_t> pixels, SpriteBorder border = {});

    std::uint64_t Id() const { return m_id; }
    const std::string& Name() const { return m_name; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const SpriteBorder& Border() const { return m_border; }
    // Packed as 0xAABBGGRR, i.e. bytes R, G, B, A in memory order on little-endian machines.
    const std::vector<std::uint32_t>& Pixels() const { return m_pixels; }

private:
    std::uint64_t m_id;
    std::string m_name;
    int m_width;
    int m_height;
    std::vector<std::uint32_t> m_pixels;
    SpriteBorder m_border;
};

using SpritePtr = std::shared_ptr<const Sprite>;

} // namespace bw
