#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace bw {

class Image;

// A page background whose texture scrolls with the page's horizontal position, so that a page sliding in drags
// its pattern along. The offset is kept here for the renderer; the engine's images do not scroll textures yet.
class MainPanelBackground : public Component
{
public:
    explicit MainPanelBackground(Image& image);

    void Initialize();
    Vec2 TextureOffset() const { return m_textureOffset; }

protected:
    void Update() override;

private:
    Image* m_image;
    float m_coefficient = 0.0f;
    float m_initialX = 0.0f;
    float m_lastX = 0.0f;
    bool m_initialized = false;
    Vec2 m_textureOffset;
};

} // namespace bw
