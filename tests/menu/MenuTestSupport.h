#pragma once

#include "modes/ClassicTestSupport.h"

#include "app/FadePanel.h"
#include "app/UIManager.h"
#include "engine/Node.h"
#include "engine/SecureStore.h"
#include "engine/Time.h"
#include "menu/HomeSubpanel.h"
#include "menu/MainPanel.h"
#include "menu/MainPanelTabGroup.h"
#include "menu/MenuTemplates.h"
#include "menu/QuestSubpanel.h"
#include "modes/classic/EndlessModePanelData.h"
#include "modes/quest/QuestModePanelData.h"
#include "progression/CurrentQuestWidget.h"
#include "services/ConfigJson.h"

#include <chrono>
#include <memory>
#include <string>

namespace bw::testing {

// Stands in for a game panel the menu opens and remembers what it was shown with.
template <class TData>
class StandInGameScreen : public UIPanelOf<TData>
{
public:
    void Show(const std::shared_ptr<UIPanelData>& data) override
    {
        UIPanelOf<TData>::Show(data);
        ++s_shownCount;
        s_shownWith = this->Data;
    }
    static inline int s_shownCount = 0;
    static inline std::shared_ptr<TData> s_shownWith;
};

using StandInQuestLevel = StandInGameScreen<QuestModePanelData>;
using StandInClassicGame = StandInGameScreen<EndlessModePanelData>;

// Two quests on the 6 by 6 picture. Quest 10 has three tiles (cells 1, 8 and 35) and three levels, with a cell of
// colour 0 at index 0 and one of -2 at index 2; quest 20 has four tiles and four levels.
inline nlohmann::json TestQuests()
{
    nlohmann::json tens = nlohmann::json::array();
    nlohmann::json twenties = nlohmann::json::array();
    for (int i = 0; i < 36; ++i)
    {
        tens.push_back(i == 1 || i == 8 || i == 35 ? 3 : (i == 2 ? -2 : 0));
        twenties.push_back(i >= 30 && i < 34 ? 5 : 0);
    }
    const auto levels = [](int count) {
        nlohmann::json list = nlohmann::json::array();
        for (int i = 0; i < count; ++i)
            list.push_back({{"m_data", {{"LevelType", 0}, {"TargetScore", 100 + i}}}});
        return list;
    };
    return {
        {"quests",
            {{{"questID", 10}, {"questDuration", 60}, {"levelsBundleID", 1}, {"m_levelsCount", 3}, {"tiles", tens}},
                {{"questID", 20}, {"questDuration", 120}, {"levelsBundleID", 2}, {"m_levelsCount", 4},
                    {"tiles", twenties}}}},
        {"levelBundles", {{{"id", 1}, {"m_levels", levels(3)}}, {{"id", 2}, {"m_levels", levels(4)}}}},
    };
}

// The main menu on the shipped configuration with the two test quests, a local clock the test moves, and stand-ins
// for the classic game and the quest level the menu opens.
class MenuScreenTest : public ClassicScreenTest
{
public:
    MenuScreenTest()
    {
        Config->questsList = ReadValue<QuestsList>(TestQuests());
        Config->questsList.Initialize();
        Time::SetLocalClock([this] { return now; });
        GameLauncher::QuestModeSaveData() = SaveData(GameLauncher::QUEST_MODE_SAVE_KEY);
        StandInQuestLevel::s_shownCount = 0;
        StandInQuestLevel::s_shownWith.reset();
        StandInClassicGame::s_shownCount = 0;
        StandInClassicGame::s_shownWith.reset();
        Engine& engine = m_app.GetEngine();
        engine.Templates().Register(std::string(UIManager::PANELS_PATH) + "FadePanel", FadePanel::Build);
        MenuTemplates::Register(engine);
        RegisterStandIn<StandInQuestLevel>("QuestModePanel");
        RegisterStandIn<StandInClassicGame>("EndlessModePanel");
    }

    // Shows the menu and waits until it is up.
    MainPanel& ShowMenu(int forceShowTabIndex = -1)
    {
        auto data = std::make_shared<MainPanelData>();
        data->ForceShowTabIndex = forceShowTabIndex;
        UIManager::I().ShowPanel<MainPanel>(std::move(data));
        m_app.StepUntil([this] { return Menu() != nullptr; }, 30);
        if (Menu() == nullptr)
            throw std::runtime_error("The main menu did not show");
        return *Menu();
    }
    MainPanel* Menu() { return m_app.Root().Find("Panels")->GetComponentInChildren<MainPanel>(); }
    HomeSubpanel& Home() { return dynamic_cast<HomeSubpanel&>(*Menu()->TabGroup().Page(HomeSubpanel::INDEX)); }
    QuestSubpanel& Quest()
    {
        return dynamic_cast<QuestSubpanel&>(*Menu()->TabGroup().Page(QuestSubpanel::INDEX));
    }
    CurrentQuestWidget& Widget() { return Home().QuestWidget(); }
    Node& MenuNode(const std::string& path)
    {
        Node* node = Menu()->GetNode().Find(path);
        if (node == nullptr)
            throw std::runtime_error("No menu node " + path);
        return *node;
    }

    // A quest in progress that ends in the given time.
    void SetCurrentQuest(int questID, std::chrono::seconds left)
    {
        UserData& user = GameLauncher::UserData();
        user.CurrentQuestID = questID;
        user.SetCurrentQuestExpireTime(now + left);
    }

    SecureStore& Secure() { return m_app.GetEngine().Secure(); }
    UserData& User() const { return GameLauncher::UserData(); }

    std::chrono::system_clock::time_point now = std::chrono::sys_days{std::chrono::year{2026} / 3 / 14} + std::chrono::hours{9};

private:
    template <class TPanel>
    void RegisterStandIn(const std::string& panelType)
    {
        m_app.GetEngine().Templates().Register(std::string(UIManager::PANELS_PATH) + panelType, [panelType](Node& parent) -> Node& {
            Node& node = parent.CreateChild(panelType);
            node.AddComponent<TPanel>();
            return node;
        });
    }
};

} // namespace bw::testing
