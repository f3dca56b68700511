/*
 * Drives the main menu at two levels. The first tests work on a tab group built by hand from bare
 * nodes, with pages that count how often they are shown, and check the switching rules without the
 * rest of the menu. The later ones open the real panel through the UI manager and follow a tap or
 * stored user state to its outcome: the visible tab, the saved user data, a tracked event or a
 * started game. Time moves when a test steps it, so what is checked between two steps is the state
 * in the middle of a transition.
 */
#include "menu/MenuTestSupport.h"

#include "engine/Button.h"
#include "menu/MainPanelTabButton.h"
#include "menu/QuestPictureCellView.h"
#include "menu/Subpanel.h"
#include "publisher/Vormel.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace bw {
namespace {

using namespace std::chrono_literals;
using testing::MenuScreenTest;
using testing::StandInClassicGame;

// --- Tab group --------------------------------------------------------------------------------------------------

class RecordingPage : public Subpanel
{
public:
    using Subpanel::Subpanel;
    // Counts calls so that a test can tell a page that was shown again from one that merely stayed
    // on screen.
    void OnShow() override { ++ShowCount; }
    int ShowCount = 0;
};

// Three pages and their tab buttons under a menu panel that is never shown, so the group is driven directly.
class TabGroupTest : public ::testing::Test
{
protected:
    // Builds pages and buttons under the same indices 1 to 3, because the group pairs them by
    // index. The nodes own the components; the maps keep plain pointers for the checks.
    TabGroupTest()
    {
        std::vector<Subpanel*> pages;
        std::vector<MainPanelTabButton*> buttons;
        for (const int index : {1, 2, 3})
        {
            Node& page = m_root.CreateChild("Page" + std::to_string(index));
            page.Transform().Stretch();
            m_pages[index] = &page.AddComponent<RecordingPage>(index);
            pages.push_back(m_pages[index]);
            Node& tab = m_root.CreateChild("Tab" + std::to_string(index));
            Node& selected = tab.CreateChild("Selected");
            Node& notSelected = tab.CreateChild("NotSelected");
            m_buttons[index] = &tab.AddComponent<MainPanelTabButton>(
                index, tab.AddComponent<Button>(), selected, notSelected);
            buttons.push_back(m_buttons[index]);
        }
        m_group = &m_root.AddComponent<MainPanelTabGroup>(std::move(pages), std::move(buttons));
        m_panel = &m_root.AddComponent<MainPanel>(*m_group);
        // The group reads the forced tab from the panel's data when it is initialised, so the data
        // has to exist before any test calls Initialize.
        m_panel->Data = std::make_shared<MainPanelData>();
    }

    // Pages off screen are moved aside by INACTIVE_SHIFT and stay active; a page counts as on
    // screen when its local position is zero. Each tab must also agree with its page: the active
    // flag, and exactly one of its two looks switched on.
    void ExpectOnScreenOnly(int current)
    {
        for (const auto& [index, page] : m_pages)
        {
            const Vec2 expected = index == current ? Vec2::Zero() : MainPanelTabGroup::INACTIVE_SHIFT;
            EXPECT_EQ(page->ScreenRect().LocalPosition().x, expected.x) << "page " << index;
            EXPECT_EQ(page->ScreenRect().LocalPosition().y, expected.y) << "page " << index;
            EXPECT_TRUE(page->GetNode().ActiveSelf()) << "pages stay active off screen";
            EXPECT_EQ(m_buttons[index]->IsActive.Value(), index == current) << "tab " << index;
            EXPECT_EQ(m_buttons[index]->GetNode().Find("Selected")->ActiveSelf(), index == current);
            EXPECT_EQ(m_buttons[index]->GetNode().Find("NotSelected")->ActiveSelf(), index != current);
        }
    }
    std::map<int, int> ShowCounts() const
    {
        std::map<int, int> counts;
        for (const auto& [index, page] : m_pages)
            counts[index] = page->ShowCount;
        return counts;
    }

