/*
 * Each update ages and moves the living particles, then emits new ones. Play and Stop only set
 * flags that the next update reads, while Emit spawns at once, even when emission is stopped. A
 * particle's quad is a child node that moves between the live list and the free list, so Spawn
 * takes a body back before it creates one. Present is the single place where a particle's state
 * reaches its node.
 */
#include "engine/ParticleSystem.h"

#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>

namespace bw {

namespace {

float Draw(const ParticleRange& range)
{
    return Random::Range(range.Min, range.Max);
}

float Across(const ParticleRange& range, float t)
{
    return Lerp(range.Min, range.Max, t);
}

} // namespace

void ParticleSystem::Play()
{
    m_emitting = true;
    m_burstPending = true;
    m_cycleTime = 0.0f;
    m_rateCarry = 0.0f;
}

// The living particles are left to Simulate, which runs whether or not the system is emitting.
void ParticleSystem::Stop()
{
    m_emitting = false;
    m_burstPending = false;
}

void ParticleSystem::Clear()
{
    while (!m_live.empty())
        Kill(m_live.size() - 1);
}

void ParticleSystem::Emit(int count)
{
    // Lowering MaxParticles below the living count gives a negative room, clamped to zero. With
    // 250 of 256 alive, Emit(20) spawns 6; the rest are dropped, not queued.
    const int room = std::max(MaxParticles - ParticleCount(), 0);
    for (int i = std::min(count, room); i > 0; --i)
        Spawn();
}

void ParticleSystem::OnEnable()
{
    if (!PlayOnEnable)
        return;
    // Particles left from an earlier enable go first, so the effect restarts empty.
    Clear();
    Play();
}

void ParticleSystem::Update()
{
    // A negative speed counts as zero, which freezes motion and the rate, though a pending burst
    // still goes out.
    const float deltaTime = Time::DeltaTime() * std::max(SimulationSpeed, 0.0f);
    // Older particles move first, so the ones born this frame show their birth state.
    Simulate(deltaTime);
    RunEmission(deltaTime);
}

void ParticleSystem::Simulate(float deltaTime)
{
    // Runs from the back because Kill moves the last particle into the freed place, and that one
    // has already been simulated this frame.
    for (std::size_t i = m_live.size(); i-- > 0;)
    {
        Particle& particle = m_live[i];
        particle.Age += deltaTime;
        if (particle.Age >= particle.Lifetime)
        {
            Kill(i);
            continue;
        }
        // Velocity changes before position, so this frame's gravity already affects this frame's
        // move.
        particle.Velocity.y -= Gravity * deltaTime;
        particle.Position += particle.Velocity * deltaTime;
        particle.Rotation += particle.Spin * deltaTime;
        Present(particle);
    }
}

void ParticleSystem::RunEmission(float deltaTime)
{
    if (!m_emitting)
        return;
    if (m_burstPending)
    {
        m_burstPending = false;
        Emit(BurstCount);
    }
    // The fraction is carried over, so low rates still emit. At Rate 10 and steps of 0.016 s each
    // update adds 0.16; the seventh reaches 1.12, emits one and keeps 0.12.
    m_rateCarry += Rate * deltaTime;
    const float whole = std::floor(m_rateCarry);
    m_rateCarry -= whole;
    Emit(static_cast<int>(whole));

    m_cycleTime += deltaTime;
    if (m_cycleTime < Duration)
        return;
    if (Loop && Duration > 0.0f)
    {
        // The overshoot carries into the next cycle: 1.05 s with a Duration of 1 leaves 0.05. A
        // Duration of zero never gets here, as fmod would give NaN.
        m_cycleTime = std::fmod(m_cycleTime, Duration);
        m_burstPending = true;
    }
    else
    {
        m_emitting = false;
    }
}

void ParticleSystem::Spawn()
{
    Particle particle;
    particle.Shape = TakeBody();
    particle.Position = {Random::Range(-0.5f, 0.5f) * EmitterSize.x, Random::Range(-0.5f, 0.5f) * EmitterSize.y};
    const float angle = (Direction + Random::Range(-0.5f, 0.5f) * Spread) * DEG_TO_RAD;
    const float speed = Draw(StartSpeed);
    particle.Velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    particle.Size = StartSize * Draw(StartSizeScale);
    particle.Tint = StartColors.empty()
        ? Color::White()
        : StartColors[static_cast<std::size_t>(Random::Range(0, static_cast<int>(StartColors.size())))];
    particle.Rotation = Draw(StartRotation);
    particle.Spin = Draw(RotationSpeed);
    particle.Lifetime = Draw(StartLifetime);

    particle.Shape.Look->Picture = Picture;
    particle.Shape.Look->Material = Material;
    particle.Shape.Quad->Transform().SetPivot(Vec2::Half());
    particle.Shape.Quad->SetActive(true);
    Present(particle);
    m_live.push_back(particle);
}

// The last freed body is reused first. Spawn sets its picture, material, pivot and active state
// again, so nothing from its former particle stays.
ParticleSystem::Body ParticleSystem::TakeBody()
{
    if (!m_free.empty())
    {
        const Body body = m_free.back();
        m_free.pop_back();
        return body;
    }
    Node& quad = GetNode().CreateChild("Particle");
    auto& look = quad.AddComponent<Image>();
    look.RaycastTarget = false;
    return {&quad, &look};
}

void ParticleSystem::Kill(std::size_t index)
{
    // The quad is only hidden, and its body must be saved before the last particle overwrites this
    // entry.
    m_live[index].Shape.Quad->SetActive(false);
    m_free.push_back(m_live[index].Shape);
    m_live[index] = m_live.back();
    m_live.pop_back();
}

void ParticleSystem::Present(const Particle& particle) const
{
    // A lifetime of zero counts as fully aged, which avoids a division by zero.
    const float life = particle.Lifetime > 0.0f ? Clamp01(particle.Age / particle.Lifetime) : 1.0f;
    // Anchored at the system's pivot, a particle's anchored position is its position in the system's space.
    RectTransform& quad = particle.Shape.Quad->Transform();
    quad.SetAnchors(Transform().Pivot(), Transform().Pivot());
    quad.SetAnchoredPosition(particle.Position);
    quad.SetSizeDelta(particle.Size * Across(SizeOverLife, life));
    quad.SetLocalRotation(particle.Rotation);
    // Scales the birth tint, which stays unchanged, so the fade does not compound: alpha 0.8 at
    // half life, fading from 1 to 0, shows 0.4.
    particle.Shape.Look->Tint = particle.Tint.WithAlpha(particle.Tint.a * Across(AlphaOverLife, life));
}

} // namespace bw
