/*
 * Animates values over time. The Tween factories wrap a property, a setter or a plain wait in a
 * TweenCore and register it with the current TweenManager, whose Update moves the runnable cores
 * on by the frame step. A core waits out its delay, then goes through Begin, ApplyCycle and Finish
 * to End, while its subclasses turn progress into values. A sequence takes cores over, marks them
 * Nested so that the manager leaves them alone, and seeks them along its own timeline. Callbacks
 * may kill or make tweens in the middle of a pass, so cores test whether they have ended and the
 * manager puts off removal.
 */
#include "engine/Tween.h"

#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Time.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

namespace bw {

namespace {

// The manager made last. Each one puts its predecessor back when it is destroyed, so managers must
// go in the reverse order of their creation.
TweenManager* s_current = nullptr;

// Frame steps are floats: summed over a tween they land a hair either side of its end. Within this, it has ended.
constexpr double TIME_EPSILON = 1e-5;
// The default for property and value tweens; punches, shakes, delays and sequences start out
// linear.
constexpr Ease PROPERTY_EASE = Ease::OutQuad;
constexpr std::uint64_t SHAKE_SEED = 0x5eed5eedu;

// Callbacks are shared so that one may replace or release itself (or its tween) while it runs.
using Callback = std::shared_ptr<const std::function<void()>>;
using Setter = std::shared_ptr<const std::function<void(float)>>;

Callback MakeCallback(std::function<void()> callback)
{
    // An empty function becomes a null pointer, so setting one clears the callback.
    return callback ? std::make_shared<const std::function<void()>>(std::move(callback)) : nullptr;
}

// Progress runs past 1 in incremental loops: a quarter of the way through the third loop it is
// 2.25 with a linear ease.
template <class T>
T Interpolate(const T& from, const T& to, float progress)
{
    // Exact ends: a finished tween holds its end value to the bit, whatever the arithmetic.
    if (progress == 0.0f)
        return from;
    if (progress == 1.0f)
        return to;
    return Lerp(from, to, progress);
}

// Shakes draw from a generator of their own: they must not shift the game's random draws, and stay repeatable.
RandomStream& ShakeRandom()
{
    static RandomStream generator(SHAKE_SEED);
    return generator;
}

} // namespace

namespace detail {

// The shared state behind Tween handles: timing, loops and callbacks. Subclasses read and write the value.
class TweenCore
{
public:
    // A negative duration counts as 0. Such a tween finishes on its first step past the delay,
    // even when it is set to loop for ever.
    TweenCore(float duration, Ease ease) : Duration(std::max(static_cast<double>(duration), 0.0)), EaseType(ease) {}
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    double Duration;
    Ease EaseType;
    double Delay = 0.0;
    // A negative count repeats without end, provided that a cycle has any length.
    int Loops = 1;
    LoopType Loop = LoopType::Restart;
    bool Unscaled = false;
    bool Paused = false;
    // Driven by a sequence rather than by the manager.
    bool Nested = false;
    NodeRef Target;
    // Tells a tween that was never given a target from one whose target is gone, which must stop.
    bool HasTarget = false;
    Callback OnStart;
    Callback OnUpdate;
    Callback OnComplete;
    Callback OnKill;

    void SetTarget(const Node& node)
    {
        Target = node.Ref();
        HasTarget = true;
    }
    bool TargetAlive() const
    {
        if (!HasTarget)
            return true;
        const Node* node = Target.Get();
        return node != nullptr && !node->IsDestroyed();
    }

    bool HasBegun() const { return m_begun; }
    bool IsEnded() const { return m_ended; }
    // A completed child of a sequence is inactive but not ended, and Goto can make it active
    // again.
    bool IsActive() const { return !m_killed && !m_completed && !m_ended; }
    bool IsRunnable() const { return IsActive() && !Paused && !Nested; }
    double Position() const { return m_position; }
    double Played() const { return std::max(0.0, m_position - Delay); }

    // Not const, because a sequence may have to lay out its entries to answer.
    virtual double CycleDuration() { return Duration; }
    // The delay counts once, not per loop: a delay of 0.5 s and three cycles of 2 s make 6.5 s.
    double TotalDuration()
    {
        return Loops < 0 ? std::numeric_limits<double>::infinity() : Delay + CycleDuration() * Loops;
    }

    void Advance(double step) { Goto(m_position + step); }

    // Shows the tween as it is `time` seconds after it started (its delay included). Sequences also go back.
    void Goto(double time)
    {
        // Completion is not a reason to stop here: a sequence may seek a completed child back into
        // its middle.
        if (m_killed || m_ended)
            return;
        if (!TargetAlive())
        {
            KillSilently();
            return;
        }
        m_position = std::max(time, 0.0);
        // Exactly at the delay the tween has not begun, so time 0 starts nothing even without a
        // delay. One that had begun has been moved back by its sequence and shows its start value
        // again.
        if (m_position <= Delay)
        {
            if (m_begun)
                Rewind();
            return;
        }
        if (!m_begun && !Begin())
            return;
        const double played = m_position - Delay;
        const double cycle = CycleDuration();
        // With three loops of 0.1 s, 0.299995 s played already counts as the end; without the
        // tolerance, rounding in the steps could cost an extra frame.
        if (cycle <= 0.0 || (Loops >= 0 && played >= cycle * Loops - TIME_EPSILON))
        {
            Finish();
            return;
        }
        m_completed = false;
        // 5 s into cycles of 2 s gives index 2, and a local time of 0.5 below. The cap is applied
        // before the cast, since a double too large for an int has no defined conversion, and it
        // leaves room for the m_cycle + 1 in GotoEnd.
        const int index = static_cast<int>(std::min(std::floor(played / cycle), static_cast<double>(INT_MAX - 1)));
        MoveToCycle(index);
        // Crossing loops of a sequence runs its callbacks, and one of them may have ended this
        // tween.
        if (m_ended)
            return;
        ApplyCycle(index, std::clamp(played / cycle - index, 0.0, 1.0));
        Fire(OnUpdate);
    }