    // Owns every page, tab and component that the pointers below refer to. Being declared first,
    // it is destroyed last.
    Node m_root{"MainPanel"};
    std::map<int, RecordingPage*> m_pages;
    std::map<int, MainPanelTabButton*> m_buttons;
    MainPanelTabGroup* m_group = nullptr;
    MainPanel* m_panel = nullptr;
};

// A forced index that matches a page wins. Both -1, which forces nothing, and 9, which has no
// page, end on the start tab 2, but just the 9 is reported as an error.
TEST_F(TabGroupTest, TheForcedOrStartTabIsOnScreenAndTheOnlyOneShown)
{
    LogCapture capture;
    const std::pair<int, int> cases[] = {{3, 3}, {-1, 2}, {1, 1}, {9, 2}};
    for (const auto& [forced, current] : cases)
    {
        // The same pages serve all four cases, so the counts go back to zero here and the group is
        // deinitialised at the end of each round; otherwise a show from an earlier case would be
        // counted again.
        for (auto& [index, page] : m_pages)
            page->ShowCount = 0;
        m_panel->Data->ForceShowTabIndex = forced;

        m_group->Initialize(*m_panel);

        EXPECT_EQ(m_group->CurrentIndex(), current) << "forced " << forced;
        ExpectOnScreenOnly(current);
        std::map<int, int> expected = {{1, 0}, {2, 0}, {3, 0}};
        expected[current] = 1;
        EXPECT_EQ(ShowCounts(), expected) << "forced " << forced;
        m_group->DeInitialize();
    }
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "There is no menu tab 9 to show; tab 2 opens instead"));
}

// The count of 1 for page 2 comes from Initialize, so a click on the tab that is already current
// must leave it at 1. Returning the pages to their places alone would not reveal a repeated
// OnShow.
TEST_F(TabGroupTest, AnotherTabSwapsThePagesAndTheCurrentTabChangesNothing)
{
    m_group->Initialize(*m_panel);

    m_buttons[2]->OnClick();
    EXPECT_EQ(ShowCounts(), (std::map<int, int>{{1, 0}, {2, 1}, {3, 0}})) << "no second OnShow";

    m_buttons[3]->OnClick();
    EXPECT_EQ(m_group->CurrentIndex(), 3);
    ExpectOnScreenOnly(3);
    EXPECT_EQ(ShowCounts(), (std::map<int, int>{{1, 0}, {2, 1}, {3, 1}}));

    // Called directly because no button carries the index 7.
    m_group->OnTabButtonClick(7);
    EXPECT_EQ(m_group->CurrentIndex(), 3) << "a tab that does not exist is ignored";
}

// --- The menu panel ---------------------------------------------------------------------------------------------

using MainPanelTest = MenuScreenTest;

// Showing the menu can store user data for several reasons. The build version is set to the
// current one and the quest has 30 minutes left, so the unlocking is the one change left for the
// first show to save.
TEST_F(MainPanelTest, TheFirstShowUnlocksTheMenuForGoodAndLaterShowsStoreNothing)
{
    SetCurrentQuest(10, 30min);
    User().BuildVersion = Vormel::BuildVersion();

    ShowMenu();

    EXPECT_TRUE(User().IsMenuUnlocked);
    EXPECT_TRUE(UserData::FromJson(Secure().GetString(UserData::KEY))->IsMenuUnlocked);
    UIManager::I().HidePanel<MainPanel>();
    StepSeconds(0.5f);
    // With the stored copy deleted, any write during the second show would bring the key back,
    // which makes even a write of unchanged data visible.
    Secure().DeleteKey(UserData::KEY);

    ShowMenu();

    EXPECT_FALSE(Secure().HasKey(UserData::KEY)) << "the same build, the menu already unlocked, the quest still on";
}

// The menu is marked as unlocked beforehand, so the differing build version is what causes the
// store. Both the live user data and the saved copy are checked, as one could change without the
// other.
TEST_F(MainPanelTest, ADifferentBuildVersionIsStored)
{
    User().IsMenuUnlocked = true;
    User().BuildVersion = "0.0.1-old";
    SetCurrentQuest(10, 30min);

    ShowMenu();

    EXPECT_EQ(User().BuildVersion, Vormel::BuildVersion());
    EXPECT_EQ(UserData::FromJson(Secure().GetString(UserData::KEY))->BuildVersion, Vormel::BuildVersion());
}

