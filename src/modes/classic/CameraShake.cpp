/*
 * Shakes a node by tweens around the position stored in Awake, returning it there before each new
 * shake.
 */
#include "modes/classic/CameraShake.h"

#include "engine/Node.h"
#include "engine/Tween.h"
#include "services/VisualEffectsConfig.h"

namespace bw {

void CameraShake::Awake()
{
    m_restPosition = Transform().AnchoredPosition();
}

void CameraShake::ResetToRest()
{
    // Killed first, as a live tween would move the node off again.
    Tween::Kill(GetNode());
    Transform().SetAnchoredPosition(m_restPosition);
}

void CameraShake::Shake(const CameraShakeSettings& settings)
{
    ResetToRest();
    Tween::ShakePosition(GetNode(), settings.duration, settings.strenght, settings.vibrato, settings.randomness);
}

} // namespace bw
