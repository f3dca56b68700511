/*
 * Drives the engine frame by frame, turning scripted pointer actions in canvas coordinates into
 * screen samples. Press, MoveTo and Release run no frame, so a Step or RunFrame must follow before
 * the engine handles the sample. Click and Drag run those frames themselves.
 */
#include "platform/headless/HeadlessApp.h"

#include "engine/Application.h"
#include "engine/Screen.h"

namespace bw {

HeadlessApp::HeadlessApp()
{
    Screen::Reset();
    Application::Reset();
    m_engine = std::make_unique<Engine>(m_clock);
    m_engine->Scenes().Create("Test");
}

HeadlessApp::~HeadlessApp()
{
    // The engine goes first, while the screen state it ran with is still in place.
    m_engine.reset();
    Screen::Reset();
}

Node& HeadlessApp::Root()
{
    return m_engine->Scenes().Find("Test")->Root();
}

void HeadlessApp::Step(int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        m_clock.Advance(FRAME_TIME);
        m_engine->RunFrame();
    }
}

void HeadlessApp::Press(Vec2 worldPoint)
{
    m_engine->Pointer().Press(Screen::WorldToScreen(worldPoint));
}

void HeadlessApp::MoveTo(Vec2 worldPoint)
{
    m_engine->Pointer().MoveTo(Screen::WorldToScreen(worldPoint));
}

void HeadlessApp::Release(Vec2 worldPoint)
{
    m_engine->Pointer().Release(Screen::WorldToScreen(worldPoint));
}

void HeadlessApp::Click(Vec2 worldPoint)
{
    Press(worldPoint);
    Step();
    Release(worldPoint);
    Step();
}

void HeadlessApp::Drag(Vec2 from, Vec2 to, int steps)
{
    Press(from);
    Step();
    for (int i = 1; i <= steps; ++i)
    {
        // With 4 steps the pointer lands at 0.25, 0.5, 0.75 and 1 of the way.
        MoveTo(Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
        Step();
    }
    Release(to);
    Step();
}

} // namespace bw