TEST_F(MainPanelTest, TheShowIsTrackedWithItsEventName)
{
    auto data = std::make_shared<MainPanelData>();
    data->TrackEventName = "loading_gameplayLoaded";
    UIManager::I().ShowPanel<MainPanel>(data);
    StepSeconds(0.2f);

    // Braces turn the name into a json array with one element, so the comparison is with a list
    // that holds the event name and not with a bare string.
    EXPECT_EQ(Tracked("trackEvent"), (std::vector<nlohmann::json>{nlohmann::json{"loading_gameplayLoaded"}}));
}

// Starts the game a second time while the first start is still running. The disabled button stops
// a second tap, and the direct call to the handler goes round the button to show that the handler
// itself also holds back; one game is shown in the end.
TEST_F(MainPanelTest, TheStartButtonOpensOneClassicGameOnAnEightByEightField)
{
    ShowMenu();
    Node& start = MenuNode("Pages/HomeSubpanel/PlayButton");

    // Taken before the click and read while the menu still exists. Once the exchange is done the
    // menu is gone, and this reference must not be used any more.
    const Button& button = *start.GetComponent<Button>();
    m_app.Click(Middle(start));
    ASSERT_NE(Menu(), nullptr) << "the exchange is still under way";
    EXPECT_FALSE(button.Interactable);
    Home().OnStartEndlessModeButtonClick();
    StepSeconds(1.0f);

    EXPECT_EQ(StandInClassicGame::s_shownCount, 1);
    ASSERT_NE(StandInClassicGame::s_shownWith, nullptr);
    EXPECT_EQ(StandInClassicGame::s_shownWith->SizeX, 8);
    EXPECT_EQ(StandInClassicGame::s_shownWith->SizeY, 8);
    EXPECT_EQ(Menu(), nullptr);
    EXPECT_FALSE(UIManager::I().HasPanel<FadePanel>());
}

// The card leads to tab 3 and the back button to tab 2. A horizontal position of zero shows that
// the quest page itself came on screen, not just that the index changed.
TEST_F(MainPanelTest, TheQuestCardOpensTheMapAndTheMapsBackButtonComesHome)
{
    SetCurrentQuest(10, 30min);
    ShowMenu();

    Tap(MenuNode("Pages/HomeSubpanel/CurrentQuestWidget"));
    EXPECT_EQ(Menu()->TabGroup().CurrentIndex(), 3);
    EXPECT_EQ(Quest().ScreenRect().LocalPosition().x, 0.0f);

    Tap(MenuNode("Pages/QuestSubpanel/BackButton"));
    EXPECT_EQ(Menu()->TabGroup().CurrentIndex(), 2);
}

// The level index is the number of finished levels, and that many entries from the front of the
// cell order are revealed. With index 2 and the order 35, 1, 8, cells 35 and 1 are open and cell 8
// is still covered, which gives the text 2 / 3 and a bar filled to two thirds.
TEST_F(MainPanelTest, TheQuestCardPreviewsThePictureAndTheProgress)
{
    SetCurrentQuest(10, 30min);
    User().CurrentQuestLevelIndex = 2;
    User().QuestCellsOrder = {35, 1, 8};

    ShowMenu();

    Node& card = MenuNode("Pages/HomeSubpanel/CurrentQuestWidget");
    std::vector<QuestPictureCellView*> cells;
    card.Find("Preview/Grid")->GetComponentsInChildren(cells, true);
    ASSERT_EQ(cells.size(), 36u);
    for (std::size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(cells[i]->IsRevealed(), i == 35 || i == 1) << "cell " << i;
    EXPECT_EQ(card.Find("Progress")->GetComponent<Text>()->Value, "2 / 3");
    EXPECT_NEAR(card.Find("ProgressBar/Fill")->GetComponent<Image>()->FillAmount, 2.0f / 3.0f, 1e-6);
    EXPECT_EQ(card.Find("Timer")->GetComponent<Text>()->Value, "30m");
}

// The menu opens on the home tab, so that tab's marker has to go out as the marker of the tapped
// tab comes on.
TEST_F(MainPanelTest, TheTabBarSwitchesPages)
{
    ShowMenu();

    Tap(MenuNode("TabBar/ProgressTab"));

    EXPECT_EQ(Menu()->TabGroup().CurrentIndex(), 1);
    EXPECT_TRUE(MenuNode("TabBar/ProgressTab/Selected").ActiveSelf());
    EXPECT_FALSE(MenuNode("TabBar/HomeTab/Selected").ActiveSelf());
}

} // namespace
} // namespace bw
