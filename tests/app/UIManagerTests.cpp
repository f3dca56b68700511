/*
 * Exercises the panel and popup manager with small recording panels. Each panel type is registered
 * as a template under its own name; the manager builds it on request and passes it the data, and
 * the panel notes its name and data in a shared list. Tests compare that list with the expected
 * order and also watch the queue, the popup stack, the panel count and the dimming. Showing and
 * hiding take effect over later frames, hence the steps between requests and checks.
 */
#include "app/FadePanel.h"
#include "app/UIManager.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "platform/headless/HeadlessApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bw {
namespace {

class NamedData : public UIPanelData
{
public:
    explicit NamedData(std::string name, int priority = -1) : Name(std::move(name)), m_priority(priority) {}
    int Priority() const override { return m_priority; }
    std::string Name;

private:
    int m_priority;
};

// Panels are created by templates, out of the tests' reach, so they record into one shared list.
// The fixture clears it for each test.
std::vector<std::string> s_shown;

// Records every show with the data's name.
template <class Self>
class RecordingPanel : public UIPanelOf<NamedData>
{
public:
    // The base call comes first because the typed Data read below is set from the argument there.
    // Without data the entry ends after the colon.
    void Show(const std::shared_ptr<UIPanelData>& data) override
    {
        UIPanelOf<NamedData>::Show(data);
        s_shown.push_back(SimpleTypeName<Self>() + ":" + (Data ? Data->Name : ""));
    }
};

class SettingsPopup : public RecordingPanel<SettingsPopup>
{
};
class ResultPopup : public RecordingPanel<ResultPopup>
{
};
class RevivePopup : public RecordingPanel<RevivePopup>
{
};
class MenuScreen : public RecordingPanel<MenuScreen>
{
};
class GameScreen : public RecordingPanel<GameScreen>
{
};

template <class T>
void RegisterTemplate(Engine& engine)
{
    // The return type is spelled out because a lambda would otherwise deduce a Node by value
    // instead of a reference to the new child.
    engine.Templates().Register(std::string(UIManager::PANELS_PATH) + SimpleTypeName<T>(), [](Node& parent) -> Node& {
        // The node carries the type's name too, which is how a test finds it under the popups
        // node.
        Node& node = parent.CreateChild(SimpleTypeName<T>());
        node.AddComponent<T>();
        return node;
    });
}

class UIManagerTest : public ::testing::Test
{
protected:
    UIManagerTest()
    {
        // The list outlives each fixture, so entries of an earlier test are dropped here.
        s_shown.clear();
        Node& panels = app.Root().CreateChild("Panels");
        Node& fadeNode = app.Root().CreateChild("Fade");
        fade = &fadeNode.AddComponent<CanvasGroup>();
        fadeNode.AddComponent<Image>();
        Node& popups = app.Root().CreateChild("Popups");
        manager = &app.Root().CreateChild("Manager").AddComponent<UIManager>(panels, popups, *fade);
        Engine& engine = app.GetEngine();
        // Changing panels goes through this panel, so it needs a template although no test asks
        // for it directly.
        engine.Templates().Register(std::string(UIManager::PANELS_PATH) + "FadePanel", FadePanel::Build);
        RegisterTemplate<SettingsPopup>(engine);
        RegisterTemplate<ResultPopup>(engine);
        RegisterTemplate<RevivePopup>(engine);
        RegisterTemplate<MenuScreen>(engine);
        RegisterTemplate<GameScreen>(engine);
    }

    static std::shared_ptr<UIPanelData> Data(std::string name, int priority = -1)
    {
        return std::make_shared<NamedData>(std::move(name), priority);
    }

