/*
 * Composes the icon from sprites in memory and shrinks it to the requested size. The first
 * supported request builds one Canvas, with the board sprite drawn first and a 3 by 3 grid of
 * tiles over it, and later requests reuse that canvas. The canvas holds premultiplied float
 * colours, while the sprites going in and coming out have straight alpha, with red in the lowest
 * byte and alpha in the highest. Reducing only reads the canvas, so sizes can be asked for in any
 * order.
 */
#include "IconPainter.h"

#include "app/Palette.h"
#include "board/ThemePainter.h"
#include "engine/Math.h"
#include "engine/SpritePainter.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bw {

namespace {

constexpr int GRID = 3;
constexpr int MARGIN = 24;
constexpr int BOARD_PADDING = 34;
constexpr float BOARD_RADIUS = 88.0f;
constexpr float BOARD_OUTLINE = 10.0f;
// (512 - 2 * (24 + 34)) / 3 = 396 / 3 = 132 with no remainder, so three tiles fill the padded area
// exactly. Other margins may not divide evenly and would leave a gap at the right and bottom.
constexpr int CELL_PITCH = (IconPainter::MASTER_SIZE - 2 * (MARGIN + BOARD_PADDING)) / GRID;
constexpr int EMPTY = -1;

// Indices into Palette::BLOCKS, row 0 at the top: a bar, a corner and a pair, with one cell left free.
constexpr std::array<std::array<int, GRID>, GRID> LAYOUT = {{
    {0, EMPTY, 4},
    {0, 2, 4},
    {0, 2, 3},
}};

// Premultiplied colour in linear 0..1 channels.
struct Premultiplied
{
    float R = 0.0f;
    float G = 0.0f;
    float B = 0.0f;
    float A = 0.0f;
};

float Channel(std::uint32_t pixel, int shift)
{
    return static_cast<float>((pixel >> shift) & 0xFFu) / 255.0f;
}

// Adding 0.5 makes the cast round to nearest: 0.25 gives 63.75 + 0.5, which truncates to 64. The
// clamp keeps the result within one byte, so packing can't spill into the next channel.
std::uint32_t ToByte(float value)
{
    return static_cast<std::uint32_t>(Clamp01(value) * 255.0f + 0.5f);
}

class Canvas
{
public:
    explicit Canvas(int size) : m_size(size), m_pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size)) {}

    // Draws a straight-alpha sprite over what is there, its top-left corner at (left, top).
    void Draw(const Sprite& sprite, int left, int top)
    {
        for (int row = 0; row < sprite.Height(); ++row)
        {
            for (int column = 0; column < sprite.Width(); ++column)
            {
                const int x = left + column;
                const int y = top + row;
                // Parts of a sprite outside the canvas are clipped, which also keeps At within
                // m_pixels.
                if (x < 0 || y < 0 || x >= m_size || y >= m_size)
                    continue;
                const std::uint32_t pixel = sprite.Pixels()[static_cast<std::size_t>(row * sprite.Width() + column)];
                const float alpha = Channel(pixel, 24);
                Premultiplied& target = At(x, y);
                const float keep = 1.0f - alpha;
                // The sprite colour is multiplied by its alpha here; the target already is.
                // Half-opaque white over opaque black gives colour 0.5 + 0 * 0.5 = 0.5 and alpha
                // 0.5 + 1 * 0.5 = 1.
                target = {Channel(pixel, 0) * alpha + target.R * keep, Channel(pixel, 8) * alpha + target.G * keep,
                    Channel(pixel, 16) * alpha + target.B * keep, alpha + target.A * keep};
            }
        }
    }

    // Averages each factor-by-factor square into one straight-alpha pixel.
    SpritePtr Reduce(int size) const
    {
        // Relies on size dividing m_size, which IconPainter::Paint checks first. For 128 the
        // factor is 4, so 16 pixels go into one.
        const int factor = m_size / size;
        const float weight = 1.0f / static_cast<float>(factor * factor);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
        for (int y = 0; y < size; ++y)
        {
            for (int x = 0; x < size; ++x)
            {
                Premultiplied sum;
                for (int dy = 0; dy < factor; ++dy)
                {
                    for (int dx = 0; dx < factor; ++dx)
                    {
                        const Premultiplied& source = m_pixels[Index(x * factor + dx, y * factor + dy)];
                        sum = {sum.R + source.R, sum.G + source.G, sum.B + source.B, sum.A + source.A};
                    }
                }
                const float alpha = sum.A * weight;
                // Dividing by the summed alpha keeps transparent pixels from darkening the edges:
                // one opaque red pixel among four stays full red, with alpha 64. A fully
                // transparent square has no colour to recover and becomes 0.
                const float unpremultiply = sum.A > 0.0f ? 1.0f / sum.A : 0.0f;
                pixels[static_cast<std::size_t>(y * size + x)] = ToByte(sum.R * unpremultiply)
                    | (ToByte(sum.G * unpremultiply) << 8) | (ToByte(sum.B * unpremultiply) << 16) | (ToByte(alpha) << 24);
            }
        }
        return std::make_shared<const Sprite>("Blockwise/Icon", size, size, std::move(pixels));
    }

private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y * m_size + x); }
    Premultiplied& At(int x, int y) { return m_pixels[Index(x, y)]; }

    int m_size;
    std::vector<Premultiplied> m_pixels;
};

SpritePtr PaintBoard()
{
    RoundedRectStyle board;
    board.Name = "Blockwise/IconBoard";
    board.Width = IconPainter::MASTER_SIZE - 2 * MARGIN;
    board.Height = board.Width;
    board.Radius = BOARD_RADIUS;
    board.Gradient = VerticalGradient{Palette::BACKGROUND_TOP, Palette::BOARD};
    board.OutlineColor = Palette::CELL;
    board.OutlineWidth = BOARD_OUTLINE;
    board.Sliceable = false;
    return SpritePainter::RoundedRect(board);
}

SpritePtr PaintTile(int block)
{
    ThemeSpriteRecipe recipe;
    recipe.size = CELL_PITCH;
    // EMPTY is -1 and must be caught before the palette lookup, where the cast would turn it into
    // a huge index.
    if (block == EMPTY)
    {
        recipe.shape = ThemeShape::Cell;
        recipe.color = Palette::CELL;
    }
    else
    {
        recipe.shape = ThemeShape::Block;
        recipe.color = Palette::BLOCKS[static_cast<std::size_t>(block)];
    }
    return ThemePainter::Paint(recipe);
}

Canvas PaintMaster()
{
    Canvas canvas(IconPainter::MASTER_SIZE);
    canvas.Draw(*PaintBoard(), MARGIN, MARGIN);
    constexpr int ORIGIN = MARGIN + BOARD_PADDING;
    for (int row = 0; row < GRID; ++row)
        for (int column = 0; column < GRID; ++column)
            canvas.Draw(*PaintTile(LAYOUT[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]),
                ORIGIN + column * CELL_PITCH, ORIGIN + row * CELL_PITCH);
    return canvas;
}

} // namespace

bool IconPainter::IsSupportedSize(int size)
{
    // The size > 0 test comes first so that the modulo never divides by zero. 64 passes, while 48
    // leaves a remainder of 32 and is refused.
    return size > 0 && size <= MASTER_SIZE && MASTER_SIZE % size == 0;
}

SpritePtr IconPainter::Paint(int size)
{
    if (!IsSupportedSize(size))
        return nullptr;
    static const Canvas master = PaintMaster();
    return master.Reduce(size);
}

} // namespace bw
