/*
 * Pins down the order in which a frame runs its work: posted calls, next-frame calls, component
 * updates, routines, the end-of-frame queue and finally the removal of destroyed nodes. The tests
 * record what happens in a journal or a variable and compare it after app.Step, which runs one
 * frame by default. Several tests first step once and clear the journal, so that the startup calls
 * do not mix with the frame under test.
 */
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "platform/headless/HeadlessApp.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace bw {
namespace {

// Writes every lifecycle call into a shared journal.
class JournalComponent : public Component
{
public:
    explicit JournalComponent(std::vector<std::string>& journal, std::string name = "c")
        : m_journal(journal), m_name(std::move(name)) {}

protected:
    void Awake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void Start() override { Note("start"); }
    void Update() override { Note("update"); }
    void OnDestroy() override { Note("destroy"); }

private:
    // The name in front tells components apart when several share one journal.
    void Note(const char* what) { m_journal.push_back(m_name + ":" + what); }
    std::vector<std::string>& m_journal;
    std::string m_name;
};

TEST(FrameLoop, PhasesRunInOrderWithinOneFrame)
{
    std::vector<std::string> journal; // outlives the app, whose scene still writes to it when torn down
    HeadlessApp app;
    Node& node = app.Root().CreateChild("n");
    node.AddComponent<JournalComponent>(journal);
    // This frame uses up awake, enable, start and the first update, so only a plain update is left
    // for the measured frame.
    app.Step();
    journal.clear();

    app.GetEngine().MainThread().Post([&] { journal.push_back("posted"); });
    app.GetEngine().OnNextFrame([&] { journal.push_back("next-frame"); });
    app.GetEngine().AtEndOfFrame([&] { journal.push_back("end-of-frame"); });
    // The lambda captures nothing and gets the journal as an argument. Its closure is a temporary
    // that is gone once this statement ends, while the routine is still waiting; captures would
    // dangle, but parameters live on in the coroutine's own frame.
    node.StartRoutine([](std::vector<std::string>& j) -> Routine {
        co_await NextFrame();
        j.push_back("sequence");
        // The callback registered above is already in the end-of-frame queue, so this continuation
        // runs after it.
        co_await EndOfFrame();
        j.push_back("sequence-end-of-frame");
    }(journal));
    app.Step();

    EXPECT_EQ(journal, (std::vector<std::string>{"posted", "next-frame", "c:update", "sequence", "end-of-frame",
                           "sequence-end-of-frame"}));
}

TEST(FrameLoop, ChangeMadeDuringFrameIsSeenAtThatFramesEndNotEarlier)
{
    HeadlessApp app;
    int value = 0;
    std::vector<int> seenAtEnd;
    Node& node = app.Root().CreateChild("n");
    node.StartRoutine([](int& v, std::vector<int>& seen, Engine& engine) -> Routine {
        co_await NextFrame();
        // The callback reads v through a reference when it runs, not when it is queued. The
        // routine is then still suspended at its next wait, so its parameters are alive.
        engine.AtEndOfFrame([&] { seen.push_back(v); });
        v = 1; // made after the request, in the same frame: the end-of-frame queue must see it
        co_await NextFrame();
        v = 2;
    }(value, seenAtEnd, app.GetEngine()));
    app.Step();
    EXPECT_EQ(seenAtEnd, std::vector<int>{1});
    app.Step();
    // The value is 2 by now, but the request was used up in the first frame, so nothing more is
    // recorded.
    EXPECT_EQ(seenAtEnd, std::vector<int>{1});
}

TEST(FrameLoop, DestructionIsDeferredToTheEndOfTheFrame)
{
    std::vector<std::string> journal; // outlives the app, whose scene still writes to it when torn down
    HeadlessApp app;
    Node& parent = app.Root().CreateChild("parent");
    Node& child = parent.CreateChild("child");
    parent.AddComponent<JournalComponent>(journal, "parent");
    child.AddComponent<JournalComponent>(journal, "child");
    // These handles can still be asked about the nodes after the frame has deleted them, when the
    // plain references may no longer be used.
    const NodeRef parentRef = parent.Ref();
    const NodeRef childRef = child.Ref();
    app.Step();
    journal.clear();

    // Destroy is called between frames, so the nodes still live through the whole next one: both
    // are updated, and the end-of-frame callback finds the parent alive. Then the parent is
    // disabled and destroyed before its child.
    parent.Destroy();
    EXPECT_TRUE(parentRef.IsAlive()) << "a destroyed node stays usable until the frame ends";
    EXPECT_TRUE(parent.IsDestroyed());
    app.GetEngine().AtEndOfFrame([&] { journal.push_back(parentRef.IsAlive() ? "alive-at-end" : "gone-at-end"); });
    app.Step();

    EXPECT_FALSE(parentRef.IsAlive());
    EXPECT_FALSE(childRef.IsAlive());
    EXPECT_EQ(journal, (std::vector<std::string>{"parent:update", "child:update", "alive-at-end", "parent:disable",
                           "parent:destroy", "child:disable", "child:destroy"}));
    EXPECT_EQ(app.Root().ChildCount(), 0u);
}

TEST(FrameLoop, LifecycleFollowsActivationAndEnabledFlag)
{
    std::vector<std::string> journal; // outlives the app, whose scene still writes to it when torn down
    HeadlessApp app;
    Node& node = app.Root().CreateChild("n");
    // The node is switched off before the component is added, which separates awake from enable:
    // awake runs at once, while enable, start and update wait for activation.
    node.SetActive(false);
    auto& component = node.AddComponent<JournalComponent>(journal);
    app.Step();
    EXPECT_EQ(journal, std::vector<std::string>{"c:awake"}) << "an inactive node is neither enabled nor updated";

    node.SetActive(true);
    app.Step();
    // Disabling adds a single entry, and the following frame adds no update.
    component.SetEnabled(false);
    app.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"c:awake", "c:enable", "c:start", "c:update", "c:disable"}));
}

TEST(FrameLoop, WorkPostedFromAnotherThreadRunsOnTheNextFrame)
{
    HeadlessApp app;
    std::thread::id ranOn;
    std::thread worker([&] { app.GetEngine().MainThread().Post([&] { ranOn = std::this_thread::get_id(); }); });
    // Joining makes sure the work is queued before the frame runs and that the worker no longer
    // touches the engine.
    worker.join();
    // A default thread id stands for no thread, so this shows that posting alone runs nothing, not
    // even on the worker.
    EXPECT_EQ(ranOn, std::thread::id());
    app.Step();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

} // namespace
} // namespace bw
