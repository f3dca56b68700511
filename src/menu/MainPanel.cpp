/*
 * Opens the main menu: it reports the event it was given, starts the tabs, records the build
 * version and unlocks the menu in the user record. Hide undoes the tab setup before the base class
 * hides the panel.
 */
#include "menu/MainPanel.h"

#include "app/GameLauncher.h"
#include "engine/Node.h"
#include "menu/MainPanelTabGroup.h"
#include "menu/MenuScreens.h"
#include "persistence/UserData.h"
#include "publisher/Vormel.h"
#include "services/EffectsManager.h"
#include "services/RateUsHelper.h"

namespace bw {

MainPanel::MainPanel(MainPanelTabGroup& tabGroup)
    : m_tabGroup(&tabGroup)
{
}

Node& MainPanel::Build(Node& parent)
{
    return MenuScreens::BuildMainPanel(parent);
}

void MainPanel::Show(const std::shared_ptr<UIPanelData>& data)
{
    UIPanelOf<MainPanelData>::Show(data);
    // Past this point Data is not null, so the lines below can read it without a check.
    if (!Data)
        Data = std::make_shared<MainPanelData>();
    if (!Data->TrackEventName.empty())
        Vormel::trackEvent(Data->TrackEventName);
    m_tabGroup->Initialize(*this);
    CheckBuildVersion();
    if (EffectsManager::HasInstance())
        EffectsManager::I().Clean();
    UserData& user = GameLauncher::UserData();
    // The record is saved here only when the menu was still locked.
    if (!user.IsMenuUnlocked)
    {
        user.IsMenuUnlocked = true;
        user.Save();
    }
    RateUsHelper::ShowRateUs();
}

void MainPanel::Hide()
{
    GetNode().StopAllRoutines();
    m_tabGroup->DeInitialize();
    UIPanelOf<MainPanelData>::Hide();
}

void MainPanel::CheckBuildVersion()
{
    UserData& user = GameLauncher::UserData();
    const std::string version = Vormel::BuildVersion();
    if (version == user.BuildVersion)
        return;
    user.BuildVersion = version;
    user.Save();
}

} // namespace bw
