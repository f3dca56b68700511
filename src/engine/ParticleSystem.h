#pragma once

#include "engine/Component.h"
#include "engine/Graphics.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

#include <vector>

namespace bw {

class Node;

// Two bounds: a value drawn uniformly between them, or the value at birth and at death of a particle.
struct ParticleRange
{
    float Min = 0.0f;
    float Max = 0.0f;
};

// Emits short-lived quads from its node: plain coloured squares, or a sprite. Each particle gets its own speed,
// direction, spin, lifetime, size and colour; gravity pulls it down, and it resizes and fades over its life.
// Particles live in the node's local space, so an effect moves with its node. They are child nodes with an
// Image, kept for reuse once dead: repeated bursts of the same size allocate nothing.
class ParticleSystem : public Component
{
public:
    // Looks. Without a picture the particles are plain squares of their colour.
    SpritePtr Picture;
    ImageMaterial Material = ImageMaterial::Default;
    // One of these is drawn for every particle.
    std::vector<Color> StartColors = {Color::White()};
    // Canvas units, times a factor drawn from StartSizeScale.
    Vec2 StartSize = {24.0f, 24.0f};
    ParticleRange StartSizeScale = {1.0f, 1.0f};
    // Factors of the start size and of the colour's alpha, from birth to death.
    ParticleRange SizeOverLife = {1.0f, 1.0f};
    ParticleRange AlphaOverLife = {1.0f, 0.0f};

    // Motion. Directions are in degrees counter-clockwise from the right; Spread is the width of the cone.
    ParticleRange StartSpeed = {100.0f, 300.0f};
    ParticleRange StartLifetime = {0.5f, 1.0f};
    ParticleRange StartRotation = {0.0f, 0.0f};
    ParticleRange RotationSpeed = {0.0f, 0.0f};
    float Direction = 90.0f;
    float Spread = 360.0f;
    // Particles are born anywhere in a box of this size centred on the node's origin.
    Vec2 EmitterSize = {0.0f, 0.0f};
    // Canvas units per second squared, pulling down.
    float Gravity = 0.0f;

    // Emission: a burst at the start of every cycle and a steady rate during it.
    int BurstCount = 20;
    float Rate = 0.0f;
    float Duration = 1.0f;
    bool Loop = false;
    bool PlayOnEnable = true;
    int MaxParticles = 256;
    // Multiplies the time the whole system runs on.
    float SimulationSpeed = 1.0f;

    // Starts a new emission cycle; the burst goes out in the next update, with the settings in force then.
    void Play();
    // Ends emission; the living particles play out.
    void Stop();
    // Removes every living particle at once.
    void Clear();
    void Emit(int count);

    bool IsEmitting() const { return m_emitting; }
    // Emitting, or with particles still alive.
    bool IsAlive() const { return m_emitting || !m_live.empty(); }
    int ParticleCount() const { return static_cast<int>(m_live.size()); }

protected:
    void OnEnable() override;
    void Update() override;

private:
    struct Body
    {
        Node* Quad = nullptr;
        Image* Look = nullptr;
    };
    struct Particle
    {
        Body Shape;
        Vec2 Position;
        Vec2 Velocity;
        Vec2 Size;
        Color Tint;
        float Rotation = 0.0f;
        float Spin = 0.0f;
        float Age = 0.0f;
        float Lifetime = 0.0f;
    };

    void Simulate(float deltaTime);
    void RunEmission(float deltaTime);
    void Spawn();
    Body TakeBody();
    void Kill(std::size_t index);
    void Present(const Particle& particle) const;

    std::vector<Particle> m_live;
    std::vector<Body> m_free;
    bool m_emitting = false;
    bool m_burstPending = false;
    float m_cycleTime = 0.0f;
    float m_rateCarry = 0.0f;
};

} // namespace bw
