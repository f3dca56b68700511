#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace bw {

struct CameraShakeSettings;

// Shakes its node around the place it had when the component was added, so that a shake started during another
// one never drifts the screen away from where it belongs.
class CameraShake : public Component
{
public:
    // Cancels a running shake, puts the node back at rest and shakes it with the settings.
    void Shake(const CameraShakeSettings& settings);
    // Cancels a running shake and puts the node back at rest.
    void ResetToRest();

    Vec2 RestPosition() const { return m_restPosition; }

protected:
    void Awake() override;

private:
    Vec2 m_restPosition;
};

} // namespace bw
