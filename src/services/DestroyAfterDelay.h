#pragma once

#include "engine/Component.h"

namespace bw {

// Destroys its own object a while after it was made; for effects that are not pooled.
class DestroyAfterDelay : public Component
{
public:
    explicit DestroyAfterDelay(float delay = 4.0f) : m_delay(delay) {}

protected:
    void Update() override;

private:
    float m_delay;
    float m_elapsed = 0.0f;
};

} // namespace bw
