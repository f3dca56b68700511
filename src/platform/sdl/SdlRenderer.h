#pragma once

#include "engine/DrawList.h"
#include "platform/sdl/SdlQuad.h"
#include "platform/sdl/SdlTextRenderer.h"
#include "platform/sdl/SdlTextureCache.h"

namespace bw {

// Puts the engine's draw list on an SDL render target: the canvas letterboxed on a dark background, images as
// textured or solid quads, texts through the text renderer. Presenting is left to the caller.
class SdlRenderer final : public Renderer
{
public:
    static constexpr SDL_Color LETTERBOX = {0x0B, 0x12, 0x30, 0xFF};

    SdlRenderer(SDL_Renderer* renderer, SdlFonts& fonts);

    void Render(const DrawList& drawList) override;
    // Forgets every texture, for when the device lost them.
    void ReleaseTextures();

private:
    void DrawImage(const DrawCommand& command, const SdlQuad& quad);
    void DrawSliced(const DrawCommand& command, const SdlQuad& quad, SDL_Texture* texture, SDL_Color colour) const;
    void ClipToCanvas(int width, int height) const;

    SDL_Renderer* m_renderer;
    SdlFonts& m_fonts;
    SdlTextureCache m_textures;
    SdlTextRenderer m_text;
};

} // namespace bw
