/*
 * Runs the whole start of the game and checks which records end up in the stores and which first
 * screen opens. A test fills the stores, calls Launch and then inspects GameLauncher and the data
 * handed to the screen. The real first screens are replaced by recording panels that keep this
 * data in static members, one for each data type. Whichever of the two gets data first ends the
 * launch.
 */
#include "app/GameLauncher.h"
#include "app/GameScenes.h"
#include "app/UIManager.h"
#include "app/UIPanel.h"
#include "engine/Node.h"
#include "engine/PreferenceStore.h"
#include "engine/SecureStore.h"
#include "menu/MainPanelData.h"
#include "modes/classic/EndlessModePanelData.h"
#include "publisher/StandInTestSupport.h"
#include "publisher/VormelApp.h"
#include "services/ConfigLoader.h"
#include "services/GameConfig.h"

#include <gtest/gtest.h>

#include <memory>

namespace bw {
namespace {

// Stands in for a first screen and remembers what it was shown with.
template <class TData>
class FirstScreen : public UIPanelOf<TData>
{
public:
    // The base class runs first because it fills the typed Data member from the untyped argument.
    // The explicit this is required, as Data comes from a base that depends on the template
    // parameter.
    void Show(const std::shared_ptr<UIPanelData>& data) override
    {
        UIPanelOf<TData>::Show(data);
        s_shownWith = this->Data;
    }
    // Static because the panel is created by its template and the test holds no pointer to it. It
    // outlives the test, so the fixture has to clear it.
    static inline std::shared_ptr<TData> s_shownWith;
};

using MenuScreen = FirstScreen<MainPanelData>;
using ClassicScreen = FirstScreen<EndlessModePanelData>;

template <class TScreen>
void RegisterScreen(Engine& engine, const char* panelType)
{
    // The lambda keeps the bare pointer, so panelType must outlive the registration; string
    // literals do.
    engine.Templates().Register(std::string(UIManager::PANELS_PATH) + panelType, [panelType](Node& parent) -> Node& {
        Node& node = parent.CreateChild(panelType);
        node.AddComponent<TScreen>();
        return node;
    });
}

// The whole start, from the loading scene to the first screen, on stores prepared by each test.
class LaunchRecordsTest : public testing::StandInTest
{
protected:
    LaunchRecordsTest()
    {
        // Data left over from an earlier test would end the wait in Launch at once and be taken
        // for this launch's result.
        MenuScreen::s_shownWith.reset();
        ClassicScreen::s_shownWith.reset();
    }

    // Stores must be filled before this call, since the records are read on the way to the first
    // screen. Scenes and both screens are registered before the loading scene starts, because it
    // leads to one of them.
    void Launch()
    {
        VormelApp::init();
        // Climbs from this source file through persistence and tests to the project root and takes
        // assets there, so the source tree has to be present when the test runs.
        m_config = ConfigLoader::Load(std::filesystem::path(__FILE__).parent_path().parent_path().parent_path()
            / "assets");
        ASSERT_NE(m_config, nullptr);
        Engine& engine = m_app.GetEngine();
        GameScenes::Register(engine, *m_config);
        RegisterScreen<MenuScreen>(engine, "MainPanel");
        RegisterScreen<ClassicScreen>(engine, "EndlessModePanel");
        engine.Scenes().Load(GameLauncher::LOADING_SCENE);
        ASSERT_TRUE(m_app.StepUntil(
            [&] { return MenuScreen::s_shownWith != nullptr || ClassicScreen::s_shownWith != nullptr; }, 600));
    }

    SecureStore& Secure() { return m_app.GetEngine().Secure(); }
    PreferenceStore& Preferences() { return m_app.GetEngine().Preferences(); }

    // Kept as a member so that the config lives on after Launch, while the registered scenes may
    // still use it.
    std::unique_ptr<GameConfig> m_config;
    LogCapture m_capture;
};

TEST_F(LaunchRecordsTest, ANewPlayerGetsEveryRecordStoredAndLandsInAClassicGame)
{
    Launch();

    EXPECT_TRUE(Secure().HasKey("UserData"));
    EXPECT_TRUE(Preferences().HasKey("UserData_Copy"));
    // Even untouched modes get a stored record on the first start. The user record is held in the
    // secure store with a copy in the preferences, the mode saves in the preferences alone.
    for (const char* key : {"EndlessModeSaveData", "QuestModeSaveData", "DailyPictureModeSaveData"})
        EXPECT_TRUE(Preferences().HasKey(key)) << key;
    EXPECT_TRUE(GameLauncher::EndlessModeSaveData().IsClear());
    EXPECT_EQ(GameLauncher::QuestModeSaveData().Path(), "QuestModeSaveData");
    EXPECT_EQ(GameLauncher::DailyPictureModeSaveData().Path(), "DailyPictureModeSaveData");
    EXPECT_FALSE(GameLauncher::UserData().IsMenuUnlocked);
    ASSERT_NE(ClassicScreen::s_shownWith, nullptr);
    EXPECT_EQ(ClassicScreen::s_shownWith->SizeX, 8);
    EXPECT_EQ(ClassicScreen::s_shownWith->SizeY, 8);
    EXPECT_EQ(ClassicScreen::s_shownWith->TrackEventName, "loading_gameplayLoaded");
    EXPECT_EQ(MenuScreen::s_shownWith, nullptr);
}

TEST_F(LaunchRecordsTest, AReturningPlayerWithTheMenuUnlockedLandsInTheMenuWithTheStoredRecords)
{
    // The daily picture save is left out on purpose of the three, which shows that a missing
    // record comes up clear beside stored ones.
    Secure().SetString("UserData", R"({"IsMenuUnlocked":true,"StarsCount":12})");
    Preferences().SetString("EndlessModeSaveData", R"({"SizeX":8,"SizeY":8,"Score":450})");
    Preferences().SetString("QuestModeSaveData", R"({"SizeX":7,"SizeY":9,"Score":20})");

    Launch();

    EXPECT_EQ(GameLauncher::UserData().StarsCount, 12);
    EXPECT_EQ(GameLauncher::EndlessModeSaveData().Score, 450);
    EXPECT_EQ(GameLauncher::QuestModeSaveData().SizeY, 9);
    EXPECT_TRUE(GameLauncher::DailyPictureModeSaveData().IsClear());
    ASSERT_NE(MenuScreen::s_shownWith, nullptr);
    EXPECT_EQ(MenuScreen::s_shownWith->TrackEventName, "loading_gameplayLoaded");
    EXPECT_EQ(MenuScreen::s_shownWith->ForceShowTabIndex, -1);
    EXPECT_EQ(ClassicScreen::s_shownWith, nullptr);
}

} // namespace
} // namespace bw