    // Jumps to the end value and completes, starting first if it had not.
    void GotoEnd()
    {
        if (m_killed || m_ended || m_completed)
            return;
        if (!TargetAlive())
        {
            KillSilently();
            return;
        }
        if (!m_begun && !Begin())
            return;
        const double cycle = CycleDuration();
        // An endless tween has no total, so it goes to the end of the loop it is in: at index 2,
        // with cycles of 1 s and no delay, that is 3 s.
        const double end = Loops >= 0 ? TotalDuration() : Delay + cycle * (m_cycle + 1);
        m_position = std::max(m_position, end);
        Finish();
    }

    void Kill(bool complete)
    {
        if (m_killed || m_ended)
            return;
        if (complete && !m_completed)
            GotoEnd();
        // Completing normally ends the tween as well, and OnKill has then run. A nested tween
        // completes without ending, so it goes on to be ended below.
        if (m_ended)
            return;
        m_killed = true;
        End();
    }

    // For a target that is gone: Fire skips the callbacks, so none touches it.
    void KillSilently()
    {
        if (m_ended)
            return;
        m_killed = true;
        End();
    }

    // The source is made when somebody first asks. Its task completes both when the tween finishes
    // and when it is killed, so a waiter cannot tell the two apart by it.
    Task<> DoneTask()
    {
        if (m_ended || m_completed)
            return Task<>::Completed();
        if (!m_done)
            m_done.emplace();
        return m_done->GetTask();
    }

    // Plays from the given value to the current one; false where that means nothing.
    virtual bool MakeFrom() { return false; }

    // Breaks the cycles of callbacks that hold handles to their own tween, once it is over.
    virtual void ReleaseCallbacks()
    {
        OnStart.reset();
        OnUpdate.reset();
        OnComplete.reset();
        OnKill.reset();
    }

protected:
    // Reads what the tween starts from. Begin calls it once the delay is over, so changes made to
    // the value during the delay count.
    virtual void Capture() {}
    // Shows loop `index` at `local` (0 to 1) of its length.
    virtual void ApplyCycle(int index, double local)
    {
        // Time is mirrored before easing, so a Yoyo loop retraces its own curve: local 0.25 of
        // loop 1 is shown as 0.75.
        const auto t = static_cast<float>(IsBackward(index) ? 1.0 - local : local);
        ApplyProgress(Evaluate(EaseType, t), Loop == LoopType::Incremental ? index : 0);
    }
    // Does nothing here, which lets a plain TweenCore serve as a delay.
    virtual void ApplyProgress(float /*eased*/, int /*increments*/) {}
    virtual bool NeedsCycleCrossings() const { return false; }
    virtual void OnEnded() {}

    bool IsBackward(int index) const { return Loop == LoopType::Yoyo && index % 2 != 0; }

    // Runs a callback unless the target is gone; false once the tween has ended (the callback may end it).
    bool Fire(const Callback& callback)
    {
        if (callback && *callback && TargetAlive())
        {
            const Callback running = callback;
            (*running)();
        }
        return !m_ended;
    }

private:
    // False means that the caller must not go on: OnStart stopped the tween, or its target is
    // gone.
    bool Begin()
    {
        Capture();
        // Set before OnStart runs, so that From or SetDelay called from it is refused.
        m_begun = true;
        if (!Fire(OnStart))
            return false;
        if (!TargetAlive())
        {
            KillSilently();
            return false;
        }
        return IsActive();
    }

    void Finish()
    {
        // Loops count from 0, so three of them end at index 2; an endless tween stays in its
        // present loop. The end of an odd Yoyo loop is the start value, so two Yoyo loops finish
        // where they began.
        const int last = Loops >= 0 ? std::max(Loops, 1) - 1 : m_cycle;
        MoveToCycle(last);
        if (m_ended)
            return;
        ApplyCycle(last, 1.0);
        // Set first, so that completing again from a callback does nothing.
        m_completed = true;
        // The last step counts as an update too. If either callback kills the tween, End has
        // already completed the task.
        if (!Fire(OnUpdate) || !Fire(OnComplete))
            return;
        CompleteTask();
        // A sequence's contents end with the sequence: it may bring them back when it loops.
        if (!Nested)
            End();
    }

    // Keeps m_begun and the captured start, so that playing forwards again neither runs OnStart
    // twice nor reads a value that the tween itself wrote.
    void Rewind()
    {
        m_completed = false;
        MoveToCycle(0);
        if (!m_ended)
            ApplyCycle(0, 0.0);
    }

    // Passes through the ends of the loops in between, which only matters to the callbacks inside sequences.
    void MoveToCycle(int index)
    {
        if (!NeedsCycleCrossings())
        {
            m_cycle = index;
            return;
        }
        while (m_cycle < index && !m_ended)
        {
            // Going from loop 0 to loop 2 shows the end of 0, the start and the end of 1, then the
            // start of 2, so entries in a loop that one long step skips still get their turn.
            ApplyCycle(m_cycle, 1.0);
            ++m_cycle;
            ApplyCycle(m_cycle, 0.0);
        }
        while (m_cycle > index && !m_ended)
        {
            ApplyCycle(m_cycle, 0.0);
            --m_cycle;
            ApplyCycle(m_cycle, 1.0);
        }
    }

