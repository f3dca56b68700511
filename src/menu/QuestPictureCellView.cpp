/*
 * Switches two nested nodes to show a picture cell as absent, as a placeholder or as a revealed
 * tile. Setup puts the tile back to hidden, so SetVisible has to come after it.
 */
#include "menu/QuestPictureCellView.h"

#include "engine/Graphics.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Tween.h"

namespace bw {

QuestPictureCellView::QuestPictureCellView(Node& root, Node& visibleRoot, Image& image)
    : m_root(&root)
    , m_visibleRoot(&visibleRoot)
    , m_image(&image)
{
}

void QuestPictureCellView::Setup(bool active, std::optional<Color> color)
{
    m_root->SetActive(active);
    m_visibleRoot->SetActive(false);
    if (color)
        m_image->Tint = *color;
}

void QuestPictureCellView::SetVisible(bool immediately)
{
    m_visibleRoot->SetActive(true);
    if (immediately)
        return;
    // An earlier tween still running on the node would fight over the scale, so it is stopped
    // before the tile restarts from zero.
    Tween::Kill(*m_visibleRoot);
    m_visibleRoot->Transform().SetLocalScale(0.0f);
    Tween::Scale(*m_visibleRoot, 1.0f, APPEAR_TIME)
        .SetDelay(Random::Range(0.0f, MAX_APPEAR_DELAY))
        .SetEase(Ease::OutBack);
}

bool QuestPictureCellView::IsRevealed() const
{
    return m_visibleRoot->ActiveInHierarchy();
}

} // namespace bw
