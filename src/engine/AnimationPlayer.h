#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

class CanvasGroup;

enum class AnimatedProperty : int
{
    // Added to the node's anchored position, so whoever places the node keeps its place.
    OffsetX = 0,
    OffsetY = 1,
    // Uniform local scale.
    Scale = 2,
    // Degrees added to the node's local rotation.
    Rotation = 3,
    // Opacity of a group on the node (added when a clip needs one).
    Alpha = 4,
};

struct AnimationKey
{
    float Time = 0.0f;
    float Value = 0.0f;
};

// One property over time, linear between keys (sorted by time) and held before the first and after the last.
struct AnimationTrack
{
    AnimatedProperty Property = AnimatedProperty::Scale;
    std::vector<AnimationKey> Keys;

    float Evaluate(float time) const;
};

// A callback at a time of a clip, run once each time playback passes it.
struct AnimationEvent
{
    float Time = 0.0f;
    std::function<void()> Callback;
};

struct AnimationClip
{
    std::string Name;
    float Length = 1.0f;
    bool Loop = false;
    // The playback speed of this clip, changed by whoever speeds effects up.
    float Speed = 1.0f;
    std::vector<AnimationTrack> Tracks;
    std::vector<AnimationEvent> Events;
};

// Plays keyframed clips on its node, advanced by frame time: one clip at a time, by name or the default clip
// (the first one added), with looping and events.
class AnimationPlayer : public Component
{
public:
    // Plays the default clip whenever the node becomes active.
    bool PlayAutomatically = true;

    void AddClip(AnimationClip clip);
    AnimationClip* Clip(std::string_view name);
    AnimationClip* DefaultClip();

    // Starts the default clip from its beginning, unless it is already playing.
    void Play();
    // The same for a clip by name; an unknown name logs an error and changes nothing.
    void Play(std::string_view name);
    // Keeps the pose reached.
    void Stop();
    bool IsPlaying() const { return m_playing; }
    // Seconds into the playing (or last played) clip.
    float PlaybackTime() const { return m_time; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    static constexpr std::size_t NONE = static_cast<std::size_t>(-1);

    void Begin(std::size_t clipIndex);
    // Runs the events in [from, to), or [from, to] for the end of a clip; false if one of them changed playback.
    bool RunEvents(float from, float to, bool includeEnd);
    void Sample(float time);
    void RemoveOffsets();

    std::vector<AnimationClip> m_clips;
    std::size_t m_current = NONE;
    float m_time = 0.0f;
    bool m_playing = false;
    std::uint64_t m_playCount = 0;
    Vec2 m_appliedOffset;
    float m_appliedRotation = 0.0f;
    CanvasGroup* m_group = nullptr;
};

} // namespace bw
