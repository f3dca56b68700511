/*
 * Each Update of a playing clip advances its time, poses the node and runs the events the step
 * passed. Play and OnEnable both start playback through Begin, which raises m_playCount so that
 * RunEvents can notice a callback that started a clip. Sample adds offset and rotation to wherever
 * the node stands and remembers the amounts, so that the next sample or RemoveOffsets can take
 * them away again. The current clip is kept as an index, because adding clips can move the vector.
 */
#include "engine/AnimationPlayer.h"

#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Time.h"

#include <algorithm>

namespace bw {

float AnimationTrack::Evaluate(float time) const
{
    if (Keys.empty())
        return 0.0f;
    if (time <= Keys.front().Time)
        return Keys.front().Value;
    // The first key at or after the time ends the segment, so the keys must be sorted. With keys
    // (0, 0) and (2, 10), time 0.5 gives the fraction 0.25 and the value 2.5. Where two keys share
    // a time, the earlier one counts at exactly that moment.
    for (std::size_t i = 1; i < Keys.size(); ++i)
    {
        const AnimationKey& next = Keys[i];
        if (time > next.Time)
            continue;
        const AnimationKey& previous = Keys[i - 1];
        const float span = next.Time - previous.Time;
        return span > 0.0f ? Lerp(previous.Value, next.Value, (time - previous.Time) / span) : next.Value;
    }
    return Keys.back().Value;
}

// Growing the vector can invalidate pointers that Clip and DefaultClip returned earlier.
void AnimationPlayer::AddClip(AnimationClip clip)
{
    m_clips.push_back(std::move(clip));
}

AnimationClip* AnimationPlayer::Clip(std::string_view name)
{
    auto it = std::find_if(m_clips.begin(), m_clips.end(), [name](const AnimationClip& clip) { return clip.Name == name; });
    return it != m_clips.end() ? &*it : nullptr;
}

AnimationClip* AnimationPlayer::DefaultClip()
{
    return m_clips.empty() ? nullptr : &m_clips.front();
}

void AnimationPlayer::Play()
{
    if (!m_clips.empty())
        Play(m_clips.front().Name);
}

void AnimationPlayer::Play(std::string_view name)
{
    const AnimationClip* clip = Clip(name);
    if (clip == nullptr)
    {
        Log::Error("There is no animation clip named '{0}' on '{1}'", name, GetNode().Name());
        return;
    }
    const auto index = static_cast<std::size_t>(clip - m_clips.data());
    // A clip that was stopped or has ended starts over, even though it is still the current one.
    if (m_playing && m_current == index)
        return;
    Begin(index);
}

void AnimationPlayer::Stop()
{
    m_playing = false;
}

void AnimationPlayer::OnEnable()
{
    if (PlayAutomatically && !m_clips.empty())
        Begin(0);
}

void AnimationPlayer::OnDisable()
{
    // A pooled effect comes back to where it was put, not where its last offset left it.
    m_playing = false;
    RemoveOffsets();
}

void AnimationPlayer::Update()
{
    if (!m_playing)
        return;
    const AnimationClip& clip = m_clips[m_current];
    // Copied, because an event callback may add clips and leave the reference dangling while the
    // loop still needs the length.
    const float length = clip.Length;
    float to = m_time + Time::DeltaTime() * std::max(clip.Speed, 0.0f);
    // A looping clip without a length takes the one-shot path below, since the wrapping loop would
    // never end on it.
    if (clip.Loop && length > 0.0f)
    {
        // With length 1, time 0.9 and a step of 0.3, this runs the events in [0.9, 1) and wraps to
        // 0.2; the call after the loop then runs those in [0, 0.2).
        while (to >= length)
        {
            if (!RunEvents(m_time, length, false))
                return;
            to -= length;
            m_time = 0.0f;
        }
        if (!RunEvents(m_time, to, false))
            return;
        m_time = to;
        Sample(m_time);
        return;
    }
    const bool finished = to >= length;
    const float from = m_time;
    m_time = std::min(to, length);
    Sample(m_time);
    // If a callback started another clip, RunEvents returns false and the new playback is not
    // switched off here.
    if (RunEvents(from, m_time, finished) && finished)
        m_playing = false;
}

void AnimationPlayer::Begin(std::size_t clipIndex)
{
    m_current = clipIndex;
    m_time = 0.0f;
    m_playing = true;
    ++m_playCount;
    const auto& tracks = m_clips[clipIndex].Tracks;
    const bool fades = std::any_of(tracks.begin(), tracks.end(),
        [](const AnimationTrack& track) { return track.Property == AnimatedProperty::Alpha; });
    if (fades && m_group == nullptr)
    {
        m_group = GetNode().GetComponent<CanvasGroup>();
        if (m_group == nullptr)
            m_group = &GetNode().AddComponent<CanvasGroup>();
    }
    // Shows the first pose at once; events at time 0 wait for the next Update.
    Sample(0.0f);
}

bool AnimationPlayer::RunEvents(float from, float to, bool includeEnd)
{
    const std::size_t clipIndex = m_current;
    const std::uint64_t playCount = m_playCount;
    // Indices, not references: a callback may add clips.
    for (std::size_t i = 0; i < m_clips[clipIndex].Events.size(); ++i)
    {
        const AnimationEvent& event = m_clips[clipIndex].Events[i];
        const bool inside = event.Time >= from && (event.Time < to || (includeEnd && event.Time <= to));
        if (!inside || !event.Callback)
            continue;
        // The copy keeps the function alive while it runs, even if it adds clips and so moves the
        // stored event.
        auto callback = event.Callback;
        callback();
        if (m_playCount != playCount || !m_playing)
            return false;
    }
    return true;
}

void AnimationPlayer::Sample(float time)
{
    Vec2 offset;
    float rotation = 0.0f;
    for (const AnimationTrack& track : m_clips[m_current].Tracks)
    {
        if (track.Keys.empty())
            continue;
        const float value = track.Evaluate(time);
        switch (track.Property)
        {
        case AnimatedProperty::OffsetX: offset.x = value; break;
        case AnimatedProperty::OffsetY: offset.y = value; break;
        case AnimatedProperty::Scale: Transform().SetLocalScale(value); break;
        case AnimatedProperty::Rotation: rotation = value; break;
        case AnimatedProperty::Alpha: m_group->Alpha = value; break;
        }
    }
    // Only the change since the last sample is added: with 5 applied and 8 wanted the node moves
    // by 3, and moves made by others survive. A clip without offset keys yields 0, which takes
    // back what the clip before it added.
    RectTransform& transform = Transform();
    transform.SetAnchoredPosition(transform.AnchoredPosition() + offset - m_appliedOffset);
    transform.SetLocalRotation(transform.LocalRotation() + rotation - m_appliedRotation);
    m_appliedOffset = offset;
    m_appliedRotation = rotation;
}

void AnimationPlayer::RemoveOffsets()
{
    RectTransform& transform = Transform();
    transform.SetAnchoredPosition(transform.AnchoredPosition() - m_appliedOffset);
    transform.SetLocalRotation(transform.LocalRotation() - m_appliedRotation);
    m_appliedOffset = {};
    m_appliedRotation = 0.0f;
}

} // namespace bw