    void End()
    {
        if (m_ended)
            return;
        // Set before any callback runs, so that killing the tween again from one does nothing.
        m_ended = true;
        // A sequence ends its children here, so their OnKill callbacks come before its own.
        OnEnded();
        Fire(OnKill);
        CompleteTask();
    }

    void CompleteTask()
    {
        if (m_done && !m_done->IsCompleted())
            m_done->SetResult();
    }

    double m_position = 0.0;
    // The loop shown last, counted from 0.
    int m_cycle = 0;
    bool m_begun = false;
    // Completed means standing at the end value and can be undone by a seek; ended is final.
    // Outside a sequence the first leads on to the second.
    bool m_completed = false;
    bool m_killed = false;
    bool m_ended = false;
    std::optional<TaskSource<>> m_done;
};

} // namespace detail

namespace {

using detail::TweenCore;

// Where a tween writes: Get and Set one value of a node or component.
struct WorldPositionProperty
{
    // Not owned. Goto and GotoEnd test the target node before a value is read or written through
    // this pointer.
    Node* Target;
    Vec2 Get() const { return Target->Transform().WorldPosition(); }
    void Set(Vec2 value) const { Target->Transform().SetWorldPosition(value); }
};

struct AnchoredPositionProperty
{
    Node* Target;
    Vec2 Get() const { return Target->Transform().AnchoredPosition(); }
    void Set(Vec2 value) const { Target->Transform().SetAnchoredPosition(value); }
};

struct ScaleProperty
{
    Node* Target;
    Vec2 Get() const { return Target->Transform().LocalScale(); }
    void Set(Vec2 value) const { Target->Transform().SetLocalScale(value); }
};

struct RotationProperty
{
    Node* Target;
    float Get() const { return Target->Transform().LocalRotation(); }
    void Set(float value) const { Target->Transform().SetLocalRotation(value); }
};

struct GroupAlphaProperty
{
    CanvasGroup* Target;
    float Get() const { return Target->Alpha; }
    void Set(float value) const { Target->Alpha = value; }
};

struct TintAlphaProperty
{
    Graphic* Target;
    float Get() const { return Target->Tint.a; }
    void Set(float value) const { Target->Tint.a = value; }
};

struct TintProperty
{
    Graphic* Target;
    Color Get() const { return Target->Tint; }
    void Set(Color value) const { Target->Tint = value; }
};

// The type that Get returns, so each tween keeps its values in the type of its property.
template <class Property>
using ValueOf = decltype(std::declval<const Property&>().Get());

// From the value found at the start to a fixed end value.
template <class Property>
class PropertyTween final : public TweenCore
{
public:
    using Value = ValueOf<Property>;

    PropertyTween(Property property, Value end, float duration)
        : TweenCore(duration, PROPERTY_EASE), m_property(property), m_end(end)
    {
    }

    // Swaps the ends and shows the new start at once, before any delay. A group at alpha 1 with a
    // Fade to 0 jumps to 0 and plays back to 1. A second call changes nothing, so the ends are not
    // swapped back.
    bool MakeFrom() override
    {
        if (m_hasStart)
            return true;
        m_start = m_end;
        m_end = m_property.Get();
        m_hasStart = true;
        m_property.Set(m_start);
        return true;
    }

protected:
    void Capture() override
    {
        // After From the start is fixed, whatever was written to the property since.
        if (!m_hasStart)
            m_start = m_property.Get();
    }
    void ApplyProgress(float eased, int increments) override
    {
        m_property.Set(Interpolate(m_start, m_end, eased + static_cast<float>(increments)));
    }

private:
    Property m_property;
    Value m_start{};
    Value m_end;
    bool m_hasStart = false;
};

// A decaying swing around the start value.
template <class Property>
class PunchTween final : public TweenCore
{
public:
    using Value = ValueOf<Property>;

    PunchTween(Property property, Value punch, float duration, int vibrato, float elasticity)
        : TweenCore(duration, Ease::Linear)
        , m_property(property)
        , m_punch(punch)
        , m_vibrato(static_cast<float>(std::max(vibrato, 1)))
        , m_elasticity(Clamp01(elasticity))
    {
    }

protected:
    void Capture() override { m_start = m_property.Get(); }
    void ApplyProgress(float eased, int /*increments*/) override
    {
        // Both ends write the captured value itself rather than a sum that rounding could move off
        // it.
        if (eased <= 0.0f || eased >= 1.0f)
            m_property.Set(m_start);
        else
            m_property.Set(m_start + m_punch * Swing(eased));
    }

private:
    // Vibrato counts half waves: with 10, the sine crosses zero every tenth of the duration. The
    // swing shrinks evenly with time, so its first peak, at 0.05, reaches 0.95 of the punch.
    // Elasticity scales the half waves on the far side of the start value, and 0 removes them.
    float Swing(float t) const
    {
        const float wave = std::sin(PI * m_vibrato * t);
        return (1.0f - t) * (wave < 0.0f ? wave * m_elasticity : wave);
    }

    Property m_property;
    Value m_punch;
    float m_vibrato;
    float m_elasticity;
    Value m_start{};
};

// Through offsets drawn in advance, from rest back to rest.
template <class Property>
class ShakeTween final : public TweenCore
{
public:
    using Value = ValueOf<Property>;

