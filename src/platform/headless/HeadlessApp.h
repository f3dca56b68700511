#pragma once

#include "engine/Engine.h"
#include "engine/Haptics.h"
#include "engine/Time.h"

#include <memory>
#include <vector>

namespace bw {

// Haptics that remember what was played, for tests of feedback.
class RecordingHaptics final : public HapticsDevice
{
public:
    bool Supported = true;
    std::vector<HapticPreset> Played;

    bool IsSupported() const override { return Supported; }
    void Play(HapticPreset preset) override { Played.push_back(preset); }
};

// The engine without a window: a manual clock, scripted pointer input and in-memory stores unless given
// others. Tests and bots drive it frame by frame; nothing waits for real time.
class HeadlessApp
{
public:
    static constexpr double FRAME_TIME = 1.0 / 60.0;

    // Makes a fresh engine with a "Test" scene whose root fills the 1080 x 1920 canvas.
    HeadlessApp();
    ~HeadlessApp();
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;

    Engine& GetEngine() { return *m_engine; }
    ManualClock& Clock() { return m_clock; }
    Node& Root();

    // Advances the clock by one frame time and runs the frame, `frames` times.
    void Step(int frames = 1);
    // Runs one frame without moving the clock.
    void RunFrame() { m_engine->RunFrame(); }
    // Runs frames until the predicate holds or the limit is reached; true if it held.
    template <class Predicate>
    bool StepUntil(Predicate predicate, int maximumFrames = 6000)
    {
        for (int i = 0; i < maximumFrames && !predicate(); ++i)
            Step();
        return predicate();
    }

    // Scripted pointer, in canvas (world) coordinates; the samples are handled at the next frame's start.
    void Press(Vec2 worldPoint);
    void MoveTo(Vec2 worldPoint);
    void Release(Vec2 worldPoint);
    // Press and release over a point, with a frame between them.
    void Click(Vec2 worldPoint);
    // Press at `from`, move there in `steps` frames, release at `to`.
    void Drag(Vec2 from, Vec2 to, int steps = 10);

private:
    ManualClock m_clock;
    std::unique_ptr<Engine> m_engine;
};

} // namespace bw
