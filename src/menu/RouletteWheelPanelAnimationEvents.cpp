/*
 * Plays one button sound for an animation event however many of the listed nodes are active, and
 * stays silent when the list is empty or holds only null or inactive nodes.
 */
#include "menu/RouletteWheelPanelAnimationEvents.h"

#include "engine/Node.h"
#include "services/sound/SoundManagerExt.h"

#include <algorithm>

namespace bw {

RouletteWheelPanelAnimationEvents::RouletteWheelPanelAnimationEvents(std::vector<Node*> objects)
    : m_objects(std::move(objects))
{
}

void RouletteWheelPanelAnimationEvents::OnPlayButtonAppearSound()
{
    const bool anyActive = std::any_of(
        m_objects.begin(), m_objects.end(), [](const Node* node) { return node != nullptr && node->ActiveInHierarchy(); });
    if (anyActive)
        SoundManagerExt::PlaySound(BUTTON_APPEAR_SOUND);
}

} // namespace bw
