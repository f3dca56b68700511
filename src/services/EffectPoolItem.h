#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Observable.h"
#include "engine/Routine.h"

#include <string>
#include <unordered_map>

namespace bw {

class AnimationPlayer;
class EffectsManager;
class IEffectParent;
class ParticleSystem;

// Added to every pooled effect instance: the template it was made from and the settings its users chain
// after EffectsManager::Spawn.
class EffectPoolItem : public Component
{
public:
    EffectPoolItem(std::string prototype, EffectsManager& pool);

    // The template the instance was made from; its pool's key.
    const std::string& Prototype() const { return m_prototype; }

    EffectPoolItem& SetPosition(Vec2 worldPosition);
    // Local rotation, in degrees.
    EffectPoolItem& SetRotation(float degrees);
    // The instance goes back to the pool when the parent hides.
    EffectPoolItem& SetEffectParent(IEffectParent& parent);
    // Speeds every particle system and animation inside up from the speeds they had before the first call,
    // so repeated calls never compound.
    EffectPoolItem& SetSpeedMultiplier(float multiplier);
    // Goes back to the pool after this many seconds.
    EffectPoolItem& SetLifetime(float seconds);

    void OnEventHide();
    // Forgets the owner and stops every sequence on the instance, so a pending lifetime cannot release it later.
    void Reset();
    // Destroys the instance's object, as only the pool should.
    void Destroy();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Routine ReleaseAfter(float seconds);

    std::string m_prototype;
    EffectsManager* m_pool;
    Disposable m_parentHide;
    bool m_readyToDestroy = false;
    float m_templateRotation = 0.0f;
    std::unordered_map<ParticleSystem*, float> m_particleSpeeds;
    std::unordered_map<AnimationPlayer*, float> m_animationSpeeds;
};

} // namespace bw