    // Needs at least two offsets, as ApplyProgress subtracts 2 from their number. The two
    // functions that draw them return three or more.
    ShakeTween(Property property, std::vector<Value> offsets, float duration)
        : TweenCore(duration, Ease::Linear), m_property(property), m_offsets(std::move(offsets))
    {
    }

protected:
    void Capture() override { m_start = m_property.Get(); }
    void ApplyProgress(float eased, int /*increments*/) override
    {
        if (eased <= 0.0f || eased >= 1.0f)
        {
            m_property.Set(m_start);
            return;
        }
        // With 12 offsets, half of the time gives 5.5: halfway between offsets 5 and 6. The
        // minimum below keeps index + 1 inside the list when rounding brings the product up to the
        // last index.
        const float scaled = eased * static_cast<float>(m_offsets.size() - 1);
        const std::size_t index = std::min(static_cast<std::size_t>(scaled), m_offsets.size() - 2);
        const float within = scaled - static_cast<float>(index);
        m_property.Set(m_start + Lerp(m_offsets[index], m_offsets[index + 1], within));
    }

private:
    Property m_property;
    std::vector<Value> m_offsets;
    Value m_start{};
};

// Hands the eased number to a function instead of a property. Both ends are known from the start,
// so there is nothing to capture.
class ValueTween final : public TweenCore
{
public:
    ValueTween(float from, float to, float duration, std::function<void(float)> setter)
        : TweenCore(duration, PROPERTY_EASE)
        , m_from(from)
        , m_to(to)
        , m_setter(setter ? std::make_shared<const std::function<void(float)>>(std::move(setter)) : nullptr)
    {
    }

    bool MakeFrom() override
    {
        if (m_reversed)
            return true;
        // Set before the setter runs, so that a setter calling From does not swap the ends back.
        m_reversed = true;
        std::swap(m_from, m_to);
        Call(m_from);
        return true;
    }
    void ReleaseCallbacks() override
    {
        TweenCore::ReleaseCallbacks();
        m_setter.reset();
    }

protected:
    void ApplyProgress(float eased, int increments) override
    {
        Call(Interpolate(m_from, m_to, eased + static_cast<float>(increments)));
    }

private:
    void Call(float value) const
    {
        const Setter running = m_setter;
        if (running && *running)
            (*running)(value);
    }

    float m_from;
    float m_to;
    Setter m_setter;
    bool m_reversed = false;
};

// Plays child tweens and callbacks on one timeline. Entries are collected until it starts; Capture
// then fixes their times and sorts them, and from there ApplyCycle turns progress into a time and
// SeekTo brings the entries to it, forwards or backwards. Duration stays 0 here, because the
// length comes from Layout.
class SequenceCore final : public TweenCore
{
public:
    enum class Placement : int
    {
        Append = 0,
        Join = 1,
        Insert = 2,
        // A callback after everything so far, which does not move where Join goes.
        AtEnd = 3,
        Interval = 4,
    };

    SequenceCore() : TweenCore(0.0f, Ease::Linear) {}

    void Add(Placement placement, double at, const std::shared_ptr<TweenCore>& child, Callback callback)
    {
        // A refused child is not marked as nested, so it stays with the manager and plays by
        // itself. An empty tween handle is accepted and makes an entry that takes no time.
        if (!CanChange() || (child && !CanTake(*child)))
            return;
        // From here on the manager skips the child and drops it at its next clean-up, and the
        // entry's shared pointer keeps it alive.
        if (child)
            child->Nested = true;
        m_entries.push_back({placement, std::max(at, 0.0), child, std::move(callback)});
    }

    double CycleDuration() override
    {
        // Laid out afresh on each call until the start, since entries may be added and children
        // may still get other delays or loops.
        if (!m_frozen)
            Layout();
        return m_length;
    }

    void ReleaseCallbacks() override
    {
        // Nested children have left the manager's list, so their callbacks are released through
        // the sequence.
        TweenCore::ReleaseCallbacks();
        for (Entry& entry : m_entries)
        {
            entry.Action.reset();
            if (entry.Child)
                entry.Child->ReleaseCallbacks();
        }
    }

protected:
    void Capture() override
    {
        // Must come before Layout: an endless child has an infinite total, which would make the
        // whole sequence infinite and leave the entries appended after it without a turn.
        for (Entry& entry : m_entries)
            if (entry.Child && entry.Child->Loops < 0)
            {
                Log::Error("A tween looping for ever cannot be part of a sequence; it plays once");
                entry.Child->Loops = 1;
            }
        Layout();
        // Layout depends on the order in which entries were added, which the sort below destroys.
        // Freezing keeps CycleDuration from laying out the sorted list.
        m_frozen = true;
        // Forwards, earlier entries go first (ties in the order added); backwards, the reverse.
        std::stable_sort(m_entries.begin(), m_entries.end(),
            [](const Entry& left, const Entry& right) { return left.Start < right.Start; });
    }

    void ApplyCycle(int index, double local) override
    {
        const double t = IsBackward(index) ? 1.0 - local : local;
        // Linear time stays in double precision, so that entries land on the frames their times say.
        const double eased
            = EaseType == Ease::Linear ? t : static_cast<double>(Evaluate(EaseType, static_cast<float>(t)));
        // At the end even when the sequence is empty, so that callbacks at its only instant run.
        SeekTo(std::clamp(eased * m_length, 0.0, m_length), eased >= 1.0);
    }

    bool NeedsCycleCrossings() const override { return true; }

