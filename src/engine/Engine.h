#pragma once

#include "engine/Audio.h"
#include "engine/DrawList.h"
#include "engine/EventSystem.h"
#include "engine/Haptics.h"
#include "engine/Input.h"
#include "engine/MainThreadQueue.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"

#include <functional>
#include <memory>
#include <vector>

namespace bw {

class PreferenceStore;
class SecureStore;
class TweenManager;

// Owns the frame loop and the services a backend plugs in. One engine runs at a time; game code reaches it
// through Engine::Current() or the static facades (Time, Screen, Haptics, Application, Tween, …).
//
// A frame runs, in order: posted main-thread work, input events, component updates and sequences, tweens,
// the end-of-frame queue, rendering, then the destruction of nodes destroyed during the frame.
class Engine
{
public:
    explicit Engine(const Clock& clock);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    void RunFrame();

    Scheduler& Sequences() { return m_scheduler; }
    SceneManager& Scenes() { return m_scenes; }
    Resources& Templates() { return m_resources; }
    EventSystem& Events() { return m_events; }
    Input& Pointer() { return m_input; }
    MainThreadQueue& MainThread() { return m_mainThread; }
    TweenManager& Tweens() { return *m_tweens; }
    const DrawList& LastDrawList() const { return m_drawList; }

    // Runs at the end of this frame, after updates, sequences and tweens (next frame's end if queued there).
    void AtEndOfFrame(std::function<void()> callback);
    // Runs at the start of the next frame's update phase.
    void OnNextFrame(std::function<void()> callback);
    void QueueDestroy(Node& node);

    // Backend services. The engine does not own them; each defaults to a silent stand-in.
    void SetRenderer(Renderer* renderer) { m_renderer = renderer; }
    void SetAudioOutput(AudioOutput* output) { m_audio = output != nullptr ? output : &m_silentAudio; }
    AudioOutput& Audio() { return *m_audio; }
    void SetHaptics(HapticsDevice* device) { m_haptics = device != nullptr ? device : &m_noHaptics; }
    HapticsDevice& HapticsMotor() { return *m_haptics; }
    void SetTextMeasurer(const TextMeasurer* measurer);
    const TextMeasurer& Measurer() const { return *m_measurer; }
    void SetStores(PreferenceStore* preferences, SecureStore* secure);
    PreferenceStore& Preferences();
    SecureStore& Secure();

private:
    void UpdateComponents();
    void DestroyPending();

    const Clock& m_clock;
    Scheduler m_scheduler;
    SceneManager m_scenes;
    Resources m_resources;
    Input m_input;
    EventSystem m_events;
    MainThreadQueue m_mainThread;
    std::unique_ptr<TweenManager> m_tweens;
    DrawList m_drawList;

    std::vector<std::function<void()>> m_nextFrame;
    std::vector<NodeRef> m_destroyQueue;
    std::vector<PointerInput> m_inputScratch;
    std::vector<Node*> m_updateScratch;

    Renderer* m_renderer = nullptr;
    SilentAudioOutput m_silentAudio;
    AudioOutput* m_audio = &m_silentAudio;
    NoHaptics m_noHaptics;
    HapticsDevice* m_haptics = &m_noHaptics;
    std::unique_ptr<TextMeasurer> m_approximateMeasurer;
    const TextMeasurer* m_measurer = nullptr;
    std::unique_ptr<PreferenceStore> m_memoryPreferences;
    std::unique_ptr<SecureStore> m_memorySecure;
    PreferenceStore* m_preferences = nullptr;
    SecureStore* m_secure = nullptr;
    Engine* m_previous = nullptr;
};

} // namespace bw
