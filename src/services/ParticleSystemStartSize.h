#pragma once

#include "engine/Component.h"

#include <vector>

namespace bw {

class ParticleSystem;

// Sets the start size of a group of particle systems at once, from the events of an effect's animation.
class ParticleSystemStartSize : public Component
{
public:
    explicit ParticleSystemStartSize(std::vector<ParticleSystem*> systems) : m_systems(std::move(systems)) {}

    void Set(float size);
    void Set3D(float x, float y);

private:
    std::vector<ParticleSystem*> m_systems;
};

} // namespace bw
