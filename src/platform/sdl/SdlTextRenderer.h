#pragma once

#include "engine/DrawList.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlQuad.h"

#include <compare>
#include <cstdint>
#include <map>
#include <string>

namespace bw {

// Draws text commands: each distinct text is rendered once to a texture and reused while it stays on screen.
class SdlTextRenderer
{
public:
    SdlTextRenderer(SDL_Renderer* renderer, const SdlFonts& fonts) : m_renderer(renderer), m_fonts(fonts) {}

    void Draw(const DrawCommand& command, const SdlQuad& quad);
    // Drops the textures of texts not drawn for a while.
    void EndFrame();
    void Clear() { m_cache.clear(); }

private:
    struct Key
    {
        std::string Value;
        int PixelSize = 0;
        bool Bold = false;
        int WrapWidth = 0;
        int Outline = 0;
        int LineAlignment = 0;
        auto operator<=>(const Key&) const = default;
    };
    struct Layer
    {
        TexturePtr Texture;
        Vec2 Size;
    };
    struct Entry
    {
        Layer Fill;
        Layer Outline;
        std::uint64_t LastUsed = 0;
    };

    const Entry* Find(const Key& key);
    Layer RenderLayer(const Key& key, int outline) const;

    SDL_Renderer* m_renderer;
    const SdlFonts& m_fonts;
    std::map<Key, Entry> m_cache;
    std::uint64_t m_frame = 0;
};

} // namespace bw