    void OnEnded() override
    {
        // Completed children are still open at this point, because Finish leaves nested tweens
        // unended; killing them runs their OnKill and completes their tasks.
        for (Entry& entry : m_entries)
            if (entry.Child)
                entry.Child->Kill(false);
    }

private:
    struct Entry
    {
        Placement Place;
        // The time of an Insert or the length of an Interval; the other placements ignore it.
        double At;
        std::shared_ptr<TweenCore> Child;
        Callback Action;
        // Set by Layout, like Total: where the entry begins on the timeline and how long it lasts,
        // a child's delay and loops included.
        double Start = 0.0;
        double Total = 0.0;
        // Where the child was last shown, and whether the sequence has passed this entry's end.
        double Last = 0.0;
        bool Done = false;
    };

    // Refusing a nested sequence also rules out cycles of ownership: once A is in B, B cannot be
    // added to A.
    bool CanChange() const
    {
        if (HasBegun() || IsEnded())
            Log::Error("A sequence cannot change once it has started");
        else if (Nested)
            Log::Error("A sequence cannot change once it is part of another sequence");
        else
            return true;
        return false;
    }

    // The test of the position catches a child that is still waiting out its delay, which HasBegun
    // does not report.
    bool CanTake(const TweenCore& child) const
    {
        if (&child == this)
            Log::Error("A sequence cannot contain itself");
        else if (child.Nested)
            Log::Error("A tween can be part of one sequence only");
        else if (child.HasBegun() || child.IsEnded() || child.Position() > 0.0)
            Log::Error("A tween that has already started cannot be added to a sequence");
        else
            return true;
        return false;
    }

    // Walks the entries in the order added. Append 1 s, Join 2 s, Append 1 s gives starts of 0, 0
    // and 2 and a length of 3. A Join with no Append before it starts at 0.
    void Layout()
    {
        double length = 0.0;
        double appendStart = 0.0;
        for (Entry& entry : m_entries)
        {
            entry.Total = entry.Child ? entry.Child->TotalDuration() : 0.0;
            switch (entry.Place)
            {
            case Placement::Append:
                entry.Start = length;
                appendStart = length;
                break;
            case Placement::Join: entry.Start = appendStart; break;
            case Placement::Insert: entry.Start = entry.At; break;
            case Placement::AtEnd: entry.Start = length; break;
            // Moves the end but not appendStart, so a Join after an interval still starts together
            // with the last appended tween.
            case Placement::Interval:
                entry.Start = length;
                entry.Total = entry.At;
                break;
            }
            // The latest end so far, which is where the next Append goes: a 1 s tween inserted at
            // 5 in a shorter sequence puts it at 6.
            length = std::max(length, entry.Start + entry.Total);
        }
        m_length = length;
    }

    // Nothing counts as passed at the very start, so a restarted loop passes its first entries again.
    bool Passed(const Entry& entry, double time) const
    {
        // A callback has no length and so passes at its start, while a child passes at its end.
        return (time > 0.0 || m_atEnd) && time >= entry.Start + entry.Total - TIME_EPSILON;
    }

    void SeekTo(double time, bool atEnd)
    {
        // An unchanged time counts as forwards, so that entries due at this instant are still
        // passed when the end is reached without any movement.
        const bool forward = time >= m_time;
        m_time = time;
        // Set before the entries are walked, because Passed reads it.
        m_atEnd = atEnd;
        if (forward)
            SeekForward(time);
        else
            SeekBackward(time);
    }

    void SeekForward(double time)
    {
        for (Entry& entry : m_entries)
        {
            const bool passed = Passed(entry, time);
            if (entry.Action && passed && !entry.Done)
            {
                // Marked before it runs: if the callback completes the sequence, the seek to the
                // end comes through here again and would run it twice.
                entry.Done = true;
                Fire(entry.Action);
            }
            else if (entry.Child && passed && !entry.Done)
            {
                entry.Done = true;
                entry.Last = entry.Total;
                // A child that a long step jumps over entirely still starts, shows its exact end
                // value and runs its OnComplete.
                entry.Child->GotoEnd();
            }
            else if (entry.Child && !passed)
                ShowChild(entry, time);
            // A callback may have ended the sequence, and its children with it, so the remaining
            // entries must not be shown.
            if (IsEnded())
                return;
        }
    }

    void SeekBackward(double time)
    {
        for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
        {
            Entry& entry = *it;
            // Entries that are still behind the new time stay done and untouched. The others are
            // opened again, so their callbacks run on the next way forwards but not on the way
            // back.
            if (Passed(entry, time))
                continue;
            if (entry.Child && entry.Done)
                entry.Last = -1.0;
            entry.Done = false;
            if (entry.Child)
                ShowChild(entry, time);
            if (IsEnded())
                return;
        }
    }

    // Only a child whose own time changes is touched, so that children animating the same value in turn
    // do not overwrite each other.
    void ShowChild(Entry& entry, double time)
    {
        // 3 s into the sequence, a 4 s child that starts at 2 s is 1 s in. Before its start a
        // child is held at 0, which is also the initial Last, so one that has not had its turn is
        // not touched.
        const double local = std::clamp(time - entry.Start, 0.0, entry.Total);
        if (local == entry.Last)
            return;
        entry.Last = local;
        entry.Child->Goto(local);
    }

