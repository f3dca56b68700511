#pragma once

#include "engine/Component.h"

namespace bw {

// On the burst that a cleared gem plays on the field: its animation calls OnSpawnGem at the moment the gem
// should leave for its counter.
class FlyingGemEffect : public Component
{
public:
    bool SpawnGem = false;

    void OnSpawnGem() { SpawnGem = true; }
};

} // namespace bw
