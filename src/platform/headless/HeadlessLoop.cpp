/*
 * Advances the manual clock by a fixed step and runs a frame, over and over, until a quit request
 * or the frame limit ends it; a limit of 0 runs none.
 */
#include "platform/headless/HeadlessLoop.h"

#include "engine/Application.h"
#include "engine/Log.h"

namespace bw {

int HeadlessLoop::Run(Engine& engine, std::optional<int> frameLimit)
{
    int frames = 0;
    while (!Application::IsQuitRequested() && (!frameLimit || frames < *frameLimit))
    {
        m_clock.Advance(FRAME_TIME);
        engine.RunFrame();
        ++frames;
    }
    Log::Info("Headless run ended after {0} frames ({1:.1f} s of game time)", frames, Time::UnscaledTime());
    return 0;
}

} // namespace bw