    std::vector<Entry> m_entries;
    double m_length = 0.0;
    double m_time = 0.0;
    bool m_atEnd = false;
    bool m_frozen = false;
};

std::shared_ptr<TweenCore> Targeted(std::shared_ptr<TweenCore> core, const Node& target)
{
    core->SetTarget(target);
    return core;
}

// Draws one offset per swing, each roughly opposite the one before. A vibrato below 1 counts as 1.
std::vector<Vec2> PositionShakeOffsets(Vec2 strength, int vibrato, float randomness, bool fadeOut)
{
    RandomStream& random = ShakeRandom();
    const int swings = std::max(vibrato, 1);
    // In degrees to either side: 0 keeps the shake on one line, 180 lets the next swing go in any
    // direction.
    const float spread = std::clamp(randomness, 0.0f, 180.0f);
    // At rest, then each swing, then at rest again.
    std::vector<Vec2> offsets(static_cast<std::size_t>(swings) + 2);
    float angle = random.Range(0.0f, 360.0f);
    for (int i = 1; i <= swings; ++i)
    {
        // Four swings get 1, 0.75, 0.5 and 0.25 of the strength. The last is not 0, because the
        // rest entry after it brings the value home.
        const float fade = fadeOut ? 1.0f - static_cast<float>(i - 1) / static_cast<float>(swings) : 1.0f;
        const float radians = angle * DEG_TO_RAD;
        offsets[static_cast<std::size_t>(i)]
            = {std::cos(radians) * strength.x * fade, std::sin(radians) * strength.y * fade};
        angle += 180.0f + random.Range(-spread, spread);
    }
    return offsets;
}

// Swings change sides strictly, and the first side is drawn. Randomness can only weaken a swing
// here: 90 gives a spread of 0.5, so a drawn value of 0.4 leaves 0.8 of it.
std::vector<float> RotationShakeOffsets(float degrees, int vibrato, float randomness, bool fadeOut)
{
    RandomStream& random = ShakeRandom();
    const int swings = std::max(vibrato, 1);
    const float spread = std::clamp(randomness, 0.0f, 180.0f) / 180.0f;
    std::vector<float> offsets(static_cast<std::size_t>(swings) + 2);
    float sign = random.Value() < 0.5f ? -1.0f : 1.0f;
    for (int i = 1; i <= swings; ++i)
    {
        const float fade = fadeOut ? 1.0f - static_cast<float>(i - 1) / static_cast<float>(swings) : 1.0f;
        offsets[static_cast<std::size_t>(i)] = sign * degrees * fade * (1.0f - spread * random.Value());
        sign = -sign;
    }
    return offsets;
}

} // namespace

// ---- Tween: factories ----

Tween Tween::Register(std::shared_ptr<detail::TweenCore> core)
{
    // The manager and the handle share the core, so dropping the handle does not stop the tween.
    // Current throws when there is no manager.
    TweenManager::Current().Add(core);
    return Tween(std::move(core));
}

Tween Tween::Move(Node& target, Vec2 worldTarget, float duration)
{
    return Register(Targeted(
        std::make_shared<PropertyTween<WorldPositionProperty>>(WorldPositionProperty{&target}, worldTarget, duration),
        target));
}

Tween Tween::MoveAnchored(Node& target, Vec2 anchoredTarget, float duration)
{
    return Register(Targeted(std::make_shared<PropertyTween<AnchoredPositionProperty>>(
                                 AnchoredPositionProperty{&target}, anchoredTarget, duration),
        target));
}

Tween Tween::Scale(Node& target, Vec2 scale, float duration)
{
    return Register(
        Targeted(std::make_shared<PropertyTween<ScaleProperty>>(ScaleProperty{&target}, scale, duration), target));
}

Tween Tween::Scale(Node& target, float uniformScale, float duration)
{
    return Scale(target, Vec2{uniformScale, uniformScale}, duration);
}

Tween Tween::Rotate(Node& target, float degrees, float duration)
{
    return Register(Targeted(
        std::make_shared<PropertyTween<RotationProperty>>(RotationProperty{&target}, degrees, duration), target));
}

Tween Tween::PunchScale(Node& target, Vec2 punch, float duration, int vibrato, float elasticity)
{
    return Register(Targeted(
        std::make_shared<PunchTween<ScaleProperty>>(ScaleProperty{&target}, punch, duration, vibrato, elasticity),
        target));
}

Tween Tween::PunchScale(Node& target, float punch, float duration, int vibrato, float elasticity)
{
    return PunchScale(target, Vec2{punch, punch}, duration, vibrato, elasticity);
}

Tween Tween::PunchPosition(Node& target, Vec2 punch, float duration, int vibrato, float elasticity)
{
    return Register(Targeted(std::make_shared<PunchTween<AnchoredPositionProperty>>(
                                 AnchoredPositionProperty{&target}, punch, duration, vibrato, elasticity),
        target));
}

Tween Tween::PunchRotation(Node& target, float degrees, float duration, int vibrato, float elasticity)
{
    return Register(Targeted(std::make_shared<PunchTween<RotationProperty>>(
                                 RotationProperty{&target}, degrees, duration, vibrato, elasticity),
        target));
}

// The offsets are drawn when the tween is made, not when it starts, so the order in which shakes
// are created decides the numbers they get.
Tween Tween::ShakePosition(Node& target, float duration, Vec2 strength, int vibrato, float randomness, bool fadeOut)
{
    return Register(Targeted(std::make_shared<ShakeTween<AnchoredPositionProperty>>(AnchoredPositionProperty{&target},
                                 PositionShakeOffsets(strength, vibrato, randomness, fadeOut), duration),
        target));
}

Tween Tween::ShakePosition(Node& target, float duration, float strength, int vibrato, float randomness, bool fadeOut)
{
    return ShakePosition(target, duration, Vec2{strength, strength}, vibrato, randomness, fadeOut);
}

Tween Tween::ShakeRotation(Node& target, float duration, float degrees, int vibrato, float randomness, bool fadeOut)
{
    return Register(Targeted(std::make_shared<ShakeTween<RotationProperty>>(RotationProperty{&target},
                                 RotationShakeOffsets(degrees, vibrato, randomness, fadeOut), duration),
        target));
}

// The target is the node that holds the component, so killing the tweens of that node stops this
// fade too.
Tween Tween::Fade(CanvasGroup& group, float alpha, float duration)
{
    return Register(Targeted(
        std::make_shared<PropertyTween<GroupAlphaProperty>>(GroupAlphaProperty{&group}, alpha, duration),
        group.GetNode()));
}

Tween Tween::Fade(Graphic& graphic, float alpha, float duration)
{
    return Register(Targeted(
        std::make_shared<PropertyTween<TintAlphaProperty>>(TintAlphaProperty{&graphic}, alpha, duration),
        graphic.GetNode()));
}

Tween Tween::ColorTo(Graphic& graphic, Color color, float duration)
{
    return Register(Targeted(
        std::make_shared<PropertyTween<TintProperty>>(TintProperty{&graphic}, color, duration), graphic.GetNode()));
}

Tween Tween::Value(float from, float to, float duration, std::function<void(float)> setter, Node* target)
{
    auto core = std::make_shared<ValueTween>(from, to, duration, std::move(setter));
    // Without a target nothing stops the tween when objects used by the setter go away, so the
    // caller must kill it first.
    if (target != nullptr)
        core->SetTarget(*target);
    return Register(std::move(core));
}

Tween Tween::Delay(float seconds)
{
    return Register(std::make_shared<TweenCore>(seconds, Ease::Linear));
}

// Registered like other tweens, so it begins once updates carry it past its delay; its entries
// must be in place by then.
TweenSequence Tween::Sequence()
{
    auto core = std::make_shared<SequenceCore>();
    TweenManager::Current().Add(core);
    return TweenSequence(std::move(core));
}

int Tween::Kill(const Node& target, bool complete)
{
    // Tolerated without an engine: components may clean up while the engine goes away.
    return s_current != nullptr ? s_current->KillMatching(&target, complete) : 0;
}

int Tween::KillAll(bool complete)
{
    return s_current != nullptr ? s_current->KillMatching(nullptr, complete) : 0;
}

// ---- Tween: settings and control ----

Tween& Tween::SetEase(Ease ease)
{
    if (m_core)
        m_core->EaseType = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds)
{
    // Played time is the position less the delay, so a change halfway would make the value jump.
    if (m_core && m_core->HasBegun())
        Log::Error("A tween's delay cannot change once it has started");
    else if (m_core)
        m_core->Delay = std::max(static_cast<double>(seconds), 0.0);
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type)
{
    if (m_core)
    {
        // Zero counts as one loop, and any negative count as endless.
        m_core->Loops = count < 0 ? INFINITE_LOOPS : std::max(count, 1);
        m_core->Loop = type;
    }
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled)
{
    if (m_core)
        m_core->Unscaled = unscaled;
    return *this;
}

Tween& Tween::From()
{
    if (!m_core || !m_core->IsActive())
        return *this;
    // The value found now becomes the end, so the tween must not have moved it yet. MakeFrom is
    // called within the condition below and does the swap there.
    if (m_core->HasBegun())
        Log::Error("From() must be set before the tween starts");
    else if (m_core->TargetAlive() && !m_core->MakeFrom())
        Log::Error("From() applies to property and value tweens only");
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback)
{
    // On an ended tween it would not run, and the handle would keep alive whatever it captured.
    // The other three setters follow the same rule.
    if (m_core && !m_core->IsEnded())
        m_core->OnStart = MakeCallback(std::move(callback));
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback)
{
    if (m_core && !m_core->IsEnded())
        m_core->OnUpdate = MakeCallback(std::move(callback));
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback)
{
    if (m_core && !m_core->IsEnded())
        m_core->OnComplete = MakeCallback(std::move(callback));
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback)
{
    if (m_core && !m_core->IsEnded())
        m_core->OnKill = MakeCallback(std::move(callback));
    return *this;
}

void Tween::Kill(bool complete)
{
    if (m_core)
        m_core->Kill(complete);
}

void Tween::Pause()
{
    // Heeded by the manager's pass alone: a child paused by its handle still moves with its
    // sequence.
    if (m_core)
        m_core->Paused = true;
}

void Tween::Play()
{
    if (m_core)
        m_core->Paused = false;
}

bool Tween::IsActive() const
{
    return m_core && m_core->IsActive();
}

bool Tween::IsPlaying() const
{
    return IsActive() && !m_core->Paused;
}

float Tween::Elapsed() const
{
    return m_core ? static_cast<float>(m_core->Played()) : 0.0f;
}

float Tween::Duration() const
{
    // One cycle, without delay or repeats. For a sequence that has not started it is the length of
    // the entries added so far.
    return m_core ? static_cast<float>(m_core->CycleDuration()) : 0.0f;
}

Task<> Tween::AsTask() const
{
    return m_core ? m_core->DoneTask() : Task<>::Completed();
}

// ---- TweenSequence ----

namespace {

SequenceCore* AsSequence(const std::shared_ptr<TweenCore>& core)
{
    // A TweenSequence is only ever made around a SequenceCore.
    return static_cast<SequenceCore*>(core.get());
}

} // namespace

TweenSequence& TweenSequence::Append(const Tween& tween)
{
    if (m_core)
        AsSequence(m_core)->Add(SequenceCore::Placement::Append, 0.0, tween.m_core, nullptr);
    return *this;
}

TweenSequence& TweenSequence::Join(const Tween& tween)
{
    if (m_core)
        AsSequence(m_core)->Add(SequenceCore::Placement::Join, 0.0, tween.m_core, nullptr);
    return *this;
}

TweenSequence& TweenSequence::Insert(float atTime, const Tween& tween)
{
    if (m_core)
        AsSequence(m_core)->Add(SequenceCore::Placement::Insert, static_cast<double>(atTime), tween.m_core, nullptr);
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds)
{
    if (m_core)
        AsSequence(m_core)->Add(SequenceCore::Placement::Interval, static_cast<double>(seconds), nullptr, nullptr);
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback)
{
    if (m_core)
        AsSequence(m_core)->Add(SequenceCore::Placement::AtEnd, 0.0, nullptr, MakeCallback(std::move(callback)));
    return *this;
}

TweenSequence& TweenSequence::InsertCallback(float atTime, std::function<void()> callback)
{
    if (m_core)
    {
        AsSequence(m_core)->Add(
            SequenceCore::Placement::Insert, static_cast<double>(atTime), nullptr, MakeCallback(std::move(callback)));
    }
    return *this;
}

// ---- TweenManager ----

TweenManager::TweenManager()
    : m_previous(s_current)
{
    s_current = this;
}

TweenManager::~TweenManager()
{
    // Not lowered again, so a clean-up asked for by a destructor does nothing while the lists are
    // being emptied. The tweens are dropped rather than killed, so no OnKill runs.
    ++m_busy;
    for (auto& core : m_tweens)
        core->ReleaseCallbacks();
    m_tweens.clear();
    m_retired.clear();
    s_current = m_previous;
}

TweenManager& TweenManager::Current()
{
    if (s_current == nullptr)
        throw std::logic_error("No tween manager: tweens need a running engine");
    return *s_current;
}

void TweenManager::Update()
{
    const float scaled = Time::DeltaTime();
    const float unscaled = Time::UnscaledDeltaTime();
    // A count rather than a flag, because a callback in this pass may start a KillMatching of its
    // own, whose end must not allow removal yet.
    ++m_busy;
    // Tweens made during the pass take their first step next frame.
    const std::size_t count = m_tweens.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        // Refers to the core, not to its slot: a callback that makes a tween may move the list in
        // memory, while the core stays where it is.
        detail::TweenCore& core = *m_tweens[i];
        // Comes before the test for runnable tweens, so that a paused tween whose target is gone
        // ends too.
        if (core.IsActive() && !core.Nested && !core.TargetAlive())
            core.KillSilently();
        if (!core.IsRunnable())
            continue;
        const float step = core.Unscaled ? unscaled : scaled;
        // With a time scale of 0 the scaled step is 0, so such tweens hold still and run no
        // OnUpdate, while unscaled ones go on.
        if (step > 0.0f)
            core.Advance(static_cast<double>(step));
    }
    --m_busy;
    RemoveEnded();
}

