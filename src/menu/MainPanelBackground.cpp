/*
 * Turns a background's horizontal movement into a texture offset. Initialize records the starting
 * position and the scale; until it succeeds, Update does nothing.
 */
#include "menu/MainPanelBackground.h"

#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace bw {

MainPanelBackground::MainPanelBackground(Image& image)
    : m_image(&image)
{
}

void MainPanelBackground::Initialize()
{
    if (!m_image->Picture || m_image->Picture->Width() <= 0)
    {
        Log::Error("The menu background on '{0}' has no picture to scroll", GetNode().Name());
        return;
    }
    RectTransform& rect = m_image->Transform();
    // A 1080 wide rect, a 540 wide picture and a border scale of 1 give 2, so moving 108 to the
    // right yields an offset of -0.2.
    m_coefficient = rect.Size().x / static_cast<float>(m_image->Picture->Width()) * m_image->BorderScale;
    m_initialX = m_lastX = rect.AnchoredPosition().x;
    m_textureOffset = Vec2::Zero();
    m_initialized = true;
}

void MainPanelBackground::Update()
{
    if (!m_initialized)
        return;
    RectTransform& rect = m_image->Transform();
    const float x = rect.AnchoredPosition().x;
    const float width = rect.Size().x;
    if (x == m_lastX || width <= 0.0f)
        return;
    m_lastX = x;
    m_textureOffset = {-((x - m_initialX) / width * m_coefficient), 0.0f};
}

} // namespace bw
