/*
 * Keeps up to two textures per sprite ID, one in colour and one in grey, each uploaded when Get
 * first asks for it. An entry watches its sprite through a weak pointer, so the cache does not
 * keep sprites alive and EvictDead can tell which entries to drop.
 */
#include "platform/sdl/SdlTextureCache.h"

#include "engine/Log.h"

#include <cmath>
#include <vector>

namespace bw {

namespace {

std::uint32_t Luminance(std::uint32_t pixel)
{
    // Red is the lowest byte. The weights add up to 1, so the grey value fits in a byte; alpha
    // stays as it was.
    const float r = static_cast<float>(pixel & 0xFFu);
    const float g = static_cast<float>((pixel >> 8) & 0xFFu);
    const float b = static_cast<float>((pixel >> 16) & 0xFFu);
    const auto grey = static_cast<std::uint32_t>(std::lround(0.299f * r + 0.587f * g + 0.114f * b));
    return (pixel & 0xFF000000u) | (grey << 16) | (grey << 8) | grey;
}

} // namespace

SDL_Texture* SdlTextureCache::Get(const SpritePtr& sprite, bool grey)
{
    Entry& entry = m_entries[sprite->Id()];
    if (entry.Failed)
        return nullptr;
    entry.Owner = sprite;
    TexturePtr& texture = grey ? entry.Grey : entry.Colour;
    if (!texture)
    {
        texture = Upload(*sprite, grey);
        // The flag covers both versions: after a failure Get returns null for either until the
        // entry is removed.
        entry.Failed = !texture;
    }
    return texture.get();
}

void SdlTextureCache::EvictDead()
{
    std::erase_if(m_entries, [](const auto& item) { return item.second.Owner.expired(); });
}

TexturePtr SdlTextureCache::Upload(const Sprite& sprite, bool grey) const
{
    // ABGR8888 is a packed format: 0xAABBGGRR, exactly the sprite's layout.
    TexturePtr texture(SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, sprite.Width(), sprite.Height()));
    if (!texture)
    {
        Log::Error("Cannot upload the sprite '{0}' ({1}x{2}): {3}", sprite.Name(), sprite.Width(), sprite.Height(), SDL_GetError());
        return nullptr;
    }
    // Declared outside the branch because the pixel pointer may refer to it until the upload.
    std::vector<std::uint32_t> greyPixels;
    const std::uint32_t* pixels = sprite.Pixels().data();
    if (grey)
    {
        greyPixels.reserve(sprite.Pixels().size());
        for (const std::uint32_t pixel : sprite.Pixels())
            greyPixels.push_back(Luminance(pixel));
        pixels = greyPixels.data();
    }
    // The pitch is in bytes: 4 per pixel, with no padding between rows.
    SDL_UpdateTexture(texture.get(), nullptr, pixels, sprite.Width() * 4);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return texture;
}

} // namespace bw