    HeadlessApp app;
    CanvasGroup* fade = nullptr;
    UIManager* manager = nullptr;
    LogCapture capture;
};

TEST_F(UIManagerTest, APopupAskedForWhileAnotherIsOpenWaitsAndFollowsWithoutTheDimmingFadingOut)
{
    manager->ShowPopup<SettingsPopup>(Data("settings"));
    // Twenty frames are enough for the dimming to reach full strength.
    app.Step(20);
    EXPECT_FLOAT_EQ(fade->Alpha, 1.0f);
    manager->ShowPopup<ResultPopup>(Data("result"));
    app.Step(5);
    // The second popup has not been shown: it sits in the queue until the first one is hidden.
    EXPECT_EQ(manager->QueueSize(), 1u);
    EXPECT_EQ(s_shown, std::vector<std::string>{"SettingsPopup:settings"});

    manager->HidePopup<SettingsPopup>();
    for (int frame = 0; frame < 20; ++frame)
    {
        app.Step();
        // Checked on every frame, because a fade out and back in between the two popups would be
        // over by the end of the loop.
        EXPECT_FLOAT_EQ(fade->Alpha, 1.0f) << "frame " << frame;
    }
    EXPECT_EQ(s_shown, (std::vector<std::string>{"SettingsPopup:settings", "ResultPopup:result"}));
    EXPECT_EQ(manager->PanelCount(), 1u);

    // Nothing is queued now, so the dimming fades out and stops blocking input.
    manager->HidePopup<ResultPopup>();
    app.Step(20);
    EXPECT_FLOAT_EQ(fade->Alpha, 0.0f);
    EXPECT_FALSE(fade->BlocksRaycasts);
    EXPECT_EQ(manager->PanelCount(), 0u);
}

TEST_F(UIManagerTest, QueuedPopupsGoByPriorityThenFirstComeFirstServed)
{
    manager->ShowPopup<SettingsPopup>(Data("open"));
    app.Step(2);
    manager->ShowPopup<ResultPopup>(Data("first"));
    manager->ShowPopup<ResultPopup>(Data("second"));
    // The others use the default of -1. A larger number goes first, so the order becomes urgent,
    // first, second, third.
    manager->ShowPopup<RevivePopup>(Data("urgent", 5));
    manager->ShowPopup<ResultPopup>(Data("third"));
    app.Step(2);
    // Each hide names the popup expected on top, and the three frames let the next one open before
    // it is hidden in turn.
    for (const char* top : {"SettingsPopup", "RevivePopup", "ResultPopup", "ResultPopup", "ResultPopup"})
    {
        manager->HidePopup(top);
        app.Step(3);
    }
    EXPECT_EQ(s_shown, (std::vector<std::string>{"SettingsPopup:open", "RevivePopup:urgent", "ResultPopup:first",
                           "ResultPopup:second", "ResultPopup:third"}));
}

TEST_F(UIManagerTest, HidingAPopupThatIsNotOnTopOrWithAnEmptyStackIsRefused)
{
    manager->HidePopup<SettingsPopup>();
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Popups stack is empty! Can't hide popup SettingsPopup!"));

    manager->ShowPopup<SettingsPopup>(Data("settings"));
    app.Step(2);
    // A popup is open but under another name, so the request is refused and the stack stays as it
    // was.
    manager->HidePopup<ResultPopup>();
    EXPECT_TRUE(capture.Contains(LogLevel::Error,
        "You try to hide panel ResultPopup, but stack top panel is SettingsPopup!"));
    app.Step(2);
    EXPECT_EQ(manager->PopupStackSize(), 1u);
    EXPECT_EQ(manager->PanelCount(), 1u);
}

TEST_F(UIManagerTest, HidingAnOverlayBringsBackAFreshCopyOfTheCoveredPopupWithItsFirstData)
{
    int callbacks = 0;
    manager->ShowPopup<SettingsPopup>(Data("first data"), [&] { ++callbacks; });
    app.Step(20);
    // The reference can be asked whether the node still lives, which a plain pointer could not
    // tell after its destruction.
    const NodeRef firstInstance = app.Root().Find("Popups/SettingsPopup")->Ref();
    manager->ShowPopupOverlay<RevivePopup>(Data("overlay"));
    app.Step(3);
    // The covered popup loses its node but keeps its place in the stack, so the stack holds two
    // entries.
    EXPECT_FALSE(firstInstance.IsAlive());
    EXPECT_EQ(manager->PopupStackSize(), 2u);

    manager->HidePopup<RevivePopup>();
    app.Step(3);
    // The third entry comes from a new node that was shown with the data given at the first
    // request.
    EXPECT_EQ(s_shown, (std::vector<std::string>{"SettingsPopup:first data", "RevivePopup:overlay",
                           "SettingsPopup:first data"}));
    EXPECT_EQ(callbacks, 1) << "the show callback is not called again";
    EXPECT_EQ(manager->PanelCount(), 1u);
    EXPECT_FLOAT_EQ(fade->Alpha, 1.0f);
}

TEST_F(UIManagerTest, ChangingPanelsLeavesExactlyTheNewOneAndHidingAMissingPanelDoesNothing)
{
    manager->HidePanel<MenuScreen>();
    // Unlike the popup case, hiding a panel that is not there is silent.
    EXPECT_TRUE(capture.Records().empty());

    manager->ShowPanel<MenuScreen>(Data("menu"));
    app.Step(2);
    EXPECT_TRUE(manager->HasPanel<MenuScreen>());
    // The query also matches by base class, so any open panel answers to UIPanel.
    EXPECT_TRUE(manager->HasPanel<UIPanel>());
    manager->ChangePanel<MenuScreen, GameScreen>(Data("game"));
    // Long enough for the fade panel to come and go; it must not remain as a second panel.
    app.Step(30);
    EXPECT_EQ(manager->PanelCount(), 1u);
    EXPECT_TRUE(manager->HasPanel<GameScreen>());
    EXPECT_FALSE(manager->HasPanel<MenuScreen>());
    EXPECT_FALSE(manager->HasPanel<FadePanel>());
    EXPECT_EQ(app.Root().Find("Panels")->ChildCount(), 1u);
}

TEST_F(UIManagerTest, AMissingTemplateLogsAndLeavesTheGameRunning)
{
    manager->ShowPanel("NoSuchPanel", Data("x"));
    app.Step(3);
    // The log names the full template path that was looked for.
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "UI/Panels/NoSuchPanel"));
    EXPECT_EQ(manager->PanelCount(), 0u);
}

TEST_F(UIManagerTest, ASecondManagerStaysInactive)
{
    Node& extra = app.Root().CreateChild("Extra");
    auto& second = extra.AddComponent<UIManager>(extra, extra, *fade);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Multiple UIManagers detected!"));
    EXPECT_EQ(&UIManager::I(), manager);
    // The first manager stays the one in use, and requests to the extra one show nothing.
    second.ShowPopup<SettingsPopup>(Data("ignored"));
    app.Step(3);
    EXPECT_TRUE(s_shown.empty());
}

} // namespace
} // namespace bw
