#pragma once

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
    // Runs until Application::Quit() or until frameLimit frames have run; returns the process exit code.
    int Run(Engine& engine, std::optional<int> frameLimit);

private:
    ManualClock m_clock;
};

} // namespace bw
