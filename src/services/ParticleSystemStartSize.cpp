/*
 * Writes one start size to each system of the list, skipping null entries; a single value serves
 * for both axes.
 */
#include "services/ParticleSystemStartSize.h"

#include "engine/ParticleSystem.h"

namespace bw {

void ParticleSystemStartSize::Set(float size)
{
    Set3D(size, size);
}

void ParticleSystemStartSize::Set3D(float x, float y)
{
    for (ParticleSystem* system : m_systems)
        if (system != nullptr)
            system->StartSize = {x, y};
}

} // namespace bw
