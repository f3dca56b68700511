/*
 * Turns a text command into one or two textured quads. Draw builds a key from the text, its pixel
 * size and its style, Find looks the key up and has RenderLayer make the textures on a miss, and
 * the outline is drawn beneath the fill. The textures are white and get their colour when drawn,
 * so a new tint reuses them. EndFrame advances the counter that ages the cache, so it has to run
 * once per frame for the idle limit to count frames.
 */
#include "platform/sdl/SdlTextRenderer.h"

#include "engine/Graphics.h"
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

namespace bw {

namespace {

constexpr std::uint64_t TEXT_IDLE_FRAMES = 120;
constexpr int MAX_PIXEL_SIZE = 1024;
constexpr Rect WHOLE = {{0.0f, 0.0f}, {1.0f, 1.0f}};

SDL_Color ToSdl(const Color& colour)
{
    // Clamping comes before the cast so that an out-of-range channel cannot wrap around in a byte;
    // 0.5 becomes 128.
    const auto byte = [](float channel) { return static_cast<Uint8>(std::lround(Clamp01(channel) * 255.0f)); };
    return {byte(colour.r), byte(colour.g), byte(colour.b), byte(colour.a)};
}

// 0 left, 1 centre, 2 right, for both the block and its lines.
int Column(TextAlignment alignment)
{
    return static_cast<int>(alignment) % 3;
}

// 0 top, 1 middle, 2 bottom.
int Band(TextAlignment alignment)
{
    return static_cast<int>(alignment) / 3;
}

int LineAlignment(TextAlignment alignment)
{
    static constexpr int LINE_ALIGNMENTS[3] = {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER, TTF_WRAPPED_ALIGN_RIGHT};
    return LINE_ALIGNMENTS[Column(alignment)];
}

// Where a block of text sits inside its rectangle, in the rectangle's pixels (origin bottom-left).
Vec2 Placement(TextAlignment alignment, Vec2 box, Vec2 block)
{
    // The factor 0, 1 or 2 times half the free space gives start, middle or end. With a box of 200
    // x 100, a block of 80 x 20 and alignment 5 (column 2, band 1), the block goes to x = 120, y =
    // 40.
    const float x = (box.x - block.x) * 0.5f * static_cast<float>(Column(alignment));
    // The band counts from the top but y grows upwards, hence 2 minus the band.
    const float y = (box.y - block.y) * 0.5f * static_cast<float>(2 - Band(alignment));
    return {std::round(x), std::round(y)};
}

Rect UnitRegion(Vec2 position, Vec2 size, Vec2 box)
{
    return {{position.x / box.x, position.y / box.y}, {size.x / box.x, size.y / box.y}};
}

} // namespace

void SdlTextRenderer::Draw(const DrawCommand& command, const SdlQuad& quad)
{
    const Text& text = *command.TextSource;
    const int pixelSize = std::min(static_cast<int>(std::lround(text.FontSize * command.Scale)), MAX_PIXEL_SIZE);
    if (pixelSize < 1 || !m_fonts.IsAvailable())
        return;
    // The rectangle in pixels before the node's own scale and rotation, which the quad then applies.
    const Vec2 canvasSize = text.Transform().Size();
    // At least one pixel each way, because UnitRegion divides by the box.
    const Vec2 box = {std::max(canvasSize.x * command.Scale, 1.0f), std::max(canvasSize.y * command.Scale, 1.0f)};
    const bool outlined = text.OutlineWidth > 0.0f && text.Outline.a > 0.0f;
    // The wrap width enters the key only for wrapping text, so resizing the box of other texts
    // does not render them again. A visible outline is at least 1 pixel, since 0 in the key means
    // no outline.
    Key key{text.Value, pixelSize, text.Bold, text.WordWrap ? static_cast<int>(box.x) : 0,
        outlined ? std::max(static_cast<int>(std::lround(text.OutlineWidth * command.Scale)), 1) : 0,
        LineAlignment(text.Alignment)};
    const Entry* entry = Find(key);
    if (entry == nullptr)
        return;

    const Vec2 position = Placement(text.Alignment, box, entry->Fill.Size);
    // Whole-pixel placement keeps upright text crisp.
    const SDL_FPoint origin = quad.Map(UnitRegion(position, {}, box).position);
    // The whole quad is shifted, so fill and outline keep their distance.
    const SdlQuad snapped = quad.Moved({std::round(origin.x) - origin.x, std::round(origin.y) - origin.y});
    if (entry->Outline.Texture)
    {
        // The outline texture extends beyond the fill by its width on each side, so it starts that
        // much further left and down. Its alpha follows the tint so that both fade together.
        const float spread = static_cast<float>(key.Outline);
        Color outline = text.Outline;
        outline.a *= command.Tint.a;
        snapped.Draw(m_renderer, entry->Outline.Texture.get(),
            UnitRegion(position - Vec2{spread, spread}, entry->Outline.Size, box), WHOLE, ToSdl(outline));
    }
    snapped.Draw(m_renderer, entry->Fill.Texture.get(), UnitRegion(position, entry->Fill.Size, box), WHOLE, ToSdl(command.Tint));
}

void SdlTextRenderer::EndFrame()
{
    ++m_frame;
    // A text last drawn at frame 10 is dropped when the counter reaches 131.
    std::erase_if(m_cache, [this](const auto& item) { return m_frame - item.second.LastUsed > TEXT_IDLE_FRAMES; });
}

const SdlTextRenderer::Entry* SdlTextRenderer::Find(const Key& key)
{
    auto found = m_cache.find(key);
    if (found == m_cache.end())
    {
        // Without an outline layer the entry is still usable, as Draw checks for that texture;
        // without a fill nothing is cached and the next Draw tries again.
        Entry entry{RenderLayer(key, 0), key.Outline > 0 ? RenderLayer(key, key.Outline) : Layer{}, m_frame};
        if (!entry.Fill.Texture)
            return nullptr;
        found = m_cache.emplace(key, std::move(entry)).first;
    }
    found->second.LastUsed = m_frame;
    return &found->second;
}

SdlTextRenderer::Layer SdlTextRenderer::RenderLayer(const Key& key, int outline) const
{
    TTF_Font* font = m_fonts.Get(key.PixelSize, key.Bold, outline);
    if (font == nullptr)
        return {};
    // The alignment is state of the font object, so it is set before each rendering.
    TTF_SetFontWrappedAlign(font, key.LineAlignment);
    // White, so the draw colour tints it; a wrap width of 0 breaks lines only at newlines.
    SurfacePtr surface(TTF_RenderUTF8_Blended_Wrapped(font, key.Value.c_str(), {255, 255, 255, 255},
        static_cast<Uint32>(key.WrapWidth)));
    if (!surface)
        return {};
    TexturePtr texture(SDL_CreateTextureFromSurface(m_renderer, surface.get()));
    if (!texture)
        return {};
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return {std::move(texture), {static_cast<float>(surface->w), static_cast<float>(surface->h)}};
}

} // namespace bw
