#pragma once

#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/Time.h"

#include <optional>

namespace bw {

// Runs the game without a window as fast as the machine allows, one 60th of a second of game time per frame.
class HeadlessLoop
{
public:
    static constexpr double FRAME_TIME = 1.0 / 60.0;

    const Clock& GetClock() const { return m_clock; }
    // Has the engine prepare every frame for drawing, as it does in a window, and drops the result: the frame
    // statistics of a headless run then show the render phase too.
    void PrepareFrames(Engine& engine) { engine.SetRenderer(&m_discardingRenderer); }
    // Runs until Application::Quit() or until frameLimit frames have run; returns the process exit code.
    int Run(Engine& engine, std::optional<int> frameLimit);

private:
    class DiscardingRenderer final : public Renderer
    {
    public:
        void Render(const DrawList&) override {}
    };

    ManualClock m_clock;
    DiscardingRenderer m_discardingRenderer;
};

} // namespace bw