void TweenManager::KillAll()
{
    KillMatching(nullptr, false);
}

std::size_t TweenManager::ActiveCount() const
{
    return static_cast<std::size_t>(std::count_if(m_tweens.begin(), m_tweens.end(),
        [](const auto& core) { return core->IsActive() && !core->Nested; }));
}

void TweenManager::Add(std::shared_ptr<detail::TweenCore> core)
{
    m_tweens.push_back(std::move(core));
}

// A null target matches every tween. The result counts a sequence as one, whatever it contains.
int TweenManager::KillMatching(const Node* target, bool complete)
{
    ++m_busy;
    int killed = 0;
    // Tweens made by the callbacks of the killed ones are left alone.
    const std::size_t count = m_tweens.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        detail::TweenCore& core = *m_tweens[i];
        // Children are left to their sequence, even when their own target matches.
        if (!core.IsActive() || core.Nested || (target != nullptr && !core.Target.Refers(*target)))
            continue;
        core.Kill(complete);
        ++killed;
    }
    --m_busy;
    RemoveEnded();
    return killed;
}

void TweenManager::RemoveEnded()
{
    // Never while a pass is walking the list (callbacks reach here through KillAll and friends).
    if (m_busy > 0)
        return;
    // Marks this clean-up as a pass too, so that destructors which kill tweens do not start a
    // second one inside it.
    ++m_busy;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_tweens.size(); ++i)
    {
        // Closes the gaps in place and keeps the order: with A, B and C where B has ended, C moves
        // from slot 2 to slot 1. Nested tweens leave as well, but they keep their callbacks unless
        // they have ended, since their sequence will play them.
        if (m_tweens[i]->IsEnded() || m_tweens[i]->Nested)
            m_retired.push_back(std::move(m_tweens[i]));
        else if (kept++ != i)
            m_tweens[kept - 1] = std::move(m_tweens[i]);
    }
    m_tweens.erase(m_tweens.begin() + static_cast<std::ptrdiff_t>(kept), m_tweens.end());
    // Released only now: dropping a callback may run destructors that make new tweens.
    for (std::size_t i = 0; i < m_retired.size(); ++i)
        if (m_retired[i]->IsEnded())
            m_retired[i]->ReleaseCallbacks();
    m_retired.clear();
    --m_busy;
}

} // namespace bw
