#pragma once

#include "engine/Sprite.h"
#include "platform/sdl/SdlHandles.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace bw {

// The textures of the sprites drawn so far, uploaded on first use and dropped once their sprite is gone.
class SdlTextureCache
{
public:
    explicit SdlTextureCache(SDL_Renderer* renderer) : m_renderer(renderer) {}

    // Null when the upload failed (logged once per sprite).
    SDL_Texture* Get(const SpritePtr& sprite, bool grey);
    void EvictDead();
    // After a device reset every texture is gone.
    void Clear() { m_entries.clear(); }

private:
    struct Entry
    {
        std::weak_ptr<const Sprite> Owner;
        TexturePtr Colour;
        TexturePtr Grey;
        bool Failed = false;
    };

    TexturePtr Upload(const Sprite& sprite, bool grey) const;

    SDL_Renderer* m_renderer;
    std::unordered_map<std::uint64_t, Entry> m_entries;
};

} // namespace bw
