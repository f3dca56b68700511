/*
 * Steps the whole game one frame at a time and keeps the running engine in s_current for code that
 * looks it up. Work asked for during a frame is put off through queues: OnNextFrame holds
 * callbacks for the next update, AtEndOfFrame passes them to the scheduler, and QueueDestroy keeps
 * nodes until the frame's last step. Backend services are plain pointers that fall back to
 * defaults the engine owns.
 */
#include "engine/Engine.h"

#include "engine/Application.h"
#include "engine/FrameStats.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/SecureStore.h"
#include "engine/Tween.h"

#include <stdexcept>

namespace bw {

namespace {

Engine* s_current = nullptr;

// Used until a backend with real fonts says otherwise: an average glyph is a bit over half the font size wide.
class ApproximateTextMeasurer final : public TextMeasurer
{
public:
    Vec2 Measure(std::string_view text, float fontSize, bool bold) const override
    {
        // At size 20, five bytes of regular text measure 5 * 11 = 55 by 24 units, and bold 60 by
        // 24.
        const float glyphWidth = fontSize * (bold ? 0.6f : 0.55f);
        return {glyphWidth * static_cast<float>(text.size()), fontSize * 1.2f};
    }
};

} // namespace

// Members are initialised in the header's order, so m_scenes, the measurer and the memory stores
// must stay declared before the members that refer to them.
Engine::Engine(const Clock& clock)
    : m_clock(clock)
    , m_events(m_scenes)
    , m_tweens(std::make_unique<TweenManager>())
    , m_approximateMeasurer(std::make_unique<ApproximateTextMeasurer>())
    , m_measurer(m_approximateMeasurer.get())
    , m_memoryPreferences(std::make_unique<PreferenceStore>())
    , m_memorySecure(std::make_unique<SecureStore>())
    , m_preferences(m_memoryPreferences.get())
    , m_secure(m_memorySecure.get())
    , m_previous(s_current)
{
    // m_previous already holds the old engine, which the destructor puts back; nested engines must
    // therefore end in reverse order.
    s_current = this;
    Time::Reset(&m_clock);
}

Engine::~Engine()
{
    m_tweens->KillAll();
    // s_current is still set here because components may look up the engine as they go, as
    // AudioSource does to stop its voice.
    m_scenes.UnloadAll();
    m_destroyQueue.clear();
    Time::Reset(nullptr);
    s_current = m_previous;
}

Engine& Engine::Current()
{
    if (s_current == nullptr)
        throw std::logic_error("No engine is running");
    return *s_current;
}

bool Engine::HasCurrent()
{
    return s_current != nullptr;
}

void Engine::RunFrame()
{
    Time::BeginFrame(m_clock.Now());
    FrameStats::Scope updating(FramePhase::Update);
    m_mainThread.Drain();

    m_input.Drain(m_inputScratch);
    m_events.Process(m_inputScratch);

    // Taken out before running, so a callback that calls OnNextFrame adds to the emptied member
    // and waits a frame instead of growing the list being walked.
    auto nextFrame = std::move(m_nextFrame);
    m_nextFrame.clear();
    for (auto& callback : nextFrame)
        callback();
    UpdateComponents();
    m_scheduler.ResumeReady(Time::FrameCount(), Time::TimeSinceStart(), Time::RealtimeSinceStartup());

    m_tweens->Update();
    m_scheduler.RunEndOfFrame();
    // Ends the update phase by hand; left to its scope, it would count rendering too.
    updating.End();

    if (m_renderer != nullptr)
    {
        const FrameStats::Scope rendering(FramePhase::Render);
        m_drawList.Build(m_scenes);
        m_renderer->Render(m_drawList);
    }
    // Comes after rendering, which follows the draw list's pointers into components.
    DestroyPending();
}

void Engine::UpdateComponents()
{
    // Nodes added during the pass get their first update next frame; destruction waits for the frame's end,
    // so every collected pointer stays valid.
    m_updateScratch.clear();
    for (std::size_t i = 0; i < m_scenes.LoadedCount(); ++i)
    {
        std::vector<Node*>& nodes = m_updateScratch;
        const auto collect = [&nodes](auto& self, Node& node) -> void {
            if (!node.ActiveSelf())
                return;
            if (node.ComponentCount() > 0)
                nodes.push_back(&node);
            for (std::size_t child = 0; child < node.ChildCount(); ++child)
                self(self, node.Child(child));
        };
        collect(collect, m_scenes.LoadedAt(i).Root());
    }
    for (Node* node : m_updateScratch)
    {
        for (std::size_t i = 0; i < node->ComponentCount(); ++i)
        {
            Component& component = node->ComponentAt(i);
            // Asked again at each turn, since an earlier Update may have switched off this
            // component or a node above it.
            if (!component.IsActiveAndEnabled())
                continue;
            if (!component.m_started)
            {
                // Start waits for the first pass that finds the component active, and its first
                // Update follows at once.
                component.m_started = true;
                component.Start();
            }
            component.Update();
        }
    }
}

void Engine::AtEndOfFrame(std::function<void()> callback)
{
    m_scheduler.QueueEndOfFrame(std::move(callback));
}

void Engine::OnNextFrame(std::function<void()> callback)
{
    m_nextFrame.push_back(std::move(callback));
}

void Engine::QueueDestroy(Node& node)
{
    // Kept as a reference that can become empty, not as a raw pointer, in case the node dies
    // before its turn.
    m_destroyQueue.push_back(node.Ref());
}

void Engine::DestroyPending()
{
    // Destroying a node may destroy others (from OnDestroy); keep going until nothing is left.
    while (!m_destroyQueue.empty())
    {
        auto batch = std::move(m_destroyQueue);
        m_destroyQueue.clear();
        for (const NodeRef& ref : batch)
        {
            Node* node = ref.Get();
            if (node == nullptr)
                continue;
            if (node->Parent() == nullptr)
            {
                Log::Error("The scene root '{0}' cannot be destroyed; unload its scene instead", node->Name());
                node->m_destroyRequested = false;
                continue;
            }
            // Detaching hands over ownership, and dropping the result destroys the node.
            node->DetachFromParent().reset();
        }
    }
}

void Engine::SetTextMeasurer(const TextMeasurer* measurer)
{
    // Null brings back the built-in measurer, so Measurer() needs no check.
    m_measurer = measurer != nullptr ? measurer : m_approximateMeasurer.get();
}

void Engine::SetStores(PreferenceStore* preferences, SecureStore* secure)
{
    // Each store falls back separately. Only the pointers change: nothing is copied from the old
    // store to the new one.
    m_preferences = preferences != nullptr ? preferences : m_memoryPreferences.get();
    m_secure = secure != nullptr ? secure : m_memorySecure.get();
}

PreferenceStore& Engine::Preferences()
{
    return *m_preferences;
}

SecureStore& Engine::Secure()
{
    return *m_secure;
}

} // namespace bw
