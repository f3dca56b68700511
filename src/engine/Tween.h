#pragma once

#include "engine/Ease.h"
#include "engine/Math.h"
#include "engine/Task.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace bw {

class CanvasGroup;
class Graphic;
class Node;
class TweenSequence;

namespace detail {
class TweenCore;
} // namespace detail

enum class LoopType : int
{
    // Every loop plays from the start value to the end value.
    Restart = 0,
    // Odd loops play backwards, so an even loop count ends where it began.
    Yoyo = 1,
    // Every loop continues from where the previous one ended, by the same change.
    Incremental = 2,
};

// A handle to an animation of one value over time. Copies share the animation; an empty handle ignores every
// call. Tweens are driven by the engine's TweenManager in the tween phase of the frame: a tween made now takes
// its first step in the next tween phase, and reads its start value then (after its delay), not when made.
//
// Property tweens ease out quadratically unless told otherwise; punches, shakes, timers and sequences run
// linearly. Callbacks never run for a tween whose target node is gone: it just stops.
class Tween
{
public:
    static constexpr int INFINITE_LOOPS = -1;

    Tween() = default;

    // Node properties. Positions are of the pivot; rotation is the local one, in degrees.
    static Tween Move(Node& target, Vec2 worldTarget, float duration);
    static Tween MoveAnchored(Node& target, Vec2 anchoredTarget, float duration);
    static Tween Scale(Node& target, Vec2 scale, float duration);
    static Tween Scale(Node& target, float uniformScale, float duration);
    static Tween Rotate(Node& target, float degrees, float duration);

    // Swings around the current value and settles back on it exactly. `vibrato` is how many times the swing
    // changes direction; `elasticity` (0 to 1) is how far it swings past the start, relative to the punch.
    // Position punches and shakes move the anchored position.
    static Tween PunchScale(Node& target, Vec2 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
    static Tween PunchScale(Node& target, float punch, float duration, int vibrato = 10, float elasticity = 1.0f);
    static Tween PunchPosition(Node& target, Vec2 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
    static Tween PunchRotation(Node& target, float degrees, float duration, int vibrato = 10, float elasticity = 1.0f);

    // Jitters around the current value and settles back on it exactly. `vibrato` is how many random swings are
    // made; `randomness` (0 to 180 degrees) is how far each swing may turn from the opposite of the last.
    static Tween ShakePosition(Node& target, float duration, Vec2 strength, int vibrato = 10,
        float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakePosition(Node& target, float duration, float strength, int vibrato = 10,
        float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeRotation(Node& target, float duration, float degrees, int vibrato = 10,
        float randomness = 90.0f, bool fadeOut = true);

    // Colour and opacity; the tween's target is the component's node.
    static Tween Fade(CanvasGroup& group, float alpha, float duration);
    static Tween Fade(Graphic& graphic, float alpha, float duration);
    static Tween ColorTo(Graphic& graphic, Color color, float duration);

    // Anything else: the setter receives every value. With a target, the tween stops when the node goes and
    // is found by Kill(target).
    static Tween Value(float from, float to, float duration, std::function<void(float)> setter,
        Node* target = nullptr);
    // A timer: nothing moves; use its callbacks or await it.
    static Tween Delay(float seconds);

    static TweenSequence Sequence();

    // Ends every tween of the running engine whose target is `target` (not tweens inside sequences), and
    // returns how many were ended. With `complete`, each jumps to its end value and completes first.
    static int Kill(const Node& target, bool complete = false);
    static int KillAll(bool complete = false);

    // Settings. Make them before the tween starts (delay, loops, From) or at any time (ease, callbacks).
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // count loops in all, INFINITE_LOOPS (or any negative count) for ever.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Runs on real time, unaffected by Time::TimeScale (for menus over a paused game).
    Tween& SetUnscaled(bool unscaled = true);
    // Plays from the given value to the current one instead: the target jumps to the given value at once.
    Tween& From();

    // After the delay, when the start value has been read.
    Tween& OnStart(std::function<void()> callback);
    // After every step that applied a value.
    Tween& OnUpdate(std::function<void()> callback);
    // Once, when the end value has been applied.
    Tween& OnComplete(std::function<void()> callback);
    // Once, when the tween ends however it ends (killed, or after OnComplete).
    Tween& OnKill(std::function<void()> callback);

    // Stops the tween where it is, or first jumps to the end value and completes with `complete`.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause();
    void Play();

    bool IsValid() const { return static_cast<bool>(m_core); }
    // Neither killed nor completed.
    bool IsActive() const;
    bool IsPlaying() const;
    // Seconds played after the delay, over all loops.
    float Elapsed() const;
    // The length of one loop; for a sequence, the span of its contents.
    float Duration() const;

    // Completes when the tween completes or is killed.
    Task<> AsTask() const;

protected:
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : m_core(std::move(core)) {}

    std::shared_ptr<detail::TweenCore> m_core;

private:
    friend class TweenSequence;
    static Tween Register(std::shared_ptr<detail::TweenCore> core);
};

// A timeline of tweens, intervals and callbacks, played as one tween. The tweens added are driven by the
// sequence from then on (the manager no longer steps them); add them before they have started and before
// the sequence has, and finish building a sequence before adding it to another.
class TweenSequence : public Tween
{
public:
    TweenSequence() = default;

    // After everything added so far.
    TweenSequence& Append(const Tween& tween);
    // At the same time as the last appended tween.
    TweenSequence& Join(const Tween& tween);
    TweenSequence& Insert(float atTime, const Tween& tween);
    TweenSequence& AppendInterval(float seconds);
    TweenSequence& AppendCallback(std::function<void()> callback);
    TweenSequence& InsertCallback(float atTime, std::function<void()> callback);

    // The settings of Tween, keeping the sequence type for chaining.
    TweenSequence& SetEase(Ease ease) { Tween::SetEase(ease); return *this; }
    TweenSequence& SetDelay(float seconds) { Tween::SetDelay(seconds); return *this; }
    TweenSequence& SetLoops(int count, LoopType type = LoopType::Restart)
    {
        Tween::SetLoops(count, type);
        return *this;
    }
    TweenSequence& SetUnscaled(bool unscaled = true) { Tween::SetUnscaled(unscaled); return *this; }
    TweenSequence& OnStart(std::function<void()> callback) { Tween::OnStart(std::move(callback)); return *this; }
    TweenSequence& OnUpdate(std::function<void()> callback) { Tween::OnUpdate(std::move(callback)); return *this; }
    TweenSequence& OnComplete(std::function<void()> callback) { Tween::OnComplete(std::move(callback)); return *this; }
    TweenSequence& OnKill(std::function<void()> callback) { Tween::OnKill(std::move(callback)); return *this; }

private:
    friend class Tween;
    explicit TweenSequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}
};

// Steps every running tween once per frame. The engine owns one; game code goes through Tween.
class TweenManager
{
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager of the running engine.
    static TweenManager& Current();

    void Update();
    // Kills every tween (their OnKill callbacks run) and lets go of them.
    void KillAll();
    // Tweens stepped by this manager, not counting those inside sequences.
    std::size_t ActiveCount() const;

private:
    friend class Tween;
    void Add(std::shared_ptr<detail::TweenCore> core);
    int KillMatching(const Node* target, bool complete);
    void RemoveEnded();

    std::vector<std::shared_ptr<detail::TweenCore>> m_tweens;
    std::vector<std::shared_ptr<detail::TweenCore>> m_retired;
    int m_busy = 0;
    TweenManager* m_previous = nullptr;
};

} // namespace bw
