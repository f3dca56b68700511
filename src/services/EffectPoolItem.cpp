/*
 * Lets a spawned effect be set up by chained calls and brings it back to its pool. A lifetime
 * running out and a parent hiding both end in EffectsManager::Release, which calls Reset to drop
 * the subscription, the routines and the rotation. The remembered start speeds survive a Reset, so
 * the next user's multiplier applies to the same base.
 */
#include "services/EffectPoolItem.h"

#include "engine/AnimationPlayer.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ParticleSystem.h"
#include "services/EffectsManager.h"
#include "services/IEffectParent.h"

#include <vector>

namespace bw {

namespace {

// The speed remembered at the first change, or the current one remembered now.
template <class T>
float FirstSpeed(std::unordered_map<T*, float>& remembered, T* key, float current)
{
    // try_emplace keeps an existing entry: with a start speed of 2, a multiplier of 3 gives 6, and
    // a later one of 0.5 gives 1, not 3.
    return remembered.try_emplace(key, current).first->second;
}

template <class T>
std::vector<T*> Inside(const Node& node)
{
    std::vector<T*> found;
    node.GetComponentsInChildren<T>(found, true);
    return found;
}

} // namespace

EffectPoolItem::EffectPoolItem(std::string prototype, EffectsManager& pool)
    : m_prototype(std::move(prototype))
    , m_pool(&pool)
{
}

EffectPoolItem& EffectPoolItem::SetPosition(Vec2 worldPosition)
{
    Transform().SetWorldPosition(worldPosition);
    return *this;
}

EffectPoolItem& EffectPoolItem::SetRotation(float degrees)
{
    Transform().SetLocalRotation(degrees);
    return *this;
}

EffectPoolItem& EffectPoolItem::SetEffectParent(IEffectParent& parent)
{
    m_parentHide = parent.HideEvent().Subscribe([this] { OnEventHide(); });
    return *this;
}

EffectPoolItem& EffectPoolItem::SetSpeedMultiplier(float multiplier)
{
    for (ParticleSystem* system : Inside<ParticleSystem>(GetNode()))
        system->SimulationSpeed = FirstSpeed(m_particleSpeeds, system, system->SimulationSpeed) * multiplier;
    for (AnimationPlayer* animation : Inside<AnimationPlayer>(GetNode()))
    {
        animation->Play();
        if (AnimationClip* clip = animation->DefaultClip())
            clip->Speed = FirstSpeed(m_animationSpeeds, animation, clip->Speed) * multiplier;
    }
    return *this;
}

// A second call adds a routine and does not replace the first, so the shortest time wins; the
// release then stops the others through Reset.
EffectPoolItem& EffectPoolItem::SetLifetime(float seconds)
{
    StartRoutine(ReleaseAfter(seconds));
    return *this;
}

Routine EffectPoolItem::ReleaseAfter(float seconds)
{
    co_await WaitSeconds(seconds);
    if (m_pool != nullptr)
        m_pool->Release(*this);
}

void EffectPoolItem::OnEventHide()
{
    if (m_pool != nullptr)
        m_pool->Release(*this);
}

void EffectPoolItem::Reset()
{
    m_parentHide.Dispose();
    GetNode().StopAllRoutines();
    // A column's turn must not carry over to the next user of the instance.
    Transform().SetLocalRotation(m_templateRotation);
}

void EffectPoolItem::Destroy()
{
    // Set before the node goes, so that OnDestroy can tell this path from a destruction by anyone
    // else, which it logs.
    m_readyToDestroy = true;
    m_pool = nullptr;
    m_parentHide.Dispose();
    GetNode().Destroy();
}

void EffectPoolItem::Awake()
{
    m_templateRotation = Transform().LocalRotation();
}

void EffectPoolItem::OnDestroy()
{
    if (!m_readyToDestroy)
        Log::Error("EffectPoolItem {0} destroyed wrong way!", GetNode().Name());
}

} // namespace bw
