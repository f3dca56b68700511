/*
 * Draws a list of image and text commands onto the SDL renderer, in list order, so later ones
 * cover earlier ones. Each command's corners become a quad; images are then fitted, filled or cut
 * into nine slices as parts of that quad, while text goes to the text drawer. Render clears the
 * target, limits drawing to the centred canvas, and does the caches' cleanup after the last
 * command. Regions are in the quad's unit square with v up, whereas texture parts run downwards,
 * which is why vertical values are flipped along the way.
 */
#include "platform/sdl/SdlRenderer.h"

#include "engine/Graphics.h"
#include "engine/Screen.h"

#include <algorithm>
#include <cmath>

namespace bw {

namespace {

constexpr Rect WHOLE = {{0.0f, 0.0f}, {1.0f, 1.0f}};

SDL_Color ToSdl(const Color& colour)
{
    // Clamping comes first because a channel outside 0 to 1 would wrap around in the byte: 1.2
    // gives 255 rather than 306 cut down to 50.
    const auto byte = [](float channel) { return static_cast<Uint8>(std::lround(Clamp01(channel) * 255.0f)); };
    return {byte(colour.r), byte(colour.g), byte(colour.b), byte(colour.a)};
}

// The centred part of the unit square that keeps the sprite's aspect inside a quad of the given size.
Rect FitAspect(const Sprite& sprite, float quadWidth, float quadHeight)
{
    if (quadWidth <= 0.0f || quadHeight <= 0.0f)
        return WHOLE;
    const float spriteAspect = static_cast<float>(sprite.Width()) / static_cast<float>(sprite.Height());
    const float quadAspect = quadWidth / quadHeight;
    // The axis that would overflow keeps its full length and the other shrinks. A 200 x 100 sprite
    // in a square quad has aspects 2 and 1, so the size is (1, 0.5) and the position (0, 0.25).
    const Vec2 size = spriteAspect < quadAspect ? Vec2{spriteAspect / quadAspect, 1.0f} : Vec2{1.0f, quadAspect / spriteAspect};
    return {(Vec2::One() - size) * 0.5f, size};
}

// Cuts a part of the unit square down to FillAmount, growing from the fill origin. Returns the texture part
// that matches (texture rows run downwards).
Rect ApplyFill(const Image& image, Rect& region)
{
    // The region may already be reduced by FitAspect, so it is scaled relative to itself, while
    // the source is always a share of the whole texture.
    const float amount = Clamp01(image.FillAmount);
    Rect source = WHOLE;
    switch (image.Fill)
    {
    case FillOrigin::Left:
        region.size.x *= amount;
        source.size.x = amount;
        break;
    case FillOrigin::Right:
        // With a full region and an amount of 0.25, both the region and the source start at 0.75
        // and are 0.25 wide, so the picture is uncovered in place rather than squeezed.
        region.position.x += region.size.x * (1.0f - amount);
        region.size.x *= amount;
        source = {{1.0f - amount, 0.0f}, {amount, 1.0f}};
        break;
    case FillOrigin::Bottom:
        region.size.y *= amount;
        // The bottom of the picture is at the end of the texture's rows, so an amount of 0.25
        // takes the rows from 0.75 to 1.
        source = {{0.0f, 1.0f - amount}, {1.0f, amount}};
        break;
    case FillOrigin::Top:
        region.position.y += region.size.y * (1.0f - amount);
        region.size.y *= amount;
        source.size.y = amount;
        break;
    }
    return source;
}

// Three spans of one axis: the two borders keep their length, the middle takes the rest. If the borders do
// not fit they shrink together.
std::array<float, 4> SliceStops(float lowBorder, float highBorder, float length)
{
    const float total = lowBorder + highBorder;
    // Borders of 30 and 10 on a length of 20 are halved to 15 and 5, giving the stops 0, 0.75,
    // 0.75 and 1. The middle span is then empty and DrawSliced skips it.
    const float shrink = total > length && total > 0.0f ? length / total : 1.0f;
    // The tiny lower bound keeps a length of 0 from dividing by zero.
    const float low = lowBorder * shrink / std::max(length, 1e-6f);
    const float high = highBorder * shrink / std::max(length, 1e-6f);
    return {0.0f, low, 1.0f - high, 1.0f};
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SdlFonts& fonts)
    : m_renderer(renderer)
    , m_fonts(fonts)
    , m_textures(renderer)
    , m_text(renderer, fonts)
{
}

void SdlRenderer::Render(const DrawList& drawList)
{
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(m_renderer, &width, &height);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawColor(m_renderer, LETTERBOX.r, LETTERBOX.g, LETTERBOX.b, LETTERBOX.a);
    SDL_RenderClear(m_renderer);
    // Set after the clear, so the bars around the canvas keep the letterbox colour and no command
    // can draw over them.
    ClipToCanvas(width, height);

    for (const DrawCommand& command : drawList.Commands())
    {
        const SdlQuad quad(command.Corners, static_cast<float>(height));
        if (command.Type == DrawCommand::Kind::Image && command.ImageSource != nullptr)
            DrawImage(command, quad);
        else if (command.Type == DrawCommand::Kind::Text && command.TextSource != nullptr)
            m_text.Draw(command, quad);
    }
    SDL_RenderSetClipRect(m_renderer, nullptr);
    // Cleanup waits until all commands are drawn, so nothing used by this frame is released
    // halfway through it.
    m_textures.EvictDead();
    m_text.EndFrame();
    m_fonts.EndFrame();
}

void SdlRenderer::ReleaseTextures()
{
    m_textures.Clear();
    m_text.Clear();
}

void SdlRenderer::DrawImage(const DrawCommand& command, const SdlQuad& quad)
{
    const Image& image = *command.ImageSource;
    const SDL_BlendMode blend = image.Material == ImageMaterial::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    const SDL_Color colour = ToSdl(command.Tint);
    // Without a picture or texture the quad is filled with the tint alone. Its blending then comes
    // from the renderer's draw mode, not from a texture, hence the two branches below.
    SDL_Texture* texture = image.Picture ? m_textures.Get(image.Picture, image.Material == ImageMaterial::Grayscale) : nullptr;
    if (texture != nullptr)
        SDL_SetTextureBlendMode(texture, blend);
    else
        SDL_SetRenderDrawBlendMode(m_renderer, blend);

    // A non-null texture implies a picture, so Picture can be dereferenced here. A sliced image
    // whose border is zero is drawn below as one stretched quad.
    if (texture != nullptr && image.Type == ImageType::Sliced && !image.Picture->Border().IsZero())
    {
        DrawSliced(command, quad, texture, colour);
        return;
    }
    Rect region = WHOLE;
    if (texture != nullptr && image.PreserveAspect && image.Type != ImageType::Sliced)
        region = FitAspect(*image.Picture, quad.Width(), quad.Height());
    const Rect source = image.Type == ImageType::Filled ? ApplyFill(image, region) : WHOLE;
    // ApplyFill leaves an empty region at a fill amount of 0, and then there is nothing to draw.
    if (region.size.x > 0.0f && region.size.y > 0.0f)
        quad.Draw(m_renderer, texture, region, source, colour);
}

void SdlRenderer::DrawSliced(const DrawCommand& command, const SdlQuad& quad, SDL_Texture* texture, SDL_Color colour) const
{
    const Sprite& sprite = *command.ImageSource->Picture;
    const SpriteBorder& border = sprite.Border();
    // Turns border texels into target pixels: a 12-texel border with a BorderScale of 0.5 and a
    // command scale of 2 is 12 pixels wide, however large the quad is.
    const float pixelsPerTexel = command.ImageSource->BorderScale * command.Scale;
    const auto horizontal = SliceStops(static_cast<float>(border.Left) * pixelsPerTexel,
        static_cast<float>(border.Right) * pixelsPerTexel, quad.Width());
    const auto vertical = SliceStops(static_cast<float>(border.Bottom) * pixelsPerTexel,
        static_cast<float>(border.Top) * pixelsPerTexel, quad.Height());
    const float width = static_cast<float>(sprite.Width());
    const float height = static_cast<float>(sprite.Height());
    // Texture stops: columns left to right, rows bottom to top (in texture units, whose rows run down).
    const std::array<float, 4> columns = {0.0f, static_cast<float>(border.Left) / width, 1.0f - static_cast<float>(border.Right) / width, 1.0f};
    // For a height of 40 and a bottom border of 10 the first two stops are 1 and 0.75, so the
    // lowest row of slices shows the last quarter of the texture.
    const std::array<float, 4> rows = {1.0f, 1.0f - static_cast<float>(border.Bottom) / height, static_cast<float>(border.Top) / height, 0.0f};
    for (std::size_t y = 0; y < 3; ++y)
    {
        for (std::size_t x = 0; x < 3; ++x)
        {
            const Rect region = {{horizontal[x], vertical[y]}, {horizontal[x + 1] - horizontal[x], vertical[y + 1] - vertical[y]}};
            // A side without a border, or a middle squeezed out by SliceStops, gives an empty
            // slice.
            if (region.size.x <= 0.0f || region.size.y <= 0.0f)
                continue;
            // The row stops fall as y rises, so the upper stop is the source's origin and the
            // difference is taken the other way round to stay positive.
            const Rect source = {{columns[x], rows[y + 1]}, {columns[x + 1] - columns[x], rows[y] - rows[y + 1]}};
            quad.Draw(m_renderer, texture, region, source, colour);
        }
    }
}

void SdlRenderer::ClipToCanvas(int width, int height) const
{
    // The smaller ratio makes the whole canvas fit. With a reference of 100 x 200 and a target of
    // 300 x 400 the scale is 2, and the clip is 200 x 400 starting at x = 50.
    const float scale = std::min(static_cast<float>(width) / Screen::REFERENCE_RESOLUTION.x,
        static_cast<float>(height) / Screen::REFERENCE_RESOLUTION.y);
    const int canvasWidth = static_cast<int>(std::lround(Screen::REFERENCE_RESOLUTION.x * scale));
    const int canvasHeight = static_cast<int>(std::lround(Screen::REFERENCE_RESOLUTION.y * scale));
    const SDL_Rect clip = {(width - canvasWidth) / 2, (height - canvasHeight) / 2, canvasWidth, canvasHeight};
    SDL_RenderSetClipRect(m_renderer, &clip);
}

} // namespace bw
